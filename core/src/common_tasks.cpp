// Common tasks: the task records, and the catalog's loading of the registered and the user's lists
// and its saving of the user's.
#include "zontara/core/common_tasks.h"

#include <cstdio>

#include "catalog_registry.h"
#include "platform/profile.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/library_tree.h"

using ztr::catalog::ReadDword;
using ztr::catalog::ReadKey;
using ztr::catalog::ReadString;

namespace {

// The key id under which the datatype libraries register the tasks of "Any".
// {9445EC02-A4F8-41FD-AEAB-BF541C6C5CD2}
constexpr CLSID kAnyTasksKeyId = {
    0x9445EC02, 0xA4F8, 0x41FD, {0xAE, 0xAB, 0xBF, 0x54, 0x1C, 0x6C, 0x5C, 0xD2}};

std::string UserListSection(REFCLSID clsid) {
    return CLibraryTree::DatatypeSection(clsid) + "\\CommonTasks";
}

std::string TaskSection(const std::string& listSection, int i) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "\\Task%i", i);
    return listSection + suffix;
}

}  // namespace

CCommonTask::CCommonTask(CDatatypeType* pOwner, std::string strShortName, std::string strLongName,
                         std::string strMacroPath)
    : m_pOwner(pOwner),
      m_strShortName(std::move(strShortName)),
      m_strLongName(std::move(strLongName)),
      m_strMacroPath(std::move(strMacroPath)),
      m_clsidBlock(CLSID_NULL),
      m_bIsBlock(0) {}

CCommonTask::CCommonTask(CDatatypeType* pOwner, std::string strShortName, std::string strLongName,
                         REFCLSID clsidBlock)
    : m_pOwner(pOwner),
      m_strShortName(std::move(strShortName)),
      m_strLongName(std::move(strLongName)),
      m_clsidBlock(clsidBlock),
      m_bIsBlock(1) {}

BOOL CLibraryTree::LoadUserCommonTasks(CDatatypeType* pDatatype) {
    const std::string section = UserListSection(pDatatype->GetCLSID());
    const int count = static_cast<int>(ztr::GetProfileInt(section.c_str(), "Count", -1));
    if (count == -1)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const std::string task = TaskSection(section, i);
        std::string shortName = ztr::GetProfileString(task.c_str(), "ShortName", "");
        std::string longName = ztr::GetProfileString(task.c_str(), "LongName", "");
        const std::string block = ztr::GetProfileString(task.c_str(), "BlockCLSID", "");
        CLSID clsid;
        if (ztr::GuidFromString(block, &clsid)) {
            pDatatype->AddCommonTask(
                new CCommonTask(pDatatype, std::move(shortName), std::move(longName), clsid), TRUE);
        } else {
            std::string macro = ztr::GetProfileString(task.c_str(), "Macro", "");
            pDatatype->AddCommonTask(new CCommonTask(pDatatype, std::move(shortName),
                                                     std::move(longName), std::move(macro)),
                                     TRUE);
        }
    }
    // The list is the user's even when it is empty, so that a list the user emptied stays empty
    // after the next save instead of falling back to the registered tasks.
    pDatatype->SetTasksModified(TRUE);
    return TRUE;
}

void CLibraryTree::LoadDefaultCommonTasks(CDatatypeType* pDatatype) {
    const CLSID& keyId =
        IsEqualCLSID(pDatatype->GetCLSID(), CLSID_NULL) ? kAnyTasksKeyId : pDatatype->GetCLSID();
    const std::string listKey = "CLSID\\" + ztr::GuidToString(keyId) + "\\CommonTasks";
    const ReadKey list(HKEY_CLASSES_ROOT, listKey.c_str());
    DWORD count = 0;
    if (!ReadDword(list.get(), "Count", &count))
        return;
    for (DWORD i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Task%u", static_cast<unsigned>(i));
        const ReadKey task(list.get(), name);
        std::string shortName;
        std::string longName;
        if (!ReadString(task.get(), "ShortName", &shortName) ||
            !ReadString(task.get(), "LongName", &longName)) {
            continue;
        }
        std::string text;
        if (ReadString(task.get(), "BlockCLSID", &text)) {
            CLSID clsid;
            if (!ztr::GuidFromString(text, &clsid))
                continue;
            pDatatype->AddCommonTask(
                new CCommonTask(pDatatype, std::move(shortName), std::move(longName), clsid),
                FALSE);
        } else if (ReadString(task.get(), "Macro", &text)) {
            pDatatype->AddCommonTask(new CCommonTask(pDatatype, std::move(shortName),
                                                     std::move(longName), std::move(text)),
                                     FALSE);
        }
    }
}

void CLibraryTree::SaveCommonTasks(CDatatypeType* pDatatype) {
    const std::string section = UserListSection(pDatatype->GetCLSID());
    if (HKEY profile = ztr::GetAppRegistryKey()) {
        RegDeleteTree(profile, section.c_str());
        RegCloseKey(profile);
    }
    if (!pDatatype->AreTasksModified())
        return;
    const std::vector<CCommonTask*>& tasks = pDatatype->GetCommonTasks();
    ztr::WriteProfileInt(section.c_str(), "Count", static_cast<int>(tasks.size()));
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const CCommonTask& task = *tasks[i];
        const std::string taskSection = TaskSection(section, static_cast<int>(i));
        ztr::WriteProfileString(taskSection.c_str(), "ShortName", task.GetShortName().c_str());
        ztr::WriteProfileString(taskSection.c_str(), "LongName", task.GetLongName().c_str());
        if (task.IsBlockTask()) {
            ztr::WriteProfileString(taskSection.c_str(), "BlockCLSID",
                                    ztr::GuidToString(task.GetBlockCLSID()).c_str());
        } else {
            ztr::WriteProfileString(taskSection.c_str(), "Macro", task.GetMacroPath().c_str());
        }
    }
}
