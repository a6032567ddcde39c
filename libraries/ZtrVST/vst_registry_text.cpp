#include "vst_registry_text.h"

namespace ztr::vst {

std::string RegistryText(HKEY root, const std::string& key, const char* valueName) {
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

}  // namespace ztr::vst
