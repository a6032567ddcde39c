// Reading the class registrations under HKEY_CLASSES_ROOT.
#include <vector>

#include "com_internal.h"
#include "platform/registry.h"

namespace ztr::com {

std::optional<std::string> ReadClassesRootText(const std::string& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::string> text;
    std::vector<BYTE> data(260);
    for (;;) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        LONG result = RegQueryValueEx(key, nullptr, nullptr, &type, data.data(), &size);
        if (result == ERROR_MORE_DATA) {
            data.resize(size > data.size() ? size : data.size() * 2);
            continue;
        }
        if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            // The stored size counts the terminating zero when the writer included it.
            std::string value(reinterpret_cast<const char*>(data.data()), size);
            while (!value.empty() && value.back() == '\0')
                value.pop_back();
            text = std::move(value);
        }
        break;
    }
    RegCloseKey(key);
    return text;
}

bool ClassesRootKeyExists(const std::string& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

}  // namespace ztr::com
