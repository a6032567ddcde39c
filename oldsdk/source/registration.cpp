#include "zontara/oldsdk/registration.h"

#include <string>

#include "old_assert.h"
#include "platform/registry.h"
#include "zontara/oldsdk/component_table.h"
#include "zontara/oldsdk/library.h"
#include "zontara/sdk/registration.h"
#include "zontara/sdk/registry_writers.h"

HRESULT ZtrOldRegisterServer(HMODULE hModule, const CLSID* pCLSID, LPCSTR registryName,
                             LPCSTR verIndProgID, LPCSTR progID, LPCSTR threadingModel,
                             BOOL isDatatype, LPCSTR version, LPCSTR libraries) {
    char path[ZTR_MODULE_PATH_SIZE];
    const DWORD dwResult = ZtrGetModulePath(hModule, path);
    ZTR_OLD_ASSERT(dwResult != 0);
    if (dwResult == 0 || pCLSID == nullptr)
        return E_FAIL;

    const bool datatype = ZtrOldIsDatatype(isDatatype);
    ZtrComponentKeys keys{pCLSID,         registryName, verIndProgID, progID,
                          threadingModel, datatype,     version,      libraries};
    // This generation names its type library in every class key, and writes no link colour.
    keys.pLibID = &ZtrOldGetLibID();
    if (datatype)
        keys.pTypedInterfaces = ZtrOldGetTypedInterfaces(&keys.nTypedInterfaces);
    // Every write is tried and none is reported.
    ZtrWriteComponentKeys(path, keys, false);
    ZtrRegisterComponentCategories(pCLSID, datatype);
    return S_OK;
}

HRESULT ZtrOldUnregisterServer(const CLSID* pCLSID, LPCSTR verIndProgID, LPCSTR progID) {
    const std::string classKey = "CLSID\\" + ztr::GuidToString(*pCLSID);
    for (const char* key : {classKey.c_str(), verIndProgID, progID}) {
        if (key == nullptr)
            continue;
        // The ProgID key is already gone when it shares its name with the version-independent one.
        [[maybe_unused]] const LONG lResult = ZtrDeleteKeyTree(HKEY_CLASSES_ROOT, key);
        ZTR_OLD_ASSERT((lResult == ERROR_SUCCESS) || (lResult == ERROR_FILE_NOT_FOUND));
    }
    return S_OK;
}
