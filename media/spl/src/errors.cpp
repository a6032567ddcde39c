#include "spl/errors.h"

#include <cstdio>

namespace {

int RecordAndTell(NSPStatus status, const char* funcName, const char* context, const char* file,
                  int line);

struct ThreadErrors {
    NSPStatus status = NSP_StsOk;
    int mode = NSP_ErrModeLeaf;
    NSPErrorCallBack handler = &RecordAndTell;
};

thread_local ThreadErrors t_errors;

const char* OrUnknown(const char* text) {
    return text != nullptr ? text : "unknown";
}

int RecordAndTell(NSPStatus status, const char* funcName, const char* context, const char* file,
                  int line) {
    t_errors.status = status;
    if (t_errors.mode != NSP_ErrModeSilent) {
        std::fprintf(stderr, "signal library: %s in %s (%s) at %s:%d\n", nspErrorStr(status),
                     OrUnknown(funcName), OrUnknown(context), OrUnknown(file), line);
    }
    return status;
}

}  // namespace

NSPStatus nspGetErrStatus() {
    return t_errors.status;
}

void nspSetErrStatus(NSPStatus status) {
    t_errors.status = status;
}

int nspGetErrMode() {
    return t_errors.mode;
}

void nspSetErrMode(int mode) {
    t_errors.mode = mode;
}

NSPErrorCallBack nspRedirectError(NSPErrorCallBack handler) {
    const NSPErrorCallBack previous = t_errors.handler;
    t_errors.handler = handler != nullptr ? handler : &RecordAndTell;
    return previous;
}

NSPStatus nspError(NSPStatus status, const char* funcName, const char* context, const char* file,
                   int line) {
    return t_errors.handler(status, funcName, context, file, line);
}

const char* nspErrorStr(NSPStatus status) {
    switch (status) {
        case NSP_StsOk:
            return "No error";
        case NSP_StsBackTrace:
            return "Backtrace";
        case NSP_StsError:
            return "Unknown error";
        case NSP_StsInternal:
            return "Internal error";
        case NSP_StsNoMem:
            return "Out of memory";
        case NSP_StsBadArg:
            return "Bad argument";
        case NSP_StsBadFunc:
            return "Unsupported function";
        case NSP_StsNoConv:
            return "Iteration did not converge";
        case NSP_StsAutoTrace:
            return "Autotrace call";
        case NSP_StsBadPtr:
            return "Null pointer";
        case NSP_StsBadLen:
            return "Bad vector length";
        case NSP_StsBadOrder:
            return "Bad transform order";
        case NSP_StsBadPlan:
            return "Plan does not fit the call";
        default:
            return "Unknown status";
    }
}
