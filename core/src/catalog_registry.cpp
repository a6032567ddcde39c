#include "catalog_registry.h"

#include <cstring>
#include <vector>

namespace ztr::catalog {

namespace {

// The value's type and bytes; false when it cannot be read.
bool ReadRaw(HKEY key, const char* name, DWORD* type, std::vector<BYTE>* data) {
    if (key == nullptr)
        return false;
    BYTE small[256];
    DWORD size = sizeof small;
    LONG result = RegQueryValueEx(key, name, nullptr, type, small, &size);
    if (result == ERROR_SUCCESS) {
        data->assign(small, small + size);
        return true;
    }
    if (result != ERROR_MORE_DATA)
        return false;
    data->resize(size);
    result = RegQueryValueEx(key, name, nullptr, type, data->data(), &size);
    if (result != ERROR_SUCCESS)
        return false;
    data->resize(size);
    return true;
}

std::string TextOf(const std::vector<BYTE>& data) {
    const char* text = reinterpret_cast<const char*>(data.data());
    return std::string(text, strnlen(text, data.size()));
}

}  // namespace

ReadKey::ReadKey(HKEY parent, const char* path) {
    if (RegOpenKeyEx(parent, path, 0, KEY_READ, &m_key) != ERROR_SUCCESS)
        m_key = nullptr;
}

ReadKey::~ReadKey() {
    if (m_key != nullptr)
        RegCloseKey(m_key);
}

bool ReadString(HKEY key, const char* name, std::string* out) {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (!ReadRaw(key, name, &type, &data) || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    *out = TextOf(data);
    return true;
}

bool ReadDword(HKEY key, const char* name, DWORD* out) {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (!ReadRaw(key, name, &type, &data) || type != REG_DWORD || data.size() != sizeof(DWORD))
        return false;
    std::memcpy(out, data.data(), sizeof(DWORD));
    return true;
}

}  // namespace ztr::catalog
