// Opening the report file so that nothing another user planted is followed: the report holds the
// memory of the crashed program, so it is written only in a folder that belongs to the user alone.
#pragma once

#include <string>

// Opens the report for appending, made with mode 0600 when missing. Its folder is made (0700)
// when missing, and must then be a real folder, not a link, owned by this user and closed to
// everybody else; the report itself must not be a link and must be a regular file of this user
// (one that others could read is closed to them). The descriptor, or -1 with the reason in *pError.
int OpenPrivateReport(const std::string& strPath, std::string* pError);
