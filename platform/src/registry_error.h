// Failure texts of the registry: the per-thread text behind ztr::LastRegistryErrorText, and the
// one-time report of a damaged hive on standard error.
#pragma once

#include <string>

#include "platform/types.h"

namespace ztr::reg {

// Records the text of a failure on this thread and returns code, so that a caller can write
// `return Fail(ERROR_CANTWRITE, text);`.
LONG Fail(LONG code, std::string text);

// Records that the hive file cannot be used (ERROR_BADDB): the text names the file, and the first
// report for a file in this process also goes to standard error.
LONG FailDamagedHive(const std::string& file, const std::string& reason);

}  // namespace ztr::reg
