#include "crash_dump.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "crash_names.h"
#include "crash_report_file.h"
#include "crash_variables.h"
#include "private_report_file.h"

namespace {

struct CLogicalAddress {
    int nSection = 0;
    unsigned long long offset = 0;
    std::string strModule;
};

CLogicalAddress LogicalAddressOf(Dwfl* pDwfl, Dwarf_Addr address) {
    CLogicalAddress logical;
    Dwfl_Module* pModule = pDwfl ? dwfl_addrmodule(pDwfl, address) : nullptr;
    if (pModule == nullptr) {
        return logical;
    }
    const char* pszMain = nullptr;
    const char* pszName =
        dwfl_module_info(pModule, nullptr, nullptr, nullptr, nullptr, nullptr, &pszMain, nullptr);
    logical.strModule = pszMain ? pszMain : (pszName ? pszName : "");
    Dwarf_Addr inSection = address;
    Dwarf_Addr bias = 0;
    if (Elf_Scn* pSection = dwfl_module_address_section(pModule, &inSection, &bias)) {
        logical.nSection = static_cast<int>(elf_ndxscn(pSection));
        logical.offset = inSection;
    }
    return logical;
}

std::string Demangled(const char* pszName) {
    int nStatus = 0;
    char* pszDemangled = abi::__cxa_demangle(pszName, nullptr, nullptr, &nStatus);
    std::string strName = nStatus == 0 && pszDemangled ? pszDemangled : pszName;
    std::free(pszDemangled);
    return strName;
}

struct CWalk {
    CReportFile* pFile;
    Dwfl* pDwfl;
    CVariableWriter* pVariables;
};

int OnFrame(Dwfl_Frame* pFrame, void* pArg) {
    auto* pWalk = static_cast<CWalk*>(pArg);
    Dwarf_Addr pc = 0;
    bool bActivation = false;
    if (!dwfl_frame_pc(pFrame, &pc, &bActivation)) {
        return DWARF_CB_ABORT;
    }
    Dwarf_Word frameAddress = 0;
    // The frame's stack pointer (DWARF register 7 on x86-64).
    dwfl_frame_reg(pFrame, 7, &frameAddress);
    // A return address points after its call; the call's own line is the one before.
    const Dwarf_Addr lookup = bActivation ? pc : pc - 1;
    CReportFile& file = *pWalk->pFile;
    file.Write("%016llX  %016llX  ", static_cast<unsigned long long>(pc),
               static_cast<unsigned long long>(frameAddress));
    Dwfl_Module* pModule = dwfl_addrmodule(pWalk->pDwfl, lookup);
    GElf_Off offset = 0;
    GElf_Sym symbol;
    const char* pszName =
        pModule ? dwfl_module_addrinfo(pModule, lookup, &offset, &symbol, nullptr, nullptr, nullptr)
                : nullptr;
    if (pszName != nullptr) {
        file.Write("%s+%llX", Demangled(pszName).c_str(),
                   static_cast<unsigned long long>(offset + (pc - lookup)));
    } else {
        const CLogicalAddress logical = LogicalAddressOf(pWalk->pDwfl, pc);
        file.Write("%04X:%016llX %s", logical.nSection, logical.offset, logical.strModule.c_str());
    }
    if (Dwfl_Line* pLine = pModule ? dwfl_module_getsrc(pModule, lookup) : nullptr) {
        int nLine = 0;
        if (const char* pszFile =
                dwfl_lineinfo(pLine, nullptr, &nLine, nullptr, nullptr, nullptr)) {
            file.Write("  %s line %u", pszFile, static_cast<unsigned>(nLine));
        }
    }
    file.Write("\r\n");
    pWalk->pVariables->WriteFrame(pWalk->pDwfl, pFrame, lookup);
    file.Write("\r\n");
    return DWARF_CB_OK;
}

void WriteStack(CReportFile& file, Dwfl* pDwfl, CVariableWriter& variables, pid_t tid) {
    file.Write("\r\nCall stack: \r\n");
    file.Write("Thread %d\r\n", static_cast<int>(tid));
    file.Write("Address           Frame             Function            SourceFile\r\n");
    CWalk walk{&file, pDwfl, &variables};
    dwfl_getthread_frames(pDwfl, tid, OnFrame, &walk);
    file.Write("\r\n");
}

struct CThreads {
    pid_t crashed;
    std::vector<pid_t> order;
};

void WriteRegisters(CReportFile& file, const CCrashInfo& info) {
    static const char* const kNames[] = {"RAX", "RBX", "RCX", "RDX", "RSI", "RDI", "R8",
                                         "R9",  "R10", "R11", "R12", "R13", "R14", "R15"};
    const auto& r = info.registers;
    file.Write("\r\nRegisters:\r\n");
    for (std::size_t i = 0; i < 14; ++i) {
        file.Write("%s:%016llX\r\n", kNames[i], r[i]);
    }
    const unsigned long long segments = r[18];
    const unsigned cs = segments & 0xFFFF;
    const unsigned gs = (segments >> 16) & 0xFFFF;
    const unsigned fs = (segments >> 32) & 0xFFFF;
    const unsigned ss = (segments >> 48) & 0xFFFF;
    file.Write("CS:RIP:%04X:%016llX\r\n", cs, r[14]);
    file.Write("SS:RSP:%04X:%016llX  RBP:%016llX\r\n", ss, r[15], r[16]);
    // The data segments are flat on this system and not saved with the context.
    file.Write("DS:%04X  ES:%04X  FS:%04X  GS:%04X\r\n", 0u, 0u, fs, gs);
    file.Write("Flags:%08llX\r\n", r[17] & 0xFFFFFFFFull);
}

}  // namespace

bool WriteCrashReport(const std::string& strPath, const CCrashInfo& info, std::string* pError) {
    const int fd = OpenPrivateReport(strPath, pError);
    if (fd < 0) {
        return false;
    }
    CReportFile file(fd);

    static char* pszDebugPath = nullptr;
    static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo,
                                             nullptr, &pszDebugPath};
    Dwfl* pDwfl = dwfl_begin(&callbacks);
    bool bSymbols = false;
    if (pDwfl != nullptr && dwfl_linux_proc_report(pDwfl, info.pid) == 0 &&
        dwfl_report_end(pDwfl, nullptr, nullptr) == 0) {
        bSymbols = dwfl_linux_proc_attach(pDwfl, info.pid, false) == 0;
    }

    const CCrashCode code = CrashCodeOf(info.nSignal, info.nSignalCode, info.pszExceptionText);
    // A fault reports the faulting instruction; a raised signal the place it was raised from.
    const unsigned long long address = info.registers[14];
    const CLogicalAddress logical = LogicalAddressOf(pDwfl, address);
    file.Write("//=====================================================\r\n");
    file.Write("Exception code: %08X %s\r\n", code.nCode, code.strName.c_str());
    file.Write("Fault address:  %016llX %02X:%016llX %s\r\n", address, logical.nSection,
               logical.offset, logical.strModule.c_str());
    WriteRegisters(file, info);

    if (bSymbols) {
        // The crashed thread first, then the others.
        CThreads threads{info.tid, {info.tid}};
        dwfl_getthreads(
            pDwfl,
            [](Dwfl_Thread* pThread, void* pArg) -> int {
                auto* pThreads = static_cast<CThreads*>(pArg);
                if (dwfl_thread_tid(pThread) != pThreads->crashed) {
                    pThreads->order.push_back(dwfl_thread_tid(pThread));
                }
                return DWARF_CB_OK;
            },
            &threads);
        CVariableWriter variables(file, info.pid);
        for (pid_t tid : threads.order) {
            WriteStack(file, pDwfl, variables, tid);
        }
        file.Write("========================\r\n");
        file.Write("Local Variables And Parameters\r\n");
        WriteStack(file, pDwfl, variables, info.tid);
        file.Write("========================\r\n");
        file.Write("Global Variables\r\n");
        // Only a fault has a faulting module; a signal the process raised itself (an abort, an
        // uncaught exception) would list the C library's globals instead.
        Dwfl_Module* pFaulting = info.nSignalCode > 0 ? dwfl_addrmodule(pDwfl, address) : nullptr;
        if (pFaulting != nullptr) {
            variables.WriteGlobals(pFaulting);
        }
    }
    if (pDwfl != nullptr) {
        dwfl_end(pDwfl);
    }
    file.Write("\r\n");
    ::close(fd);
    return true;
}
