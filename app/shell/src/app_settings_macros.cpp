// The two macro folders, and the machine-wide key that holds the global one.
#include <QStandardPaths>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/registry.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/settings_keys.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/manager.h"

ZTR_SOURCE_VERSION()

namespace {

std::string MachineSubkey(const char* subkey) {
    return std::string(kMachineKeyPath) + "\\" + subkey;
}

// The default value of a subkey of the machine-wide key. False when the subkey is missing; an
// empty value when the subkey has no text as its default value.
bool ReadMachineValue(const char* subkey, std::string& value) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, MachineSubkey(subkey).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    value.clear();
    DWORD type = 0;
    DWORD size = 0;
    std::vector<BYTE> data;
    // A writer may lengthen the value between the two queries: ask again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
            break;
        }
        data.resize(size);
        const LONG result = RegQueryValueEx(key, nullptr, nullptr, &type, data.data(), &size);
        if (result == ERROR_MORE_DATA) {
            continue;
        }
        if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            data.resize(size);
            data.push_back(0);
            value = reinterpret_cast<const char*>(data.data());
        }
        break;
    }
    RegCloseKey(key);
    return true;
}

void AppendSeparator(std::string& folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
}

}  // namespace

void CAppSettings::GetMacroFolder(CManager& manager) const {
    std::string strFolder = m_strProgramFolder + kMacrosFolderName;
    std::string strValue;
    // A subkey without a folder in it keeps the program's own: an empty folder would send the
    // catalog looking for macros wherever the program happens to run.
    if (ReadMachineValue(kMachineMacroFolder, strValue)) {
        if (!strValue.empty()) {
            strFolder = strValue;
        }
    } else if (ReadMachineValue(kMachineBaseFolder, strValue) && !strValue.empty()) {
        AppendSeparator(strValue);
        strFolder = strValue + kMacrosFolderName;
    }
    manager.SetGlobalMacroFolder(std::move(strFolder));
}

void CAppSettings::SetMacroFolder(const CManager& manager) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, MachineSubkey(kMachineMacroFolder).c_str(), 0, nullptr,
                       REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                       nullptr) != ERROR_SUCCESS) {
        return;
    }
    const std::string strFolder = manager.GetGlobalMacroFolder();
    RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(strFolder.c_str()),
                  static_cast<DWORD>(strFolder.size() + 1));
    RegCloseKey(key);
}

std::string CAppSettings::GetUserMacroFolder() const {
    // The user's documents folder stands where Windows keeps the shell's personal folder.
    std::string strDocuments =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (strDocuments.empty()) {
        return m_strProgramFolder + kMacrosFolderName;
    }
    AppendSeparator(strDocuments);
    return strDocuments + kUserMacrosFolderName;
}

BOOL CAppSettings::CanWriteMachineKey() {
    HKEY key = nullptr;
    const std::string strTrialKey = MachineSubkey(kMachineTrialKey);
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, strTrialKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return FALSE;
    }
    RegCloseKey(key);
    RegDeleteKey(HKEY_LOCAL_MACHINE, strTrialKey.c_str());
    return TRUE;
}

std::string CAppSettings::ReadDocsFolder() {
    std::string strFolder;
    return ReadMachineValue(kMachineDocs, strFolder) ? strFolder : std::string();
}

void CAppSettings::ReadMacroFolders(CManager& manager) const {
    GetMacroFolder(manager);
    const std::string strDefault = GetUserMacroFolder();
    std::string strFolder =
        ztr::GetProfileString(kSectionManager, kEntryMacroFolder, strDefault.c_str());
    if (strFolder == strDefault) {
        // A folder the user picked is left as it is; only the default one is made on demand.
        std::error_code error;
        std::filesystem::create_directories(strFolder, error);
    }
    manager.SetUserMacroFolder(std::move(strFolder));
}
