#include "crash_names.h"

#include <signal.h>

#include <cstring>

CCrashCode CrashCodeOf(int nSignal, int nSignalCode, const char* pszExceptionText) {
    if (pszExceptionText != nullptr) {
        return {0xE06D7363u, pszExceptionText};
    }
    switch (nSignal) {
        case SIGSEGV:
            return {0xC0000005u, "ACCESS_VIOLATION"};
        case SIGBUS:
            return nSignalCode == BUS_ADRALN ? CCrashCode{0x80000002u, "DATATYPE_MISALIGNMENT"}
                                             : CCrashCode{0xC0000006u, "IN_PAGE_ERROR"};
        case SIGILL:
            return nSignalCode == ILL_PRVOPC || nSignalCode == ILL_PRVREG
                       ? CCrashCode{0xC0000096u, "PRIV_INSTRUCTION"}
                       : CCrashCode{0xC000001Du, "ILLEGAL_INSTRUCTION"};
        case SIGFPE:
            switch (nSignalCode) {
                case FPE_INTDIV:
                    return {0xC0000094u, "INT_DIVIDE_BY_ZERO"};
                case FPE_INTOVF:
                    return {0xC0000095u, "INT_OVERFLOW"};
                case FPE_FLTDIV:
                    return {0xC000008Eu, "FLT_DIVIDE_BY_ZERO"};
                case FPE_FLTOVF:
                    return {0xC0000091u, "FLT_OVERFLOW"};
                case FPE_FLTUND:
                    return {0xC0000093u, "FLT_UNDERFLOW"};
                case FPE_FLTRES:
                    return {0xC000008Fu, "FLT_INEXACT_RESULT"};
                case FPE_FLTSUB:
                    return {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"};
                default:
                    return {0xC0000090u, "FLT_INVALID_OPERATION"};
            }
        case SIGABRT:
            // What an abort raises there; its name is the system's text for the signal.
            return {0x40000015u, strsignal(SIGABRT)};
        default:
            return {static_cast<unsigned>(nSignal), strsignal(nSignal)};
    }
}
