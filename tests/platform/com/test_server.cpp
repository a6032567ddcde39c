// A tiny in-process server for the COM runtime's tests: one class, a class factory that refuses
// aggregation the way the plug-in SDK does, and the four server exports. Registration writes the
// class, its ProgIDs, the server path (found with dladdr) and its component category.
#include <dlfcn.h>

#include <atomic>
#include <new>
#include <string>

#include "platform/catreg.h"
#include "platform/com.h"
#include "platform/registry.h"
#include "test_server.h"

namespace {

std::atomic<LONG> g_objects{0};
std::atomic<LONG> g_locks{0};

class Thing final : public CountedThing<kServerAnswer> {
public:
    Thing() { ++g_objects; }
    ~Thing() override { --g_objects; }
};

class Factory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (outer != nullptr && !IsEqualIID(riid, IID_IUnknown))
            return CLASS_E_NOAGGREGATION;
        auto* thing = new (std::nothrow) Thing;
        if (thing == nullptr)
            return E_OUTOFMEMORY;
        thing->AddRef();
        HRESULT result = thing->QueryInterface(riid, ppv);
        thing->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        if (lock)
            ++g_locks;
        else
            --g_locks;
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

bool SetDefault(const std::string& key, const std::string& text) {
    return RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, text.c_str(),
                       static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

bool SetNamed(const std::string& keyPath, const char* name, const std::string& text) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

ICatRegister* CategoriesManager() {
    ICatRegister* manager = nullptr;
    if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICatRegister, reinterpret_cast<void**>(&manager))))
        return nullptr;
    return manager;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid,
                                                                            REFIID riid,
                                                                            void** ppv) {
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory))
        return E_NOINTERFACE;
    if (IsEqualCLSID(rclsid, CLSID_TestNested)) {
        ITestThing* inner = nullptr;
        HRESULT result = CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_ITestThing, reinterpret_cast<void**>(&inner));
        if (FAILED(result))
            return result;
        inner->Release();
    } else if (!IsEqualCLSID(rclsid, CLSID_TestThing)) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    auto* factory = new (std::nothrow) Factory;
    if (factory == nullptr)
        return E_OUTOFMEMORY;
    *ppv = static_cast<IClassFactory*>(factory);
    return S_OK;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 ||
        info.dli_fname == nullptr)
        return E_FAIL;
    const std::string clsid = ztr::GuidToString(CLSID_TestThing);
    const std::string classKey = "CLSID\\" + clsid;
    bool written =
        SetDefault(classKey, "Zontara Test Thing") &&
        SetDefault(classKey + "\\InprocServer32", info.dli_fname) &&
        SetNamed(classKey + "\\InprocServer32", "ThreadingModel", "Free") &&
        SetDefault(classKey + "\\ProgID", kTestThingProgId) &&
        SetDefault(classKey + "\\VersionIndependentProgID", kTestThingVersionIndependentProgId) &&
        SetDefault(kTestThingProgId, "Zontara Test Thing") &&
        SetDefault(std::string(kTestThingProgId) + "\\CLSID", clsid) &&
        SetDefault(kTestThingVersionIndependentProgId, "Zontara Test Thing") &&
        SetDefault(std::string(kTestThingVersionIndependentProgId) + "\\CLSID", clsid) &&
        SetDefault(std::string(kTestThingVersionIndependentProgId) + "\\CurVer", kTestThingProgId);
    if (!written)
        return SELFREG_E_CLASS;
    ICatRegister* manager = CategoriesManager();
    if (manager == nullptr)
        return SELFREG_E_CLASS;
    CATEGORYINFO category{};
    category.catid = CATID_TestThings;
    category.lcid = 0x409;
    std::string(kTestThingsDescription)
        .copy(category.szDescription, sizeof category.szDescription - 1);
    HRESULT result = manager->RegisterCategories(1, &category);
    if (SUCCEEDED(result))
        result = manager->RegisterClassImplCategories(CLSID_TestThing, 1, &CATID_TestThings);
    manager->Release();
    return SUCCEEDED(result) ? S_OK : SELFREG_E_CLASS;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    if (ICatRegister* manager = CategoriesManager()) {
        manager->UnRegisterClassImplCategories(CLSID_TestThing, 1, &CATID_TestThings);
        manager->Release();
    }
    RegDeleteTree(HKEY_CLASSES_ROOT, ("CLSID\\" + ztr::GuidToString(CLSID_TestThing)).c_str());
    RegDeleteTree(HKEY_CLASSES_ROOT, kTestThingProgId);
    RegDeleteTree(HKEY_CLASSES_ROOT, kTestThingVersionIndependentProgId);
    return S_OK;
}
