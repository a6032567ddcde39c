// The export set of a block library without a component table: its components are the plug-ins
// that its registration finds on disk, all served by one host block class that finds its plug-in
// again from its class id. Such a library defines the export set itself, in one source file, with
// ZTR_SCANNED_PLUGIN_EXPORTS (the SDK's own set walks a component table); a component it serves is
// one whose class key is registered.
#pragma once

#include <list>
#include <mutex>

#include "platform/registry.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/plugin_exports.h"
#include "zontara/sdk/server_state.h"

namespace ztr::sdk {

// A class factory keeps a pointer to its class id: one lasting copy of every id handed out.
inline const CLSID* LastingClsid(REFCLSID clsid) {
    static std::mutex lock;
    static std::list<CLSID> ids;
    std::lock_guard guard(lock);
    for (const CLSID& id : ids) {
        if (id == clsid) {
            return &id;
        }
    }
    return &ids.emplace_back(clsid);
}

inline bool HasClassKey(REFCLSID clsid) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, ("CLSID\\" + ztr::GuidToString(clsid)).c_str(), 0, KEY_READ,
                     &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// The class factory of a registered plug-in component, making its blocks with `create`.
inline HRESULT ScannedClassObject(REFCLSID clsid, void** ppv,
                                  HRESULT (*create)(IUnknown**, const CLSID*)) {
    if (ppv == nullptr) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (!HasClassKey(clsid)) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return CZtrClassFactory::HandOut(create, LastingClsid(clsid), ppv);
}

}  // namespace ztr::sdk

// create: HRESULT (IUnknown**, const CLSID*), the host block for a class (CLASS_E_CLASSNOTAVAILABLE
// when no plug-in serves it); registerAll and unregisterAll: void (), the registration scans;
// libraries: the block-tree path the empty table answers. The library stays loaded while its
// blocks or factories exist, whatever the plug-ins would answer: the SDK's server state counts
// them.
#define ZTR_SCANNED_PLUGIN_EXPORTS(create, registerAll, unregisterAll, libraries) \
    HRESULT DllGetClassObject(REFCLSID rclsid, REFIID, void** ppv) {              \
        return ztr::sdk::ScannedClassObject(rclsid, ppv, create);                 \
    }                                                                             \
    HRESULT DllCanUnloadNow() {                                                   \
        return ZtrCanUnloadNow();                                                 \
    }                                                                             \
    HRESULT DllRegisterServer() {                                                 \
        unregisterAll();                                                          \
        registerAll();                                                            \
        return S_OK;                                                              \
    }                                                                             \
    HRESULT DllUnregisterServer() {                                               \
        unregisterAll();                                                          \
        return S_OK;                                                              \
    }                                                                             \
    int GetNumOfComponents() {                                                    \
        return 0;                                                                 \
    }                                                                             \
    const CLSID* GetCLSID(int) {                                                  \
        return &GUID_NULL;                                                        \
    }                                                                             \
    const char* GetRegistryName(int) {                                            \
        return "";                                                                \
    }                                                                             \
    const char* GetProgID(int) {                                                  \
        return "";                                                                \
    }                                                                             \
    const char* GetVerIndProgID(int) {                                            \
        return "";                                                                \
    }                                                                             \
    BOOL IsDatatype(int) {                                                        \
        return FALSE;                                                             \
    }                                                                             \
    const char* GetVer(int) {                                                     \
        return "";                                                                \
    }                                                                             \
    const char* GetZtrLibrary(int) {                                              \
        return libraries;                                                         \
    }                                                                             \
    BOOL RegisterComponent(int) {                                                 \
        return TRUE;                                                              \
    }                                                                             \
    BOOL UnregisterComponent(int) {                                               \
        return TRUE;                                                              \
    }                                                                             \
    const char* GetSDKVersion() {                                                 \
        return ZTR_SDK_VERSION;                                                   \
    }
