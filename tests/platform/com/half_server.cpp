// A library that looks like an in-process server but is not a working one: it lacks
// DllGetClassObject and DllUnregisterServer, and its DllRegisterServer fails.
#include "platform/types.h"

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    return SELFREG_E_CLASS;
}
