// The window that tells the user that the program is ending, and where its report is.
#pragma once

#include <string>

class QDialog;

// Fills an empty dialog. With no error the report is in the file; with one, the user reads that
// nothing was written there and why, so that nobody looks for a report that does not exist.
void BuildCrashDialog(QDialog& dialog, const std::string& strPath, const std::string& strError);
