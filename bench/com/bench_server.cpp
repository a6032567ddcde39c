// The in-process server the benchmark creates its objects from. It never asks to be unloaded.
#include "bench_thing.h"

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid,
                                                                            REFIID riid,
                                                                            void** ppv) {
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, CLSID_BenchThing))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) BenchFactory(true);
    if (factory == nullptr)
        return E_OUTOFMEMORY;
    factory->AddRef();
    HRESULT result = factory->QueryInterface(riid, ppv);
    factory->Release();
    return result;
}
