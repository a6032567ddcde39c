#include "device_choice.h"

#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace ztr::midi {

namespace {

bool BeginsWith(const std::string& name, const std::string& prefix) {
    return name.compare(0, prefix.size(), prefix) == 0 && name.size() >= prefix.size();
}

}  // namespace

DWORD DeviceRecordSize(DeviceRecordLayout layout, const std::string& name) {
    return layout.HeaderSize() + static_cast<DWORD>(name.size());
}

void WriteDeviceRecord(void* data, DeviceRecordLayout layout, const CLSID& clsid, bool disabled,
                       const std::string& name) {
    auto* bytes = static_cast<BYTE*>(data);
    ztr::le::StoreGuid(bytes, clsid);
    DWORD at = 16;
    if (layout.hasDisableFlag) {
        ztr::le::StoreU32(bytes + at, disabled ? 1 : 0);
        at += 4;
    }
    ztr::le::StoreU32(bytes + at, static_cast<DWORD>(name.size()));
    std::memcpy(bytes + at + 4, name.data(), name.size());
}

bool ReadDeviceRecord(DWORD size, const void* data, DeviceRecordLayout layout, const CLSID& own,
                      LoadedDeviceRecord* record) {
    if (data == nullptr || size < layout.HeaderSize()) {
        return false;
    }
    const auto* bytes = static_cast<const BYTE*>(data);
    if (!IsEqualGUID(ztr::le::LoadGuid(bytes), own)) {
        return false;
    }
    DWORD at = 16;
    if (layout.hasDisableFlag) {
        record->disabled = ztr::le::LoadU32(bytes + at) != 0;
        at += 4;
    }
    const DWORD length = ztr::le::LoadU32(bytes + at);
    if (length > kMostNameBytes || length > size - layout.HeaderSize()) {
        return false;
    }
    record->name.assign(reinterpret_cast<const char*>(bytes + at + 4), length);
    return true;
}

int FindDeviceByPrefix(int current, const std::string& stored, int count,
                       const std::function<std::string(int)>& nameOf,
                       const std::function<void(int)>& moved) {
    if (stored.empty() ||
        (current >= 0 && current < count && BeginsWith(nameOf(current), stored))) {
        return current;
    }
    int chosen = current;
    for (int device = 0; device < count; ++device) {
        if (device != chosen && BeginsWith(nameOf(device), stored)) {
            chosen = device;
            moved(device);
        }
    }
    return chosen;
}

}  // namespace ztr::midi
