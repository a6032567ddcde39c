// Saving the main program's per-user settings key to a hive file and restoring it from one, only
// while the main program does not run: it reads the key when it starts and writes it while it runs
// and when it ends, so a restore under it would be lost or mixed with its own writes.
#pragma once

#include <string>

namespace ztr::settings {

// HKEY_CURRENT_USER\Software\<company>\Zontara_2.
extern const char* const kSettingsKey;

// "The Zontara System is open. Please close it and press Retry"
extern const char* const kProgramOpenText;

struct CTransferResult {
    bool ok = false;
    bool programRunning = false;  // refused because the main program runs
    long errorCode = 0;           // the registry's code when it failed
    std::string message;          // what the user is told on failure
};

// Whether the main program of this user (and of this registry folder) runs: it holds its
// single-instance lock while it runs.
bool IsMainProgramRunning();

// Writes the whole key into `file`, replacing the file only once the new one is complete.
CTransferResult ExportSettings(const std::string& file);
// Replaces the key's values and subkeys by the file's in one transaction; a file that is no saved
// key changes nothing.
CTransferResult ImportSettings(const std::string& file);

}  // namespace ztr::settings
