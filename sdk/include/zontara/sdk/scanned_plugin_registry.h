// The registry side of a library whose components are the plug-ins its registration finds on
// disk: the string values it reads back, and the removal of every component it registered, found
// again by the common prefix of their class ids.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/guid.h"
#include "platform/registry.h"
#include "zontara/sdk/registration.h"

namespace ztr::sdk {

// The value `valueName` (NULL: the default value) of root\key, read up to 1024 characters; empty
// when the key or value is missing or not a string.
inline std::string RegistryText(HKEY root, const std::string& key, const char* valueName) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return {};
    }
    char value[1025] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const LONG result =
        RegQueryValueEx(handle, valueName, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

// The keys of HKEY_CLASSES_ROOT\CLSID whose names start with `prefix`.
inline std::vector<std::string> ClassKeysWithPrefix(const std::string& prefix) {
    std::vector<std::string> keys;
    HKEY classes = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) {
        return keys;
    }
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof name;
        if (RegEnumKeyEx(classes, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        if (std::string_view(name, size).starts_with(prefix)) {
            keys.emplace_back(name, size);
        }
    }
    RegCloseKey(classes);
    return keys;
}

// Removes every component whose class id shares the text of `anyId` (one of the library's plug-in
// class ids) up to its last "-", and whose two ProgIDs are set; a key without them is not one the
// registration wrote.
inline void UnregisterScannedPlugins(const CLSID& anyId) {
    std::string prefix = GuidToString(anyId);
    prefix.erase(prefix.rfind('-') + 1);
    for (const std::string& key : ClassKeysWithPrefix(prefix)) {
        const std::string progID =
            RegistryText(HKEY_CLASSES_ROOT, "CLSID\\" + key + "\\ProgID", nullptr);
        const std::string verIndProgID = RegistryText(
            HKEY_CLASSES_ROOT, "CLSID\\" + key + "\\VersionIndependentProgID", nullptr);
        CLSID clsid{};
        if (progID.empty() || verIndProgID.empty() || !GuidFromString(key, &clsid)) {
            continue;
        }
        ZtrUnregisterComponentKeys(&clsid, verIndProgID.c_str(), progID.c_str());
    }
}

}  // namespace ztr::sdk
