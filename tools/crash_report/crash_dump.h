// Writes one crash report of a stopped process: the header lines, the registers given by the
// crashing thread, and the stacks of all its threads read through libdw.
#pragma once

#include <sys/types.h>

#include <array>
#include <string>

struct CCrashInfo {
    pid_t pid = 0;
    pid_t tid = 0;
    int nSignal = 0;
    int nSignalCode = 0;
    unsigned long long faultAddress = 0;
    // RAX RBX RCX RDX RSI RDI R8..R15 RIP RSP RBP EFLAGS, then the segment word (CS, GS, FS, SS).
    std::array<unsigned long long, 21> registers{};
    const char* pszExceptionText = nullptr;
};

// Appends the report to the file (see OpenPrivateReport); false with the reason in *pError when
// the file cannot be opened.
bool WriteCrashReport(const std::string& strPath, const CCrashInfo& info, std::string* pError);
