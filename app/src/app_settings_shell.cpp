// The profile key itself and the shell's entry that names the running program.
#include <string>

#include "platform/profile.h"
#include "platform/registry.h"
#include "zontara/app/app_settings.h"
#include "zontara/app/settings_keys.h"

namespace {

// The shell reads the name into a buffer of 257 characters.
constexpr std::size_t kMaxDdeApplicationName = 256;

}  // namespace

void CAppSettings::InitProfileKey() {
    ztr::SetRegistryKey(kCompanyName);
    ztr::SetProfileName(kProfileName);
}

void CAppSettings::ClearAllSettings() {
    RegDeleteTree(HKEY_CURRENT_USER, ztr::GetProfileKeyPath().c_str());
}

void CAppSettings::WriteDdeApplicationName(const std::string& strProgramName) {
    const std::string strName = strProgramName.substr(0, kMaxDdeApplicationName);
    RegSetValue(HKEY_CLASSES_ROOT, kDdeApplicationKey, REG_SZ, strName.c_str(),
                static_cast<DWORD>(strName.size() + 1));
}
