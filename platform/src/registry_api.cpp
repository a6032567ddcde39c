// The Win32 registry functions: argument checks and buffer rules over the key operations.
#include <cstring>
#include <string_view>

#include "platform/registry.h"
#include "registry_handles.h"
#include "registry_key.h"

using ztr::reg::LookUpKey;
using ztr::reg::OpenKey;

namespace {

constexpr std::size_t kMaxValueNameLength = 16383;

std::string_view Text(LPCSTR text) {
    return text ? std::string_view(text) : std::string_view();
}

FILETIME ToFileTime(std::int64_t ticks) {
    auto value = static_cast<std::uint64_t>(ticks);
    return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// Copies a name with its terminator into a buffer of `*size` characters; on success *size is the
// length without the terminator.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD size) {
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// The buffer rules of a value read: a size query with no buffer, ERROR_MORE_DATA with the size
// needed, strings given out terminated.
LONG GiveValue(DWORD type, const BYTE* data, DWORD size, LPDWORD typeOut, LPBYTE buffer,
               LPDWORD bufferSize) {
    DWORD needed = ztr::reg::PresentedSize(type, data, size);
    if (typeOut)
        *typeOut = type;
    if (buffer) {
        if (*bufferSize < needed) {
            *bufferSize = needed;
            return ERROR_MORE_DATA;
        }
        ztr::reg::CopyPresented(type, data, size, buffer);
    }
    if (bufferSize)
        *bufferSize = needed;
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result,
                    LPDWORD disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto from = LookUpKey(key, error);
    if (!from)
        return error;
    std::shared_ptr<OpenKey> opened;
    bool created = false;
    if (LONG r = ztr::reg::CreateSubkey(*from, Text(subKey), opened, created))
        return r;
    *result = ztr::reg::AddHandle(std::move(opened));
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          result, nullptr);
}

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto from = LookUpKey(key, error);
    if (!from)
        return error;
    std::shared_ptr<OpenKey> opened;
    if (LONG r = ztr::reg::OpenSubkey(*from, Text(subKey), opened))
        return r;
    *result = ztr::reg::AddHandle(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCloseKey(HKEY key) {
    if (ztr::reg::IsPredefinedKey(key))
        return ERROR_SUCCESS;
    return ztr::reg::RemoveHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                   DWORD dataSize) {
    if (!data && dataSize != 0)
        return ERROR_INVALID_PARAMETER;
    std::string_view name = Text(valueName);
    if (name.size() > kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = LookUpKey(key, error);
    if (!opened)
        return error;
    return ztr::reg::SetValue(*opened, name, type, data, dataSize);
}

LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
    // As on Windows, the size argument is ignored: the text and its terminator are stored.
    if (type != REG_SZ || !data)
        return ERROR_INVALID_PARAMETER;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto from = LookUpKey(key, error);
    if (!from)
        return error;
    std::shared_ptr<OpenKey> target;
    bool created = false;
    if (LONG r = ztr::reg::CreateSubkey(*from, Text(subKey), target, created))
        return r;
    return ztr::reg::SetValue(*target, {}, REG_SZ, reinterpret_cast<const BYTE*>(data),
                              static_cast<DWORD>(std::strlen(data) + 1));
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                     LPDWORD dataSize) {
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = LookUpKey(key, error);
    if (!opened)
        return error;
    ztr::reg::ValueView value;
    if (LONG r = ztr::reg::QueryValue(*opened, Text(valueName), value))
        return r;
    return GiveValue(value.type, value.data, value.size, type, data, dataSize);
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, LONG* dataSize) {
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto from = LookUpKey(key, error);
    if (!from)
        return error;
    std::shared_ptr<OpenKey> target = from;
    if (!Text(subKey).empty()) {
        if (LONG r = ztr::reg::OpenSubkey(*from, Text(subKey), target))
            return r;
    }
    ztr::reg::ValueView value;
    LONG r = ztr::reg::QueryValue(*target, {}, value);
    if (r == ERROR_FILE_NOT_FOUND)
        value = {REG_SZ, nullptr, 0};  // a key without a default value reads as empty text
    else if (r != ERROR_SUCCESS)
        return r;
    DWORD size = dataSize ? static_cast<DWORD>(*dataSize) : 0;
    r = GiveValue(value.type, value.data, value.size, nullptr, reinterpret_cast<LPBYTE>(data),
                  dataSize ? &size : nullptr);
    if (dataSize)
        *dataSize = static_cast<LONG>(size);
    return r;
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR className,
                  LPDWORD classSize, FILETIME* lastWriteTime) {
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = LookUpKey(key, error);
    if (!opened)
        return error;
    ztr::reg::KeyEntry entry;
    if (LONG r = ztr::reg::EnumSubkey(*opened, index, entry))
        return r;
    if (LONG r = CopyName(entry.name, name, nameSize))
        return r;
    if (className && classSize && *classSize > 0)
        className[0] = '\0';
    if (classSize)
        *classSize = 0;
    if (lastWriteTime)
        *lastWriteTime = ToFileTime(entry.modified);
    return ERROR_SUCCESS;
}

LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
    return RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD,
                  LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (!valueName || !valueNameSize || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = LookUpKey(key, error);
    if (!opened)
        return error;
    ztr::reg::ValueEntry entry;
    if (LONG r = ztr::reg::EnumValue(*opened, index, entry))
        return r;
    if (LONG r = CopyName(entry.name, valueName, valueNameSize))
        return r;
    return GiveValue(entry.type, entry.data.data(), static_cast<DWORD>(entry.data.size()), type,
                     data, dataSize);
}

LONG RegQueryInfoKey(HKEY key, LPSTR className, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                     LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values,
                     LPDWORD maxValueNameLen, LPDWORD maxValueLen, LPDWORD securityDescriptor,
                     FILETIME* lastWriteTime) {
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = LookUpKey(key, error);
    if (!opened)
        return error;
    ztr::reg::KeyInfo info;
    if (LONG r = ztr::reg::QueryInfo(*opened, info))
        return r;
    if (className && classSize && *classSize > 0)
        className[0] = '\0';
    if (classSize)
        *classSize = 0;
    if (subKeys)
        *subKeys = info.subKeys;
    if (maxSubKeyLen)
        *maxSubKeyLen = info.maxSubKeyLen;
    if (maxClassLen)
        *maxClassLen = 0;
    if (values)
        *values = info.values;
    if (maxValueNameLen)
        *maxValueNameLen = info.maxValueNameLen;
    if (maxValueLen)
        *maxValueLen = info.maxValueLen;
    if (securityDescriptor)
        *securityDescriptor = 0;
    if (lastWriteTime)
        *lastWriteTime = ToFileTime(info.modified);
    return ERROR_SUCCESS;
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = LookUpKey(key, error);
    if (!opened)
        return error;
    return ztr::reg::DeleteSubkey(*opened, subKey);
}

LONG RegDeleteValue(HKEY key, LPCSTR valueName) {
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = LookUpKey(key, error);
    if (!opened)
        return error;
    return ztr::reg::DeleteValue(*opened, Text(valueName));
}

LONG RegDeleteTree(HKEY key, LPCSTR subKey) {
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = LookUpKey(key, error);
    if (!opened)
        return error;
    std::string_view path = Text(subKey);
    return ztr::reg::DeleteTree(*opened, subKey ? &path : nullptr);
}

LONG RegFlushKey(HKEY key) {
    ztr::reg::HiveLease lease;
    LONG error = ERROR_SUCCESS;
    auto opened = LookUpKey(key, error);
    if (!opened)
        return error;
    return ztr::reg::Flush(*opened);
}
