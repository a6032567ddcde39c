// The profile key itself and the shell's entry that names the running program.
#include <string>

#include "platform/profile.h"
#include "platform/registry.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/settings_keys.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

// The shell reads the name into a buffer of 257 characters.
constexpr std::size_t kMaxDdeApplicationName = 256;

}  // namespace

void CAppSettings::WriteClassesRootText(const std::string& strKey, const std::string& strText) {
    std::string held(strText.size() + 1, '\0');
    LONG nSize = static_cast<LONG>(held.size());
    const bool bHeld =
        RegQueryValue(HKEY_CLASSES_ROOT, strKey.c_str(), held.data(), &nSize) == ERROR_SUCCESS &&
        nSize == static_cast<LONG>(held.size()) && held.compare(0, strText.size(), strText) == 0 &&
        held.back() == '\0';
    if (!bHeld) {
        RegSetValue(HKEY_CLASSES_ROOT, strKey.c_str(), REG_SZ, strText.c_str(),
                    static_cast<DWORD>(strText.size() + 1));
    }
}

void CAppSettings::InitProfileKey() {
    ztr::SetRegistryKey(kCompanyName);
    ztr::SetProfileName(kProfileName);
}

void CAppSettings::ClearAllSettings() {
    RegDeleteTree(HKEY_CURRENT_USER, ztr::GetProfileKeyPath().c_str());
}

void CAppSettings::WriteDdeApplicationName(const std::string& strProgramName) {
    WriteClassesRootText(kDdeApplicationKey, strProgramName.substr(0, kMaxDdeApplicationName));
}
