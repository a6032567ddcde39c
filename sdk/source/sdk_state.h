// Library-wide state of the SDK start-up: one copy per library that links the SDK (the SDK is
// built with hidden visibility, so no library ever binds another library's copy).
#pragma once

#include "platform/types.h"

using ZtrSetCodeFn = void (*)(HRESULT);
using ZtrGetCodeFn = HRESULT (*)();
using ZtrSetTextFn = void (*)(const char*);
using ZtrGetTextFn = char* (*)();
using ZtrGetSlotFn = INT_PTR (*)();

// The library's module handle; NULL until ZtrInitSDK.
extern HINSTANCE s_hModule;
// The loaded kernel library; NULL when the library keeps its own records.
extern HMODULE hKernelDll;
// The library's own thread-local slot, allocated only without the kernel; TLS_OUT_OF_INDEXES
// when none.
extern DWORD dwZtrTls;

// The bound error-record functions: the kernel's exports or the library's own fallbacks.
extern ZtrSetCodeFn g_pfnSetErrorCode;
extern ZtrGetCodeFn g_pfnGetErrorCode;
extern ZtrSetTextFn g_pfnSetString;
extern ZtrGetTextFn g_pfnGetString;
// The kernel's code slot (ZtrKernel_GetCodeSlotOffset); 0 when there is none to use. Declared
// hidden, as it is defined, so that a pin call reads it without going through the offset table.
extern INT_PTR g_nCodeSlotOffset __attribute__((visibility("hidden")));

// The calling thread's error code in the kernel's slot; NULL when the kernel offers no slot or the
// thread has not stored a code through it yet.
inline HRESULT* ZtrDirectErrorCode() {
#if defined(__x86_64__)
    if (g_nCodeSlotOffset != 0) {
        HRESULT* pCode = nullptr;
        asm volatile("movq %%fs:(%1), %0" : "=r"(pCode) : "r"(g_nCodeSlotOffset));
        return pCode;
    }
#endif
    return nullptr;
}

// g_pfnSetErrorCode, without its call once the calling thread's code has its place in the kernel's
// slot: the pin calls store a code several times per block and pass.
inline void ZtrStoreErrorCode(HRESULT hr) {
    if (HRESULT* pCode = ZtrDirectErrorCode()) {
        *pCode = hr;
        return;
    }
    g_pfnSetErrorCode(hr);
}
