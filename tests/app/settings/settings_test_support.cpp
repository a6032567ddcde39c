#include "settings_test_support.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/profile.h"
#include "platform/registry.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/settings_keys.h"

namespace {

std::string MachineSubkey(const char* subkey) {
    return std::string(kMachineKeyPath) + "\\" + subkey;
}

}  // namespace

void SettingsTest::SetUp() {
    char pattern[] = "/tmp/ztr-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    m_programFolder = m_root + "/bin/";
    std::filesystem::create_directories(m_programFolder);
    // The user's folders follow HOME when no user-dirs file names them.
    setenv("HOME", (m_root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    m_documents = m_root + "/home/Documents";

    CAppSettings::InitProfileKey();
    CAppSettings::ClearAllSettings();
    RegDeleteTree(HKEY_LOCAL_MACHINE, kMachineKeyPath);
}

void SettingsTest::TearDown() {
    CAppSettings::ClearAllSettings();
    RegDeleteTree(HKEY_LOCAL_MACHINE, kMachineKeyPath);
    std::error_code error;
    std::filesystem::remove_all(m_root, error);
}

void SettingsTest::ReadAll(CAppSettings& settings, CManager& manager) const {
    settings.ReadTrayIconVisible();
    settings.ReadCustomColors();
    settings.ReadInterfaceSettings();
    settings.ReadMacroFolders(manager);
    settings.ReadManagerSettings(manager);
    settings.ReadPriorityClass();
    settings.ReadPatchDesignerSettings();
    settings.ReadProfilingSettings(TRUE);
    settings.ReadDocumentSettings();
}

UINT StoredInt(const char* section, const char* entry, UINT missing) {
    return ztr::GetProfileInt(section, entry, static_cast<int>(missing));
}

std::string StoredString(const char* section, const char* entry, const char* missing) {
    return ztr::GetProfileString(section, entry, missing);
}

std::string StoredMachineValue(const char* subkey) {
    char buffer[1024] = {};
    LONG size = sizeof buffer;
    if (RegQueryValue(HKEY_LOCAL_MACHINE, MachineSubkey(subkey).c_str(), buffer, &size) !=
        ERROR_SUCCESS) {
        return "<missing>";
    }
    return buffer;
}

void StoreMachineValue(const char* subkey, const std::string& value) {
    ASSERT_EQ(RegSetValue(HKEY_LOCAL_MACHINE, MachineSubkey(subkey).c_str(), REG_SZ, value.c_str(),
                          static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
}

bool MachineSubkeyExists(const char* subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, MachineSubkey(subkey).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}
