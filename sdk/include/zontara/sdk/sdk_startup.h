// SDK start-up and the calling thread's error record.
//
// Every library built on the SDK starts it when the library is loaded and stops it when it is
// unloaded. The error record (one HRESULT and one text per thread) lives in the kernel library
// when that can be bound, so that all modules of the process share it; otherwise each library
// keeps its own records.
#pragma once

#include "platform/types.h"

// Records the library's module handle and binds the error record (kernel library or the
// library's own records). Called once, on the thread that loads the library.
void ZtrInitSDK(HINSTANCE hModule);
// Frees the library's own records and thread-local slot, or releases the kernel library.
void ZtrDoneSDK();

// The SDK entry check: every SDK entry point runs it first so that the calling thread has its
// error record. In debug builds it also reports an SDK that was not started properly.
void ZtrSdkEntryCheck();
// Makes the calling thread's record when the library keeps its own records (nothing otherwise).
void ZtrEnsureThreadRecord();

// The calling thread's error code becomes hr.
void ZtrSetErrorCode(HRESULT hr);
// The calling thread's last stored error code; E_FAIL when it has stored none.
HRESULT ZtrGetErrorCode();

// The calling thread's error text, through the bound set-text and get-text functions (run the
// entry check first). The text read belongs to the record and stays valid until the next text is
// stored on the same thread. Without the kernel library an empty text is stored as NULL.
void ZtrSetErrorString(LPCSTR text);
char* ZtrGetErrorString();
