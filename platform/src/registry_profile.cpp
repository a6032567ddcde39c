#include <cerrno>
#include <mutex>

#include "platform/profile.h"

namespace ztr {

namespace {

struct ProfileNames {
    std::mutex mutex;
    std::string company;
    std::string profile = program_invocation_short_name;
};

ProfileNames& Names() {
    static auto* names = new ProfileNames;
    return *names;
}

std::string SectionPath(const char* section) {
    return GetProfileKeyPath() + "\\" + (section ? section : "");
}

// Reads open a section without creating it, so that reading leaves no empty keys behind.
HKEY OpenSection(const char* section) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

// Reads one value of a section; false when it is missing or of another type.
bool ReadEntry(const char* section, const char* entry, DWORD wantedType, std::vector<BYTE>& data) {
    HKEY key = OpenSection(section);
    if (!key)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    bool ok = false;
    for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
        if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        data.resize(size);
        LONG r = RegQueryValueEx(key, entry, nullptr, &type, data.data(), &size);
        // Another writer may have made the value longer in between: ask again.
        if (r == ERROR_MORE_DATA)
            continue;
        if (r != ERROR_SUCCESS)
            break;
        data.resize(size);
        ok = true;
    }
    RegCloseKey(key);
    bool sameType = type == wantedType || (wantedType == REG_SZ && type == REG_EXPAND_SZ);
    return ok && sameType;
}

BOOL WriteEntry(const char* section, const char* entry, DWORD type, const BYTE* data, DWORD size) {
    HKEY key = GetSectionKey(section);
    if (!key)
        return FALSE;
    LONG r = RegSetValueEx(key, entry, 0, type, data, size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

}  // namespace

void SetRegistryKey(const char* company) {
    ProfileNames& names = Names();
    std::lock_guard lock(names.mutex);
    names.company = company ? company : "";
}

void SetProfileName(const char* profileName) {
    ProfileNames& names = Names();
    std::lock_guard lock(names.mutex);
    names.profile = profileName ? profileName : "";
}

std::string GetProfileKeyPath() {
    ProfileNames& names = Names();
    std::lock_guard lock(names.mutex);
    if (names.company.empty())
        return "Software\\" + names.profile;
    return "Software\\" + names.company + "\\" + names.profile;
}

HKEY GetAppRegistryKey() {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, GetProfileKeyPath().c_str(), 0, nullptr,
                       REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                       nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

HKEY GetSectionKey(const char* section) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, nullptr,
                       REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                       nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

UINT GetProfileInt(const char* section, const char* entry, int defaultValue) {
    std::vector<BYTE> data;
    if (!ReadEntry(section, entry, REG_DWORD, data) || data.size() != sizeof(DWORD))
        return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(data[0] | (data[1] << 8) | (data[2] << 16)) |
           (static_cast<UINT>(data[3]) << 24);
}

BOOL WriteProfileInt(const char* section, const char* entry, int value) {
    auto bits = static_cast<DWORD>(value);
    const BYTE data[4] = {static_cast<BYTE>(bits), static_cast<BYTE>(bits >> 8),
                          static_cast<BYTE>(bits >> 16), static_cast<BYTE>(bits >> 24)};
    return WriteEntry(section, entry, REG_DWORD, data, sizeof data);
}

std::string GetProfileString(const char* section, const char* entry, const char* defaultValue) {
    std::vector<BYTE> data;
    if (!ReadEntry(section, entry, REG_SZ, data))
        return defaultValue ? defaultValue : "";
    // Given out terminated; the text ends at the first zero.
    return std::string(reinterpret_cast<const char*>(data.data()));
}

BOOL WriteProfileString(const char* section, const char* entry, const char* value) {
    if (!entry) {
        HKEY app = GetAppRegistryKey();
        if (!app)
            return FALSE;
        LONG r = RegDeleteKey(app, section ? section : "");
        RegCloseKey(app);
        return r == ERROR_SUCCESS;
    }
    if (!value) {
        HKEY key = OpenSection(section);
        if (!key)
            return FALSE;
        LONG r = RegDeleteValue(key, entry);
        RegCloseKey(key);
        return r == ERROR_SUCCESS;
    }
    return WriteEntry(section, entry, REG_SZ, reinterpret_cast<const BYTE*>(value),
                      static_cast<DWORD>(std::char_traits<char>::length(value) + 1));
}

BOOL GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data) {
    data.clear();
    if (!ReadEntry(section, entry, REG_BINARY, data)) {
        data.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes) {
    return WriteEntry(section, entry, REG_BINARY, data, bytes);
}

}  // namespace ztr
