// A kernel library of another version: it has the file name and three of the four exports.
#include "platform/types.h"

#define FAKE_KERNEL_API extern "C" __attribute__((visibility("default")))

namespace {
thread_local HRESULT t_code = E_FAIL;
}

FAKE_KERNEL_API void ZtrKernel_SetErrorCode(HRESULT hr) {
    t_code = hr;
}

FAKE_KERNEL_API HRESULT ZtrKernel_GetErrorCode() {
    return t_code;
}

FAKE_KERNEL_API void ZtrKernel_SetString(const char*) {}
