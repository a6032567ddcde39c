#include "personalisation_registry.h"

#include "platform/profile.h"
#include "platform/registry.h"

namespace ztr::personalisation {

namespace {

// The section's key for the given access; NULL when it does not exist.
HKEY OpenSection(const std::string& section, REGSAM access) {
    HKEY key = nullptr;
    const std::string path = GetProfileKeyPath() + "\\" + section;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, access, &key) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

}  // namespace

int ReadInt(const std::string& section, const char* entry) {
    return static_cast<int>(GetProfileInt(section.c_str(), entry, 0));
}

void ReadNameAndHidden(const std::string& section, CPersonalInfo& info,
                       const std::string& strDefault) {
    if (ReadInt(section, kHasPersonalizedName) != 0) {
        info.SetPersonalizedName(
            GetProfileString(section.c_str(), kPersonalizedName, strDefault.c_str()));
    }
    info.SetHidden(ReadInt(section, kIsHidden) == 1);
}

void WriteNameAndHidden(const std::string& section, const CPersonalInfo& info) {
    WriteString(section, kPersonalizedName, info.GetPersonalizedName());
    WriteInt(section, kHasPersonalizedName, info.HasPersonalizedName() ? 1 : 0);
    WriteInt(section, kIsHidden, info.IsHidden() ? 1 : 0);
}

void WriteInt(const std::string& section, const char* entry, int value) {
    WriteProfileInt(section.c_str(), entry, value);
}

void WriteString(const std::string& section, const char* entry, const std::string& value) {
    WriteProfileString(section.c_str(), entry, value.c_str());
}

std::vector<std::string> SubsectionNames(const std::string& section) {
    std::vector<std::string> names;
    HKEY key = OpenSection(section, KEY_READ);
    if (key == nullptr) {
        return names;
    }
    char name[512];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof(name);
        const LONG result =
            RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_SUCCESS) {
            names.emplace_back(name, size);
        } else if (result != ERROR_MORE_DATA) {
            break;  // the end, or a hive that cannot be read
        }
    }
    RegCloseKey(key);
    return names;
}

void DeleteSection(const char* section) {
    HKEY app = GetAppRegistryKey();
    if (app == nullptr) {
        return;
    }
    RegDeleteTree(app, section);
    RegCloseKey(app);
}

void DeleteValue(const std::string& section, const char* entry) {
    HKEY key = OpenSection(section, KEY_SET_VALUE);
    if (key == nullptr) {
        return;
    }
    RegDeleteValue(key, entry);
    RegCloseKey(key);
}

}  // namespace ztr::personalisation
