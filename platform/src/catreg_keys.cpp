// The registry steps of the component categories manager, all under HKEY_CLASSES_ROOT.
#include <cstdio>
#include <cstdlib>

#include "catreg_internal.h"

namespace ztr::catreg {

namespace {

class OpenKey {
public:
    OpenKey(const std::string& path, REGSAM access) {
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, access, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~OpenKey() {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof name;
        LONG result = RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA)
            continue;  // longer than any GUID or locale name: not ours
        if (result != ERROR_SUCCESS)
            break;
        names.emplace_back(name, size);
    }
    return names;
}

bool ParseLocaleName(const std::string& name, LCID* lcid) {
    if (name.empty() || name.size() > 8)
        return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(name.c_str(), &end, 16);
    if (*end != '\0' || name[0] == '-' || name[0] == '+' || name[0] == ' ')
        return false;
    *lcid = static_cast<LCID>(value);
    return true;
}

}  // namespace

std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + GuidToString(clsid);
}

std::string LocaleValueName(LCID lcid) {
    char name[16];
    std::snprintf(name, sizeof name, "%X", static_cast<unsigned>(lcid));
    return name;
}

LONG CreateKey(const std::string& path) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS)
        RegCloseKey(key);
    return result;
}

LONG SetTextValue(const std::string& keyPath, const std::string& name, const std::string& text) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyEx(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    result =
        RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                      static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return result;
}

LONG DeleteTree(const std::string& path) {
    LONG result = RegDeleteTree(HKEY_CLASSES_ROOT, path.c_str());
    return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

void DeleteKeyIfEmpty(const std::string& path) {
    DWORD subKeys = 0;
    DWORD values = 0;
    {
        OpenKey key(path, KEY_READ);
        if (key.get() == nullptr)
            return;
        if (RegQueryInfoKey(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                            &values, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return;
    }
    if (subKeys == 0 && values == 0)
        RegDeleteKey(HKEY_CLASSES_ROOT, path.c_str());
}

bool KeyExists(const std::string& path) {
    return OpenKey(path, KEY_QUERY_VALUE).get() != nullptr;
}

std::vector<GUID> SubkeyGuids(const std::string& path) {
    std::vector<GUID> guids;
    OpenKey key(path, KEY_READ);
    if (key.get() == nullptr)
        return guids;
    for (const std::string& name : SubkeyNames(key.get())) {
        GUID guid;
        if (GuidFromString(name, &guid))
            guids.push_back(guid);
    }
    return guids;
}

std::vector<Description> Descriptions(const std::string& keyPath) {
    std::vector<Description> descriptions;
    OpenKey key(keyPath, KEY_READ);
    if (key.get() == nullptr)
        return descriptions;
    char name[256];
    std::vector<BYTE> data(256);
    for (DWORD index = 0;;) {
        DWORD nameSize = sizeof name;
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        LONG result =
            RegEnumValue(key.get(), index, name, &nameSize, nullptr, &type, data.data(), &dataSize);
        if (result == ERROR_MORE_DATA && dataSize > data.size()) {
            data.resize(dataSize);
            continue;  // the same index again with room for the text
        }
        ++index;
        if (result == ERROR_MORE_DATA)
            continue;  // a name too long for a locale id
        if (result != ERROR_SUCCESS)
            break;
        LCID lcid = 0;
        if (type != REG_SZ || !ParseLocaleName(std::string(name, nameSize), &lcid))
            continue;
        std::string text(reinterpret_cast<const char*>(data.data()), dataSize);
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        descriptions.push_back({lcid, std::move(text)});
    }
    return descriptions;
}

}  // namespace ztr::catreg
