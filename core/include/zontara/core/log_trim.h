// The bounded copy that keeps the message log within its size limit.
#pragma once

#include <string>

#include "platform/types.h"

// Copies source to destination (overwriting). A source longer than nLimitBytes is cut at its
// front: the copy starts behind the first line feed among the last nLimitBytes bytes, so it begins
// at a line start and holds less than the limit; when those bytes hold no line feed the
// destination is left empty. A missing source is nothing to copy (TRUE); a source of 4 GB or more
// that needs trimming, or any other failure, gives FALSE.
BOOL TrimLogFile(const std::string& strSource, const std::string& strDestination,
                 LONGLONG nLimitBytes);
