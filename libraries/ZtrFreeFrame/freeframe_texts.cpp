#include "freeframe_texts.h"

#include "platform/registry.h"
#include "zontara/sdk/gui/sdk_message_box.h"

namespace ztr::freeframe {

std::string ClassesText(const std::string& key, const char* valueName) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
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

void ShowNotice(const std::string& text) {
    ZtrSdkMessageBox(text.c_str());
}

}  // namespace ztr::freeframe
