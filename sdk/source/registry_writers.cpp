#include "zontara/sdk/registry_writers.h"

#include <cstring>
#include <string>

namespace {

std::string KeyPath(LPCSTR key, LPCSTR subkey) {
    std::string path = key != nullptr ? key : "";
    if (subkey != nullptr) {
        path += '\\';
        path += subkey;
    }
    return path;
}

// Creates (or opens) the key and sets its default value when data is given.
BOOL CreateWithDefault(LPCSTR key, LPCSTR subkey, DWORD type, const BYTE* data, DWORD size) {
    HKEY handle = nullptr;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, KeyPath(key, subkey).c_str(), 0, nullptr,
                       REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &handle,
                       nullptr) != ERROR_SUCCESS) {
        return FALSE;
    }
    LONG result = ERROR_SUCCESS;
    if (data != nullptr)
        result = RegSetValueEx(handle, nullptr, 0, type, data, size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL SetNamedValue(LPCSTR key, LPCSTR name, DWORD type, const BYTE* data, DWORD size) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key, 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS)
        return FALSE;
    const LONG result = RegSetValueEx(handle, name, 0, type, data, size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? TRUE : FALSE;
}

const BYTE* TextBytes(LPCSTR text) {
    return reinterpret_cast<const BYTE*>(text);
}

DWORD TextSize(LPCSTR text) {
    return static_cast<DWORD>(std::strlen(text) + 1);
}

}  // namespace

BOOL ZtrSetKeyAndValue(LPCSTR key, LPCSTR subkey, LPCSTR text) {
    return CreateWithDefault(key, subkey, REG_SZ, TextBytes(text),
                             text != nullptr ? TextSize(text) : 0);
}

BOOL ZtrSetKeyAndDword(LPCSTR key, LPCSTR subkey, DWORD value) {
    return CreateWithDefault(key, subkey, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value);
}

BOOL ZtrSetStringValue(LPCSTR key, LPCSTR name, LPCSTR text) {
    if (text == nullptr)
        return FALSE;
    return SetNamedValue(key, name, REG_SZ, TextBytes(text), TextSize(text));
}

BOOL ZtrSetDwordValue(LPCSTR key, LPCSTR name, DWORD value) {
    return SetNamedValue(key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG ZtrDeleteKeyTree(HKEY parent, LPCSTR key) {
    HKEY handle = nullptr;
    LONG result = RegOpenKeyEx(parent, key, 0, KEY_ALL_ACCESS, &handle);
    if (result != ERROR_SUCCESS)
        return result;
    // Always the first subkey: each one deleted moves the next one to the front.
    char subkey[256 + 1];
    while (RegEnumKey(handle, 0, subkey, sizeof subkey) == ERROR_SUCCESS) {
        result = ZtrDeleteKeyTree(handle, subkey);
        if (result != ERROR_SUCCESS) {
            RegCloseKey(handle);
            return result;
        }
    }
    RegCloseKey(handle);
    return RegDeleteKey(parent, key);
}

BOOL ZtrClsidToString(const GUID* guid, char* buffer, int size) {
    if (guid == nullptr || buffer == nullptr || size < CLSID_STRING_SIZE)
        return FALSE;
    return StringFromGUID2(*guid, buffer, size) == CLSID_STRING_SIZE ? TRUE : FALSE;
}
