// The library's exports. It has no component table: its components are the plug-ins registration
// finds on disk, all served by the host block, which finds its plug-in again from its class id.
#include <list>
#include <mutex>
#include <new>

#include "freeframe_host_block.h"
#include "freeframe_registration.h"
#include "platform/registry.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/plugin_exports.h"
#include "zontara/sdk/server_state.h"

namespace {

// A class factory keeps a pointer to its class id: one lasting copy of every id handed out.
const CLSID* LastingClsid(REFCLSID clsid) {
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

HRESULT CreateHostBlock(IUnknown** ppNewComponent, const CLSID* pCLSID) {
    *ppNewComponent = nullptr;
    auto* block = new (std::nothrow) CFreeFrameHost(pCLSID);
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (!block->HasLibrary()) {
        delete block;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    *ppNewComponent = static_cast<IZontaraBlockEx*>(block);
    return S_OK;
}

bool HasClassKey(REFCLSID clsid) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, ("CLSID\\" + ztr::GuidToString(clsid)).c_str(), 0, KEY_READ,
                     &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

}  // namespace

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID /*riid*/, void** ppv) {
    if (ppv == nullptr) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (!HasClassKey(rclsid)) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return CZtrClassFactory::HandOut(&CreateHostBlock, LastingClsid(rclsid), ppv);
}

// The library stays loaded while its blocks or factories exist, whatever the plug-ins' answer
// would be: the SDK's server state counts them.
HRESULT DllCanUnloadNow() {
    return ZtrCanUnloadNow();
}

HRESULT DllRegisterServer() {
    ztr::freeframe::UnregisterAllPlugins();
    ztr::freeframe::RegisterAllPlugins();
    return S_OK;
}

HRESULT DllUnregisterServer() {
    ztr::freeframe::UnregisterAllPlugins();
    return S_OK;
}

int GetNumOfComponents() {
    return 0;
}

const CLSID* GetCLSID(int /*i*/) {
    return &GUID_NULL;
}

const char* GetRegistryName(int /*i*/) {
    return "";
}

const char* GetProgID(int /*i*/) {
    return "";
}

const char* GetVerIndProgID(int /*i*/) {
    return "";
}

BOOL IsDatatype(int /*i*/) {
    return FALSE;
}

const char* GetVer(int /*i*/) {
    return "";
}

const char* GetZtrLibrary(int /*i*/) {
    return "Imaging.FreeFramePlugins";
}

BOOL RegisterComponent(int /*i*/) {
    return TRUE;
}

BOOL UnregisterComponent(int /*i*/) {
    return TRUE;
}

const char* GetSDKVersion() {
    return ZTR_SDK_VERSION;
}
