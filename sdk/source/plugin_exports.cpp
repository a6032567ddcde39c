// The plug-in export set. Nothing else in the SDK refers to this file: a plug-in takes it in by
// asking the linker for DllGetClassObject (see plugin_exports.h).
#include "zontara/sdk/plugin_exports.h"

#include <cstdio>

#include "platform/module.h"
#include "sdk_notice.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/factory_data.h"
#include "zontara/sdk/registration.h"
#include "zontara/sdk/server_state.h"

namespace {

constexpr const char kTypeLibRegisterFailed[] =
    "Error while trying to register type library for \"%s\"\nTrying to register components "
    "anyway.";
constexpr const char kTypeLibUnregisterFailed[] = "Error while trying to unregister type library";

// The library that holds this code: its path is what InprocServer32 names.
HMODULE ThisLibrary() {
    return ZTR_THIS_MODULE();
}

bool HasTypeLibrary() {
    return !(g_LibID == GUID_NULL);
}

HRESULT Register(const CFactoryData& record) {
    return ZtrRegisterComponentKeys(ThisLibrary(), record.m_pCLSID, record.m_szRegistryName,
                                    record.m_szVerIndProgID, record.m_szProgID, ZTR_THREADING_MODEL,
                                    record.m_bIsDatatype, record.m_szVersion, record.m_szLibraries,
                                    record.m_LinkColor);
}

void Unregister(const CFactoryData& record) {
    ZtrUnregisterComponentKeys(record.m_pCLSID, record.m_szVerIndProgID, record.m_szProgID);
}

}  // namespace

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (!CZtrClassFactory::IsFactoryInterface(riid))
        return E_NOINTERFACE;
    const CFactoryData* record = CFactoryData::Find(rclsid);
    if (record == nullptr)
        return CLASS_E_CLASSNOTAVAILABLE;
    return CZtrClassFactory::HandOut(record->CreateInstance, record->m_pCLSID, ppv);
}

HRESULT DllCanUnloadNow() {
    return ZtrCanUnloadNow();
}

HRESULT DllRegisterServer() {
    if (HasTypeLibrary() && FAILED(ZtrRegisterTypeLibrary(ThisLibrary()))) {
        char path[ZTR_MODULE_PATH_SIZE];
        ZtrGetModulePath(ThisLibrary(), path);
        char text[sizeof kTypeLibRegisterFailed + ZTR_MODULE_PATH_SIZE];
        std::snprintf(text, sizeof text, kTypeLibRegisterFailed, path);
        ztr::sdk::ShowMessage(text);
    }
    ZtrRegisterCommonTasks(nullptr);
    HRESULT result = S_OK;
    for (int i = 0; i < CFactoryData::GetCount(); ++i) {
        const CFactoryData* record = CFactoryData::GetAt(i);
        if (record != nullptr && record->m_bRegister && FAILED(Register(*record)))
            result = E_FAIL;
    }
    if (g_pfnRegisterExtras != nullptr && FAILED(g_pfnRegisterExtras(true)))
        result = E_FAIL;
    return result;
}

HRESULT DllUnregisterServer() {
    if (HasTypeLibrary() && FAILED(ZtrUnregisterTypeLibrary(&g_LibID)))
        ztr::sdk::ShowMessage(kTypeLibUnregisterFailed);
    for (int i = 0; i < CFactoryData::GetCount(); ++i) {
        const CFactoryData* record = CFactoryData::GetAt(i);
        if (record != nullptr && record->m_bRegister)
            Unregister(*record);
    }
    if (g_pfnRegisterExtras != nullptr)
        g_pfnRegisterExtras(false);
    return S_OK;
}

int GetNumOfComponents() {
    return CFactoryData::GetCount();
}

const CLSID* GetCLSID(int i) {
    const CFactoryData* record = CFactoryData::GetAt(i);
    return record != nullptr ? record->m_pCLSID : nullptr;
}

const char* GetRegistryName(int i) {
    const CFactoryData* record = CFactoryData::GetAt(i);
    return record != nullptr ? record->m_szRegistryName : nullptr;
}

const char* GetProgID(int i) {
    const CFactoryData* record = CFactoryData::GetAt(i);
    return record != nullptr ? record->m_szProgID : nullptr;
}

const char* GetVerIndProgID(int i) {
    const CFactoryData* record = CFactoryData::GetAt(i);
    return record != nullptr ? record->m_szVerIndProgID : nullptr;
}

BOOL IsDatatype(int i) {
    const CFactoryData* record = CFactoryData::GetAt(i);
    return record != nullptr && record->m_bIsDatatype ? TRUE : FALSE;
}

const char* GetVer(int i) {
    const CFactoryData* record = CFactoryData::GetAt(i);
    return record != nullptr ? record->m_szVersion : nullptr;
}

const char* GetZtrLibrary(int i) {
    const CFactoryData* record = CFactoryData::GetAt(i);
    return record != nullptr ? record->m_szLibraries : nullptr;
}

BOOL RegisterComponent(int i) {
    const CFactoryData* record = CFactoryData::GetAt(i);
    return record != nullptr && SUCCEEDED(Register(*record)) ? TRUE : FALSE;
}

BOOL UnregisterComponent(int i) {
    const CFactoryData* record = CFactoryData::GetAt(i);
    if (record == nullptr)
        return FALSE;
    Unregister(*record);
    return TRUE;
}

const char* GetSDKVersion() {
    return ZTR_SDK_VERSION;
}
