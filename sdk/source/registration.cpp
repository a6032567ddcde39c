// The current SDK's registration of one component, its common tasks, and its removal.
#include "zontara/sdk/registration.h"

#include <string>
#include <vector>

#include "platform/registry.h"
#include "zontara/sdk/common_task_data.h"
#include "zontara/sdk/registry_data.h"
#include "zontara/sdk/registry_writers.h"
#include "zontara/sdk/server_state.h"

namespace {

bool IsNull(const GUID& id) {
    return id == GUID_NULL;
}

// The typed interfaces the library declares for the class.
std::vector<ZtrTypedInterface> TypedInterfacesOf(const CLSID& clsid) {
    std::vector<ZtrTypedInterface> typed;
    for (int i = 0; i < CRegistryData::GetCount(); ++i) {
        const CRegistryData* record = CRegistryData::GetAt(i);
        if (record != nullptr && record->m_pCLSID != nullptr && *record->m_pCLSID == clsid)
            typed.push_back({record->m_pIID, record->m_szName});
    }
    return typed;
}

DWORD CountSubkeys(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return 0;
    DWORD subkeys = 0;
    if (RegQueryInfoKey(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        subkeys = 0;
    }
    RegCloseKey(handle);
    return subkeys;
}

}  // namespace

HRESULT ZtrRegisterComponentKeys(HMODULE hModule, const CLSID* pCLSID, LPCSTR registryName,
                                 LPCSTR verIndProgID, LPCSTR progID, LPCSTR threadingModel,
                                 bool isDatatype, LPCSTR version, LPCSTR libraries,
                                 COLORREF linkColor) {
    char path[ZTR_MODULE_PATH_SIZE];
    if (pCLSID == nullptr || ZtrGetModulePath(hModule, path) == 0)
        return E_FAIL;
    const std::vector<ZtrTypedInterface> typed =
        isDatatype ? TypedInterfacesOf(*pCLSID) : std::vector<ZtrTypedInterface>{};
    ZtrComponentKeys keys{pCLSID,         registryName, verIndProgID, progID,
                          threadingModel, isDatatype,   version,      libraries};
    if (!IsNull(g_LibID))
        keys.pLibID = &g_LibID;
    if (isDatatype) {
        keys.pLinkColor = &linkColor;
        keys.pTypedInterfaces = typed.data();
        keys.nTypedInterfaces = static_cast<int>(typed.size());
    }
    if (FAILED(ZtrWriteComponentKeys(path, keys, true)))
        return E_FAIL;
    if (isDatatype)
        ZtrRegisterCommonTasks(pCLSID);
    // Without a component categories manager the categories stay unwritten; the class keys are
    // registered all the same.
    ZtrRegisterComponentCategories(pCLSID, isDatatype);
    return S_OK;
}

HRESULT ZtrRegisterCommonTasks(const CLSID* pDatatype) {
    const GUID& keyId =
        pDatatype == nullptr || IsNull(*pDatatype) ? ZTR_ANY_DATATYPE_TASKS_ID : *pDatatype;
    const std::string tasksKey = "CLSID\\" + ztr::GuidToString(keyId) + "\\CommonTasks";
    int written = 0;
    for (int i = 0; i < CCommonTaskData::GetCount(); ++i) {
        const CCommonTaskData* task = CCommonTaskData::GetAt(i);
        if (task == nullptr || !task->IsForDatatype(pDatatype))
            continue;
        if (written == 0)
            ZtrSetKeyAndValue(tasksKey.c_str(), nullptr, "");
        const std::string taskKey = tasksKey + "\\Task" + std::to_string(written);
        ZtrSetKeyAndValue(taskKey.c_str(), nullptr, "");
        ++written;
        if (task->m_szShortName == nullptr)
            continue;
        ZtrSetStringValue(taskKey.c_str(), "ShortName", task->m_szShortName);
        if (task->m_szLongName != nullptr)
            ZtrSetStringValue(taskKey.c_str(), "LongName", task->m_szLongName);
        if (task->m_szMacro != nullptr)
            ZtrSetStringValue(taskKey.c_str(), "Macro", task->m_szMacro);
        if (task->m_pBlockCLSID != nullptr)
            ZtrSetStringValue(taskKey.c_str(), "BlockCLSID",
                              ztr::GuidToString(*task->m_pBlockCLSID).c_str());
    }
    // Count is what the key holds: tasks of the same datatype registered by another library under
    // higher numbers stay counted.
    if (written > 0)
        ZtrSetDwordValue(tasksKey.c_str(), "Count", CountSubkeys(tasksKey));
    return S_OK;
}

HRESULT ZtrUnregisterComponentKeys(const CLSID* pCLSID, LPCSTR verIndProgID, LPCSTR progID) {
    if (pCLSID != nullptr)
        ZtrDeleteKeyTree(HKEY_CLASSES_ROOT, ("CLSID\\" + ztr::GuidToString(*pCLSID)).c_str());
    if (verIndProgID != nullptr)
        ZtrDeleteKeyTree(HKEY_CLASSES_ROOT, verIndProgID);
    if (progID != nullptr)
        ZtrDeleteKeyTree(HKEY_CLASSES_ROOT, progID);
    return S_OK;
}
