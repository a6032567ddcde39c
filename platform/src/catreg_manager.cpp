// The component categories manager object and the runtime's class object for it.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "catreg_internal.h"
#include "platform/com.h"
#include "platform/registry_subkeys.h"

namespace ztr::catreg {

namespace {

bool Contains(const CATID* list, ULONG count, REFCATID catid) {
    return std::any_of(list, list + count, [&](REFCATID item) { return IsEqualGUID(item, catid); });
}

// A class passes when it implements every listed category and requires none outside the
// caller's list; (ULONG)-1 for a count waives that half of the test.
bool IsClassOf(REFCLSID clsid, ULONG cImplemented, const CATID* rgcatidImpl, ULONG cRequired,
               const CATID* rgcatidReq) {
    const std::string classKey = ClassKey(clsid);
    if (cImplemented != static_cast<ULONG>(-1)) {
        for (ULONG i = 0; i < cImplemented; ++i) {
            if (!KeyExists(classKey + "\\" + kImplementedKey + "\\" + GuidToString(rgcatidImpl[i])))
                return false;
        }
    }
    if (cRequired != static_cast<ULONG>(-1)) {
        for (REFCATID required : SubkeyGuids(classKey + "\\" + kRequiredKey)) {
            if (!Contains(rgcatidReq, cRequired, required))
                return false;
        }
    }
    return true;
}

bool HasName(const std::vector<std::string>& names, REFGUID guid) {
    const std::string name = RegFoldName(GuidToString(guid));
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& item) { return RegFoldName(item) == name; });
}

// IsClassOf over every class at once, for a caller that names categories to implement: only the
// classes with such a list can pass, and the lists of all classes come in one read.
std::vector<CLSID> ClassesImplementing(ULONG cImplemented, const CATID* rgcatidImpl,
                                       ULONG cRequired, const CATID* rgcatidReq) {
    std::vector<CLSID> classes;
    std::map<std::string, RegistrySubkeyList> implemented;
    std::map<std::string, RegistrySubkeyList> required;
    // One category to implement (the usual question): only the classes that list it are read.
    const std::string only = cImplemented == 1 ? GuidToString(rgcatidImpl[0]) : std::string();
    RegReadSubkeyLists(HKEY_CLASSES_ROOT, "CLSID", kImplementedKey, implemented,
                       only.empty() ? nullptr : only.c_str());
    if (cRequired != static_cast<ULONG>(-1))
        RegReadSubkeyLists(HKEY_CLASSES_ROOT, "CLSID", kRequiredKey, required);
    for (const auto& item : implemented) {
        const std::vector<std::string>& names = item.second.names;
        CLSID clsid;
        if (!GuidFromString(item.second.name, &clsid))
            continue;
        const bool bImplements = std::all_of(rgcatidImpl, rgcatidImpl + cImplemented,
                                             [&](REFCATID catid) { return HasName(names, catid); });
        if (!bImplements)
            continue;
        const auto requirement = required.find(item.first);
        const bool bRequiresOthers =
            requirement != required.end() &&
            std::any_of(requirement->second.names.begin(), requirement->second.names.end(),
                        [&](const std::string& name) {
                            CATID catid;
                            return GuidFromString(name, &catid) &&
                                   !Contains(rgcatidReq, cRequired, catid);
                        });
        if (!bRequiresOthers)
            classes.push_back(clsid);
    }
    return classes;
}

bool ValidLists(ULONG cImplemented, const CATID* rgcatidImpl, ULONG cRequired,
                const CATID* rgcatidReq) {
    return (cImplemented == 0 || cImplemented == static_cast<ULONG>(-1) ||
            rgcatidImpl != nullptr) &&
           (cRequired == 0 || cRequired == static_cast<ULONG>(-1) || rgcatidReq != nullptr);
}

HRESULT FromWin32(LONG error) {
    return HRESULT_FROM_WIN32(static_cast<DWORD>(error));
}

HRESULT RegisterClassCategories(REFCLSID rclsid, const char* which, ULONG count,
                                const CATID* catids) {
    if (count > 0 && catids == nullptr)
        return E_POINTER;
    const std::string listKey = ClassKey(rclsid) + "\\" + which;
    for (ULONG i = 0; i < count; ++i) {
        if (LONG result = CreateKey(listKey + "\\" + GuidToString(catids[i])); result != 0)
            return FromWin32(result);
    }
    return S_OK;
}

HRESULT UnregisterClassCategories(REFCLSID rclsid, const char* which, ULONG count,
                                  const CATID* catids) {
    if (count > 0 && catids == nullptr)
        return E_POINTER;
    const std::string listKey = ClassKey(rclsid) + "\\" + which;
    HRESULT outcome = S_OK;
    for (ULONG i = 0; i < count; ++i) {
        if (LONG result = DeleteTree(listKey + "\\" + GuidToString(catids[i])); result != 0)
            outcome = FromWin32(result);
    }
    DeleteKeyIfEmpty(listKey);
    return outcome;
}

class CategoriesManager final : public ICatRegister, public ICatInformation {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ICatRegister)) {
            *ppv = static_cast<ICatRegister*>(this);
        } else if (IsEqualIID(riid, IID_ICatInformation)) {
            *ppv = static_cast<ICatInformation*>(this);
        } else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // ---- ICatRegister ----

    STDMETHODIMP RegisterCategories(ULONG cCategories,
                                    const CATEGORYINFO* rgCategoryInfo) override {
        if (cCategories > 0 && rgCategoryInfo == nullptr)
            return E_POINTER;
        for (ULONG i = 0; i < cCategories; ++i) {
            const CATEGORYINFO& info = rgCategoryInfo[i];
            std::string description(info.szDescription,
                                    strnlen(info.szDescription, sizeof info.szDescription));
            LONG result =
                SetTextValue(std::string(kCategoriesKey) + "\\" + GuidToString(info.catid),
                             LocaleValueName(info.lcid), description);
            if (result != ERROR_SUCCESS)
                return FromWin32(result);
        }
        return S_OK;
    }

    STDMETHODIMP UnRegisterCategories(ULONG cCategories, const CATID* rgcatid) override {
        if (cCategories > 0 && rgcatid == nullptr)
            return E_POINTER;
        HRESULT outcome = S_OK;
        for (ULONG i = 0; i < cCategories; ++i) {
            LONG result = DeleteTree(std::string(kCategoriesKey) + "\\" + GuidToString(rgcatid[i]));
            if (result != ERROR_SUCCESS)
                outcome = FromWin32(result);
        }
        return outcome;
    }

    STDMETHODIMP RegisterClassImplCategories(REFCLSID rclsid, ULONG cCategories,
                                             const CATID* rgcatid) override {
        return RegisterClassCategories(rclsid, kImplementedKey, cCategories, rgcatid);
    }
    STDMETHODIMP UnRegisterClassImplCategories(REFCLSID rclsid, ULONG cCategories,
                                               const CATID* rgcatid) override {
        return UnregisterClassCategories(rclsid, kImplementedKey, cCategories, rgcatid);
    }
    STDMETHODIMP RegisterClassReqCategories(REFCLSID rclsid, ULONG cCategories,
                                            const CATID* rgcatid) override {
        return RegisterClassCategories(rclsid, kRequiredKey, cCategories, rgcatid);
    }
    STDMETHODIMP UnRegisterClassReqCategories(REFCLSID rclsid, ULONG cCategories,
                                              const CATID* rgcatid) override {
        return UnregisterClassCategories(rclsid, kRequiredKey, cCategories, rgcatid);
    }

    // ---- ICatInformation ----

    STDMETHODIMP EnumCategories(LCID lcid, IEnumCATEGORYINFO** ppenumCategoryInfo) override {
        if (ppenumCategoryInfo == nullptr)
            return E_POINTER;
        std::vector<CATEGORYINFO> items;
        for (REFCATID catid : SubkeyGuids(kCategoriesKey)) {
            CATEGORYINFO info{};
            info.catid = catid;
            info.lcid = lcid;
            std::vector<Description> texts =
                Descriptions(std::string(kCategoriesKey) + "\\" + GuidToString(catid));
            auto chosen = std::find_if(texts.begin(), texts.end(),
                                       [&](const Description& d) { return d.lcid == lcid; });
            if (chosen == texts.end() && !texts.empty())
                chosen = texts.begin();
            if (chosen != texts.end()) {
                info.lcid = chosen->lcid;
                std::size_t length = std::min(chosen->text.size(), sizeof info.szDescription - 1);
                std::memcpy(info.szDescription, chosen->text.data(), length);
            }
            items.push_back(info);
        }
        return MakeCategoryInfoEnumerator(std::move(items), ppenumCategoryInfo);
    }

    STDMETHODIMP GetCategoryDesc(REFCATID rcatid, LCID lcid, LPSTR* pszDesc) override {
        if (pszDesc == nullptr)
            return E_POINTER;
        *pszDesc = nullptr;
        const std::string key = std::string(kCategoriesKey) + "\\" + GuidToString(rcatid);
        if (!KeyExists(key))
            return CAT_E_CATIDNOEXIST;
        for (const Description& description : Descriptions(key)) {
            if (description.lcid != lcid)
                continue;
            auto* text = static_cast<char*>(CoTaskMemAlloc(description.text.size() + 1));
            if (text == nullptr)
                return E_OUTOFMEMORY;
            std::memcpy(text, description.text.c_str(), description.text.size() + 1);
            *pszDesc = text;
            return S_OK;
        }
        return CAT_E_NODESCRIPTION;
    }

    STDMETHODIMP EnumClassesOfCategories(ULONG cImplemented, const CATID* rgcatidImpl,
                                         ULONG cRequired, const CATID* rgcatidReq,
                                         IEnumCLSID** ppenumClsid) override {
        if (ppenumClsid == nullptr)
            return E_POINTER;
        *ppenumClsid = nullptr;
        if (!ValidLists(cImplemented, rgcatidImpl, cRequired, rgcatidReq))
            return E_POINTER;
        std::vector<CLSID> classes;
        if (cImplemented == 0 || cImplemented == static_cast<ULONG>(-1)) {
            for (REFCLSID clsid : SubkeyGuids("CLSID")) {
                if (IsClassOf(clsid, cImplemented, rgcatidImpl, cRequired, rgcatidReq))
                    classes.push_back(clsid);
            }
        } else {
            classes = ClassesImplementing(cImplemented, rgcatidImpl, cRequired, rgcatidReq);
        }
        return MakeGuidEnumerator(std::move(classes), ppenumClsid);
    }

    STDMETHODIMP IsClassOfCategories(REFCLSID rclsid, ULONG cImplemented, const CATID* rgcatidImpl,
                                     ULONG cRequired, const CATID* rgcatidReq) override {
        if (!ValidLists(cImplemented, rgcatidImpl, cRequired, rgcatidReq))
            return E_POINTER;
        return IsClassOf(rclsid, cImplemented, rgcatidImpl, cRequired, rgcatidReq) ? S_OK : S_FALSE;
    }

    STDMETHODIMP EnumImplCategoriesOfClass(REFCLSID rclsid, IEnumCATID** ppenumCatid) override {
        return MakeGuidEnumerator(SubkeyGuids(ClassKey(rclsid) + "\\" + kImplementedKey),
                                  ppenumCatid);
    }
    STDMETHODIMP EnumReqCategoriesOfClass(REFCLSID rclsid, IEnumCATID** ppenumCatid) override {
        return MakeGuidEnumerator(SubkeyGuids(ClassKey(rclsid) + "\\" + kRequiredKey), ppenumCatid);
    }

private:
    std::atomic<ULONG> references_{0};
};

// Static and shared by the whole process: its reference count does not govern its life.
class ManagerFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        auto* manager = new (std::nothrow) CategoriesManager;
        if (manager == nullptr)
            return E_OUTOFMEMORY;
        manager->AddRef();
        HRESULT result = manager->QueryInterface(riid, ppv);
        manager->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL /*lock*/) override { return S_OK; }
};

}  // namespace

IClassFactory* ManagerClassObject() {
    static ManagerFactory factory;
    return &factory;
}

}  // namespace ztr::catreg
