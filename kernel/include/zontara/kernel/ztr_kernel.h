// The kernel library's exports: the calling thread's error code and error text, shared by every
// module of the process that binds them. Modules load ZtrKernel.so by name and look these up with
// GetProcAddress; nothing links against the library. The first four are the library's contract;
// the code slot is an optional fifth that a module may use when the library offers it.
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
// Where every thread keeps the address of its error code, as an offset from the thread pointer
// (the same for every thread); 0 when the library keeps it at no fixed place. A thread's slot is
// NULL until its first ZtrKernel_SetErrorCode and after the thread ends; while it is not, storing
// through it is the same as ZtrKernel_SetErrorCode on that thread.
ZTR_KERNEL_API INT_PTR ZtrKernel_GetCodeSlotOffset();

// Pointer types for binding the exports by name.
using ZtrKernel_SetErrorCode_t = void (*)(HRESULT);
using ZtrKernel_GetErrorCode_t = HRESULT (*)();
using ZtrKernel_SetString_t = void (*)(const char*);
using ZtrKernel_GetString_t = char* (*)();
using ZtrKernel_GetCodeSlotOffset_t = INT_PTR (*)();
