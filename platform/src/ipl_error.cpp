#include <cstdio>

#include "platform/ipl.h"

namespace {

// Status, mode and handler belong to the calling thread, so that blocks on different scheduler
// threads never see each other's errors.
thread_local IPLStatus t_status = IPL_StsOk;
thread_local int t_mode = IPL_ErrModeLeaf;
thread_local IPLErrorCallBack t_handler = nullptr;

IPLStatus DefaultHandler(IPLStatus status, const char* funcName, const char* context,
                         const char* file, int line) {
    iplSetErrStatus(status);
    if (t_mode != IPL_ErrModeSilent) {
        std::fprintf(stderr, "IPL error in %s: %s (%s) at %s:%d\n", funcName ? funcName : "?",
                     iplErrorStr(status), context ? context : "", file ? file : "?", line);
    }
    return status;
}

}  // namespace

IPLStatus iplGetErrStatus() {
    return t_status;
}

void iplSetErrStatus(IPLStatus status) {
    t_status = status;
}

int iplSetErrMode(int mode) {
    const int previous = t_mode;
    t_mode = mode;
    return previous;
}

int iplGetErrMode() {
    return t_mode;
}

IPLErrorCallBack iplRedirectError(IPLErrorCallBack handler) {
    const IPLErrorCallBack previous = t_handler ? t_handler : &DefaultHandler;
    t_handler = handler;
    return previous;
}

IPLStatus iplError(IPLStatus status, const char* funcName, const char* context, const char* file,
                   int line) {
    const IPLErrorCallBack handler = t_handler ? t_handler : &DefaultHandler;
    return handler(status, funcName, context, file, line);
}

const char* iplErrorStr(IPLStatus status) {
    switch (status) {
        case IPL_StsOk:
            return "No error";
        case IPL_StsError:
            return "Unspecified error";
        case IPL_StsInternal:
            return "Internal error";
        case IPL_StsNoMem:
            return "Insufficient memory";
        case IPL_StsBadArg:
            return "Bad argument";
        case IPL_HeaderIsNull:
            return "Image header is NULL";
        case IPL_BadImageSize:
            return "Bad image size";
        case IPL_BadDataPtr:
            return "Bad image data pointer";
        case IPL_BadNumChannels:
            return "Bad number of channels";
        case IPL_BadDepth:
            return "Bad image depth";
        case IPL_BadAlphaChannel:
            return "Bad alpha channel";
        case IPL_BadOrder:
            return "Bad data order";
        case IPL_BadOrigin:
            return "Bad origin";
        case IPL_BadAlign:
            return "Bad alignment";
        case IPL_BadCOI:
            return "Bad channel of interest";
        case IPL_BadROISize:
            return "Bad region of interest";
        default:
            return "Unknown error";
    }
}
