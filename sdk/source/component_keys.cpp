// The registry entries of one component as both SDK generations write them.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/catreg.h"
#include "platform/com.h"
#include "platform/module.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/registration.h"
#include "zontara/sdk/registry_writers.h"

namespace {

// Runs the writes in order. With stopAtFirstFailure the first write that fails ends the run and
// every later write is skipped; without it each write is tried.
class KeyWriter {
public:
    explicit KeyWriter(bool stopAtFirstFailure) : stop_(stopAtFirstFailure) {}

    void Default(const std::string& key, LPCSTR subkey, LPCSTR text) {
        Note(Ended() || ZtrSetKeyAndValue(key.c_str(), subkey, text));
    }
    void DwordDefault(const std::string& key, LPCSTR subkey, DWORD value) {
        Note(Ended() || ZtrSetKeyAndDword(key.c_str(), subkey, value));
    }
    void Named(const std::string& key, const std::string& name, LPCSTR text) {
        Note(Ended() || ZtrSetStringValue(key.c_str(), name.c_str(), text));
    }
    // A write whose own result is not tested.
    void Untested(const std::string& key, LPCSTR subkey, LPCSTR text) {
        if (!Ended())
            ZtrSetKeyAndValue(key.c_str(), subkey, text);
    }
    bool Ended() const { return failed_; }

private:
    void Note(bool written) {
        if (!written && stop_)
            failed_ = true;
    }

    bool stop_;
    bool failed_ = false;
};

}  // namespace

DWORD ZtrGetModulePath(HMODULE hModule, char* buffer) {
    buffer[0] = '\0';
    char loaded[PATH_MAX];
    DWORD length = GetModuleFileName(hModule, loaded, sizeof loaded);
    if (length == 0 || length >= sizeof loaded)
        return 0;
    // The loader keeps the name a library was opened by, which may be relative to the folder
    // current then; the registry needs the full path.
    char full[PATH_MAX];
    const char* path = loaded;
    if (loaded[0] != '/') {
        if (realpath(loaded, full) == nullptr)
            return 0;
        path = full;
    }
    length = static_cast<DWORD>(std::strlen(path));
    if (length >= ZTR_MODULE_PATH_SIZE)
        return 0;
    std::memcpy(buffer, path, length + 1);
    return length;
}

HRESULT ZtrWriteComponentKeys(LPCSTR modulePath, const ZtrComponentKeys& keys,
                              bool stopAtFirstFailure) {
    const std::string blockIid = ztr::GuidToString(IID_IZontaraBlock);
    const std::string datatypeIid = ztr::GuidToString(IID_IZontaraDatatype);
    const std::string classKey = "CLSID\\" + ztr::GuidToString(*keys.pCLSID);
    const std::string classId = ztr::GuidToString(*keys.pCLSID);
    const std::string interfaceKey = classKey + "\\Interface";

    KeyWriter w(stopAtFirstFailure);
    w.Default("Interface\\" + blockIid, nullptr, "IZontaraBlock");
    w.Default("Interface\\" + datatypeIid, nullptr, "IZontaraDataType");
    w.Default(classKey, nullptr, keys.registryName);
    if (keys.pLibID != nullptr)
        w.Default(classKey, "TypeLib", ztr::GuidToString(*keys.pLibID).c_str());
    if (std::strstr(modulePath, ".exe") == nullptr) {
        // The key's own result is not tested: a missing key fails the value that follows.
        w.Untested(classKey, "InprocServer32", modulePath);
        w.Named(classKey + "\\InprocServer32", "ThreadingModel", keys.threadingModel);
    } else {
        w.Default(classKey, "LocalServer32", modulePath);
    }
    w.Default(classKey, "ProgID", keys.progID);
    w.Default(classKey, "VersionIndependentProgID", keys.verIndProgID);
    w.Default(keys.verIndProgID, nullptr, keys.registryName);
    w.Default(keys.verIndProgID, "CLSID", classId.c_str());
    w.Default(keys.verIndProgID, "CurVer", keys.progID);
    w.Default(keys.progID, nullptr, keys.registryName);
    w.Default(keys.progID, "CLSID", classId.c_str());
    w.Default(classKey, "Version", keys.version);
    w.Default(classKey, "ZtrLibraries", keys.libraries);
    w.Default(classKey, "Interface", "IUnknown");
    if (!keys.isDatatype) {
        w.Named(interfaceKey, blockIid, "IZontaraBlock");
    } else {
        if (keys.pLinkColor != nullptr)
            w.DwordDefault(classKey, "linkColorRef", *keys.pLinkColor);
        w.Named(interfaceKey, datatypeIid, "IZontaraDatatype");
        // Typed interfaces: a failure here is not reported.
        for (int i = 0; !w.Ended() && i < keys.nTypedInterfaces; ++i) {
            const ZtrTypedInterface& typed = keys.pTypedInterfaces[i];
            if (typed.pIID != nullptr && typed.name != nullptr)
                ZtrSetStringValue(interfaceKey.c_str(), ztr::GuidToString(*typed.pIID).c_str(),
                                  typed.name);
        }
    }
    return w.Ended() ? E_FAIL : S_OK;
}

HRESULT ZtrRegisterComponentCategories(const CLSID* pCLSID, bool isDatatype) {
    ICatRegister* categories = nullptr;
    HRESULT result =
        CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                         IID_ICatRegister, reinterpret_cast<void**>(&categories));
    if (FAILED(result))
        return result;
    CATEGORYINFO info[2] = {};
    info[0].catid = CATID_ZontaraBlocks;
    info[0].lcid = ZTR_CATEGORY_LOCALE;
    std::strcpy(info[0].szDescription, ZTR_BLOCKS_CATEGORY_DESCRIPTION);
    info[1].catid = CATID_ZontaraDatatypes;
    info[1].lcid = ZTR_CATEGORY_LOCALE;
    std::strcpy(info[1].szDescription, ZTR_DATATYPES_CATEGORY_DESCRIPTION);
    result = categories->RegisterCategories(2, info);
    if (SUCCEEDED(result)) {
        const CATID& category = isDatatype ? CATID_ZontaraDatatypes : CATID_ZontaraBlocks;
        result = categories->RegisterClassImplCategories(*pCLSID, 1, &category);
    }
    categories->Release();
    return result;
}

HRESULT ZtrRegisterTypeLibrary(HMODULE hModule) {
    char path[ZTR_MODULE_PATH_SIZE];
    return ZtrGetModulePath(hModule, path) != 0 ? S_OK : E_FAIL;
}

HRESULT ZtrUnregisterTypeLibrary(const GUID* /*pLibID*/) {
    return S_OK;
}
