// The kernel library's exports: the calling thread's error code and error text, shared by every
// module of the process that binds them. Modules load ZtrKernel.so by name and look these up with
// GetProcAddress; nothing links against the library.
#pragma once

#include "platform/types.h"

#define ZTR_KERNEL_API extern "C" __attribute__((visibility("default")))

// The calling thread's error code becomes hr.
ZTR_KERNEL_API void ZtrKernel_SetErrorCode(HRESULT hr);
// The calling thread's error code; E_FAIL until the thread stores one.
ZTR_KERNEL_API HRESULT ZtrKernel_GetErrorCode();
// Replaces the calling thread's error text by a copy of text (an empty text stays an empty copy),
// or by NULL when text is NULL. The caller keeps its own text.
ZTR_KERNEL_API void ZtrKernel_SetString(const char* text);
// The calling thread's error text, NULL when none. It belongs to the library and stays valid until
// the next ZtrKernel_SetString on the same thread or until the thread ends.
ZTR_KERNEL_API char* ZtrKernel_GetString();

// Pointer types for binding the exports by name.
using ZtrKernel_SetErrorCode_t = void (*)(HRESULT);
using ZtrKernel_GetErrorCode_t = HRESULT (*)();
using ZtrKernel_SetString_t = void (*)(const char*);
using ZtrKernel_GetString_t = char* (*)();
