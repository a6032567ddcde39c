#include "sdk_state.h"

#include "local_records.h"
#include "platform/sync.h"

// Constant-initialised, so that a library may start the SDK from any of its load hooks whatever
// the order of static initialisation. The functions start bound to the library's own records:
// before start-up and after shut-down there is no slot, so they store nothing and read E_FAIL and
// NULL instead of calling through a null pointer.
HINSTANCE s_hModule = nullptr;
HMODULE hKernelDll = nullptr;
DWORD dwZtrTls = TLS_OUT_OF_INDEXES;

ZtrSetCodeFn g_pfnSetErrorCode = ztr::sdk::LocalSetErrorCode;
ZtrGetCodeFn g_pfnGetErrorCode = ztr::sdk::LocalGetErrorCode;
ZtrSetTextFn g_pfnSetString = ztr::sdk::LocalSetString;
ZtrGetTextFn g_pfnGetString = ztr::sdk::LocalGetString;
INT_PTR g_nCodeSlotOffset = 0;
