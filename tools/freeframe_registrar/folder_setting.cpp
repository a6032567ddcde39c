#include "folder_setting.h"

#include "platform/registry.h"

namespace ztr::freeframe_registrar {

namespace {

constexpr char kKey[] = "Software\\FreeFrame";
constexpr char kValue[] = "FreeFramePluginsPath";

}  // namespace

std::string StoredFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

bool RegisterFreeFrameFolder(const std::string& folder) {
    const std::string stored = StoredFolder(folder);
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LONG result =
        RegSetValueEx(key, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(stored.c_str()),
                      static_cast<DWORD>(stored.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool UnregisterFreeFrameFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return true;
    }
    RegCloseKey(key);
    return RegDeleteTree(HKEY_LOCAL_MACHINE, kKey) == ERROR_SUCCESS;
}

}  // namespace ztr::freeframe_registrar
