// The plug-in export set over the library's component table. Nothing else in the older SDK refers
// to this file: a plug-in takes it in by asking the linker for DllGetClassObject (see exports.h).
#include "zontara/oldsdk/exports.h"

#include "zontara/oldsdk/component_table.h"
#include "zontara/oldsdk/library.h"
#include "zontara/oldsdk/registration.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/registration.h"
#include "zontara/sdk/server_state.h"

namespace {

const ZTR_COMPONENT_ENTRY* Entry(int i) {
    return i >= 0 && i < g_nComponents ? &g_ComponentTable[i] : nullptr;
}

HRESULT Register(const ZTR_COMPONENT_ENTRY& entry) {
    return ZtrOldRegisterServer(ZtrOldGetInstanceHandle(), entry.pCLSID, entry.szRegistryName,
                                entry.szVerIndProgID, entry.szProgID, ZTR_THREADING_MODEL,
                                entry.bIsDatatype, entry.szVersion, entry.szLibraries);
}

void Unregister(const ZTR_COMPONENT_ENTRY& entry) {
    ZtrOldUnregisterServer(entry.pCLSID, entry.szVerIndProgID, entry.szProgID);
}

}  // namespace

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (!CZtrClassFactory::IsFactoryInterface(riid))
        return E_NOINTERFACE;
    for (int i = 0; i < g_nComponents; ++i) {
        const ZTR_COMPONENT_ENTRY& entry = g_ComponentTable[i];
        if (entry.pCLSID != nullptr && *entry.pCLSID == rclsid)
            return CZtrClassFactory::HandOut(entry.pfnCreateInstance, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow() {
    return ZtrCanUnloadNow();
}

HRESULT DllRegisterServer() {
    const HRESULT typeLibrary = ZtrRegisterTypeLibrary(ZtrOldGetInstanceHandle());
    if (FAILED(typeLibrary))
        return typeLibrary;
    for (int i = 0; i < g_nComponents; ++i) {
        if (!ZtrOldIsPending(g_ComponentTable[i]))
            Register(g_ComponentTable[i]);
    }
    return S_OK;
}

HRESULT DllUnregisterServer() {
    const HRESULT typeLibrary = ZtrUnregisterTypeLibrary(&ZtrOldGetLibID());
    if (FAILED(typeLibrary))
        return typeLibrary;
    for (int i = 0; i < g_nComponents; ++i) {
        if (!ZtrOldIsPending(g_ComponentTable[i]))
            Unregister(g_ComponentTable[i]);
    }
    return S_OK;
}

int GetNumOfComponents() {
    return g_nComponents;
}

const CLSID* GetCLSID(int i) {
    const ZTR_COMPONENT_ENTRY* entry = Entry(i);
    return entry != nullptr ? entry->pCLSID : nullptr;
}

const char* GetRegistryName(int i) {
    const ZTR_COMPONENT_ENTRY* entry = Entry(i);
    return entry != nullptr ? entry->szRegistryName : nullptr;
}

const char* GetProgID(int i) {
    const ZTR_COMPONENT_ENTRY* entry = Entry(i);
    return entry != nullptr ? entry->szProgID : nullptr;
}

const char* GetVerIndProgID(int i) {
    const ZTR_COMPONENT_ENTRY* entry = Entry(i);
    return entry != nullptr ? entry->szVerIndProgID : nullptr;
}

BOOL IsDatatype(int i) {
    const ZTR_COMPONENT_ENTRY* entry = Entry(i);
    return entry != nullptr && ZtrOldIsDatatype(entry->bIsDatatype) ? TRUE : FALSE;
}

const char* GetVer(int i) {
    const ZTR_COMPONENT_ENTRY* entry = Entry(i);
    return entry != nullptr ? entry->szVersion : nullptr;
}

const char* GetZtrLibrary(int i) {
    const ZTR_COMPONENT_ENTRY* entry = Entry(i);
    return entry != nullptr ? entry->szLibraries : nullptr;
}

BOOL RegisterComponent(int i) {
    const ZTR_COMPONENT_ENTRY* entry = Entry(i);
    return entry != nullptr && SUCCEEDED(Register(*entry)) ? TRUE : FALSE;
}

BOOL UnregisterComponent(int i) {
    const ZTR_COMPONENT_ENTRY* entry = Entry(i);
    if (entry != nullptr)
        Unregister(*entry);
    return 0;
}
