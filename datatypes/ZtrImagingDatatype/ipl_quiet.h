// A scope in which the image library's errors are taken by the datatype instead of the calling
// thread's handler: the datatype answers them with its HRESULT, so they neither reach a block's
// error handler nor change the thread's error status.
#pragma once

#include "platform/ipl.h"

class CIplQuietScope {
public:
    CIplQuietScope()
        : m_previousHandler(iplRedirectError(&Capture)), m_previousStatus(iplGetErrStatus()) {
        Captured() = IPL_StsOk;
    }
    ~CIplQuietScope() {
        iplRedirectError(m_previousHandler);
        iplSetErrStatus(m_previousStatus);
    }
    CIplQuietScope(const CIplQuietScope&) = delete;
    CIplQuietScope& operator=(const CIplQuietScope&) = delete;

    // The first error reported in the scope; IPL_StsOk when none.
    IPLStatus Status() const { return Captured(); }

private:
    static IPLStatus& Captured() {
        thread_local IPLStatus status = IPL_StsOk;
        return status;
    }
    static IPLStatus Capture(IPLStatus status, const char*, const char*, const char*, int) {
        if (Captured() == IPL_StsOk)
            Captured() = status;
        return status;
    }

    IPLErrorCallBack m_previousHandler;
    IPLStatus m_previousStatus;
};
