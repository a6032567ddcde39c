#include "device_record.h"

#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace ztr::sound {

void WriteDeviceRecord(BYTE* data, const CLSID& clsid, const std::string& name) {
    ztr::le::StoreGuid(data, clsid);
    ztr::le::StoreU32(data + 16, static_cast<DWORD>(name.size()));
    std::memcpy(data + kDeviceRecordHeader, name.data(), name.size());
}

HRESULT GetDeviceRecordSize(DWORD* size, const std::string& name) {
    if (size == nullptr) {
        return E_POINTER;
    }
    *size = DeviceRecordSize(name);
    return S_OK;
}

HRESULT SaveDeviceRecord(void* data, const CLSID& clsid, const std::string& name) {
    if (data == nullptr) {
        return E_POINTER;
    }
    WriteDeviceRecord(static_cast<BYTE*>(data), clsid, name);
    return S_OK;
}

DeviceRecord ReadDeviceRecord(DWORD size, const void* data, const CLSID& own, std::string* name) {
    const auto* p = static_cast<const BYTE*>(data);
    if (size < kDeviceRecordHeader || p == nullptr) {
        return DeviceRecord::TooShort;
    }
    const DWORD length = ztr::le::LoadU32(p + 16);
    if (length == 0 || size != kDeviceRecordHeader + length) {
        return DeviceRecord::NoName;
    }
    if (!(ztr::le::LoadGuid(p) == own)) {
        return DeviceRecord::WrongClass;
    }
    name->assign(reinterpret_cast<const char*>(p + kDeviceRecordHeader), length);
    return DeviceRecord::Named;
}

int FindDeviceByName(int current, const std::string& stored, int count,
                     const std::function<std::string(int)>& nameOf) {
    if (current >= 0 && current < count && nameOf(current).rfind(stored, 0) == 0) {
        return current;
    }
    for (int d = 0; d < count; ++d) {
        if (nameOf(d).rfind(stored, 0) == 0) {
            return d;
        }
    }
    return current;
}

void WarnDeviceMoved(CZtrBlock& block, const char* owner, int old, int found, int count,
                     const std::function<std::string(int)>& nameOf) {
    const std::string oldName = old >= 0 && old < count ? nameOf(old) : "(null)";
    block.PrintWarning(
        "%s::LoadPrivateData -- Device reallocation occurred. Old device name and index "
        "mismatched. Found another device with matching name\n",
        owner);
    block.PrintWarning("\t\t\t\t\t\t\t\t     Old device index was %d (%s)\n", old, oldName.c_str());
    block.PrintWarning("\t\t\t\t\t\t\t\t     New device index was %d (%s)\n", found,
                       nameOf(found).c_str());
}

HRESULT LoadDeviceRecord(CZtrBlock& block, const char* owner, DWORD size, const void* data,
                         const CLSID& own, int& device, int deviceID, int count,
                         const std::function<std::string(int)>& nameOf) {
    std::string stored;
    const DeviceRecord kind = ReadDeviceRecord(size, data, own, &stored);
    if (kind == DeviceRecord::TooShort) {
        block.PrintError("%s::LoadPrivateData -- dwSize == %u: should be at least %u\n", owner,
                         static_cast<unsigned>(size), static_cast<unsigned>(kDeviceRecordHeader));
        return E_FAIL;
    }
    if (kind == DeviceRecord::WrongClass) {
        block.PrintError("%s::LoadPrivateData -- clsid is wrong: corrupted private data?\n", owner);
        return E_FAIL;
    }
    const int old = device;
    const HRESULT hr =
        LoadDeviceRecordQuietly(block, size, data, own, device, deviceID, count, nameOf);
    if (device != old) {
        WarnDeviceMoved(block, owner, old, device, count, nameOf);
    }
    return hr;
}

HRESULT LoadDeviceRecordQuietly(CZtrBlock& block, DWORD size, const void* data, const CLSID& own,
                                int& device, int deviceID, int count,
                                const std::function<std::string(int)>& nameOf) {
    std::string stored;
    switch (ReadDeviceRecord(size, data, own, &stored)) {
        case DeviceRecord::TooShort:
        case DeviceRecord::WrongClass:
            return E_FAIL;
        case DeviceRecord::NoName:
            return S_OK;
        case DeviceRecord::Named:
            break;
    }
    const int found = FindDeviceByName(device, stored, count, nameOf);
    if (found != device) {
        device = found;
        if (block.IsConnectedToManager()) {
            block.NotifyParamChange(deviceID);
        }
    }
    return S_OK;
}

}  // namespace ztr::sound
