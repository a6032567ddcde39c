// The exception code and name under which a fatal signal is reported, in the codes of the
// program's first system (an access violation is C0000005 ACCESS_VIOLATION).
#pragma once

#include <string>

struct CCrashCode {
    unsigned nCode;
    std::string strName;
};

// pszExceptionText: the uncaught C++ exception's description, or NULL.
CCrashCode CrashCodeOf(int nSignal, int nSignalCode, const char* pszExceptionText);
