// Finding a class object and creating objects: registered class objects, built-in classes, then
// in-process servers named in the registry, then (later) out-of-process servers.
#include "com_internal.h"

namespace {

constexpr DWORD kKnownContexts =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

HRESULT GetInprocServerClassObject(REFCLSID rclsid, REFIID riid, void** ppv,
                                   ztr::com::ServerPin* pin) {
    if (ztr::com::PinServerOfClass(rclsid, pin))
        return pin->GetClassObjectEntry()(rclsid, riid, ppv);
    std::optional<std::string> path = ztr::com::ReadInprocServerPath(rclsid);
    // The thread that read the registry for this caller may have loaded the server meanwhile.
    if (ztr::com::PinServerOfClass(rclsid, pin))
        return pin->GetClassObjectEntry()(rclsid, riid, ppv);
    if (!path || path->empty())
        return REGDB_E_CLASSNOTREG;
    HRESULT result = ztr::com::PinServer(*path, pin);
    if (FAILED(result))
        return result;
    result = pin->GetClassObjectEntry()(rclsid, riid, ppv);
    if (SUCCEEDED(result))
        ztr::com::RememberServerOfClass(rclsid, *pin);
    return result;
}

}  // namespace

namespace ztr::com {

HRESULT GetClassObjectPinned(REFCLSID rclsid, DWORD clsContext, REFIID riid, void** ppv,
                             ServerPin* pin) {
    *ppv = nullptr;
    if ((clsContext & kKnownContexts) == 0)
        return E_INVALIDARG;
    if (!IsUsable())
        return CO_E_NOTINITIALIZED;
    if (IUnknown* registered = FindRegisteredClassObject(rclsid, clsContext)) {
        HRESULT result = registered->QueryInterface(riid, ppv);
        registered->Release();
        return result;
    }
    if ((clsContext & CLSCTX_INPROC_SERVER) != 0) {
        if (IClassFactory* builtin = FindBuiltinClassObject(rclsid))
            return builtin->QueryInterface(riid, ppv);
        HRESULT result = GetInprocServerClassObject(rclsid, riid, ppv, pin);
        if (result != REGDB_E_CLASSNOTREG)
            return result;
    }
    if ((clsContext & (CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)) != 0)
        return GetLocalServerClassObject(rclsid, clsContext, riid, ppv);
    return REGDB_E_CLASSNOTREG;
}

}  // namespace ztr::com

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD clsContext, LPVOID /*serverInfo*/, REFIID riid,
                         LPVOID* ppv) {
    if (ppv == nullptr)
        return E_INVALIDARG;
    // The caller holds the class object past this call: as on Windows, it keeps the server
    // loaded with IClassFactory::LockServer or by the objects it makes.
    ztr::com::ServerPin pin;
    return ztr::com::GetClassObjectPinned(rclsid, clsContext, riid, ppv, &pin);
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD clsContext, REFIID riid,
                         LPVOID* ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    ztr::com::ServerPin pin;
    IClassFactory* factory = nullptr;
    HRESULT result = ztr::com::GetClassObjectPinned(rclsid, clsContext, IID_IClassFactory,
                                                    reinterpret_cast<void**>(&factory), &pin);
    if (FAILED(result))
        return result;
    result = factory->CreateInstance(outer, riid, ppv);
    factory->Release();
    return result;
}
