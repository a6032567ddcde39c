// Library-wide state of the SDK start-up: one copy per library that links the SDK (the SDK is
// built with hidden visibility, so no library ever binds another library's copy).
#pragma once

#include "platform/types.h"

using ZtrSetCodeFn = void (*)(HRESULT);
using ZtrGetCodeFn = HRESULT (*)();
using ZtrSetTextFn = void (*)(const char*);
using ZtrGetTextFn = char* (*)();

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
