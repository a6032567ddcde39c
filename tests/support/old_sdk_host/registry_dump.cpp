#include "registry_dump.h"

#include <algorithm>

#include "platform/registry.h"

namespace oldsdktest {

namespace {

std::string ValueText(DWORD type, const std::vector<BYTE>& data, DWORD size) {
    if (type == REG_DWORD && size == 4) {
        DWORD number = 0;
        for (int i = 0; i < 4; ++i)
            number |= static_cast<DWORD>(data[i]) << (8 * i);
        // Appended to, not put after a literal: GCC 12 at -O3 takes a literal put before a
        // temporary string for an overlapping copy (a false -Wrestrict).
        std::string text = "#";
        text += std::to_string(number);
        return text;
    }
    std::string text(reinterpret_cast<const char*>(data.data()), size);
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

void Walk(HKEY key, const std::string& path, std::vector<std::string>* lines) {
    lines->push_back(path);
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameSize = sizeof name;
        std::vector<BYTE> data(4096);
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS) {
            break;
        }
        const std::string valueName = nameSize == 0 ? "@" : std::string(name, nameSize);
        lines->push_back(path + "|" + valueName + "=" + ValueText(type, data, dataSize));
    }
    for (DWORD i = 0;; ++i) {
        char name[256];
        if (RegEnumKey(key, i, name, sizeof name) != ERROR_SUCCESS)
            break;
        HKEY child = nullptr;
        if (RegOpenKeyEx(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
            Walk(child, path + "\\" + name, lines);
            RegCloseKey(child);
        }
    }
}

}  // namespace

std::vector<std::string> DumpTree(const std::string& key) {
    std::vector<std::string> lines;
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return lines;
    Walk(handle, ".", &lines);
    RegCloseKey(handle);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::optional<std::string> ReadValue(const std::string& key, const std::string& name) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<BYTE> data(4096);
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    const LONG result = RegQueryValueEx(handle, name.empty() ? nullptr : name.c_str(), nullptr,
                                        &type, data.data(), &size);
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    return ValueText(type, data, size);
}

bool KeyExists(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

}  // namespace oldsdktest
