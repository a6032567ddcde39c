#include "dsound_devices.h"

#include <QByteArray>
#include <QUuid>
#include <cstring>

#include "zontara/datatypes/le_codec.h"

namespace ztr::dsound {

namespace {

// The namespace of the ids made from device names: a fixed id of this library's own.
const QUuid kDeviceNamespace(0x5e0c2b41, 0x8f3d, 0x4a6e, 0x9b, 0x17, 0x2c, 0x64, 0xd0, 0x81, 0x3a,
                             0xf5);

bool IsDefaultDevice(const std::string& name) {
    return name == "alsa:default" || name == "jack";
}

bool IsZero(const GUID& id) {
    return id == GUID{};
}

bool BeginsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

}  // namespace

GUID DeviceIdOf(const std::string& name) {
    if (IsDefaultDevice(name)) {
        return GUID{};
    }
    const QUuid id = QUuid::createUuidV5(
        kDeviceNamespace, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    GUID guid{};
    guid.Data1 = id.data1;
    guid.Data2 = id.data2;
    guid.Data3 = id.data3;
    std::memcpy(guid.Data4, id.data4, sizeof guid.Data4);
    return guid;
}

std::vector<Device> DevicesOf(const std::vector<ztr::audio::DeviceInfo>& listed, bool capture) {
    std::vector<Device> devices;
    for (const auto& info : listed) {
        if (capture ? info.capture : info.playback) {
            devices.push_back({info.name, info.description, DeviceIdOf(info.name)});
        }
    }
    return devices;
}

std::vector<Device> ListDevices(bool capture) {
    return DevicesOf(ztr::audio::EnumerateDevices(), capture);
}

DWORD RecordSize(const Device* device) {
    return kRecordHeader + (device != nullptr ? static_cast<DWORD>(device->description.size()) : 0);
}

void WriteRecord(BYTE* data, const CLSID& own, const Device* device) {
    ztr::le::StoreGuid(data, own);
    ztr::le::StoreGuid(data + 16, device != nullptr ? device->id : GUID{});
    const std::string description = device != nullptr ? device->description : std::string();
    ztr::le::StoreU32(data + 32, static_cast<DWORD>(description.size()));
    std::memcpy(data + kRecordHeader, description.data(), description.size());
}

bool ReadRecord(DWORD size, const void* data, const CLSID& own, SavedDevice* saved) {
    const auto* p = static_cast<const BYTE*>(data);
    if (p == nullptr || size < kRecordHeader || !(ztr::le::LoadGuid(p) == own)) {
        return false;
    }
    saved->id = ztr::le::LoadGuid(p + 16);
    const DWORD length = ztr::le::LoadU32(p + 32);
    saved->description.clear();
    if (length <= size - kRecordHeader) {
        saved->description.assign(reinterpret_cast<const char*>(p + kRecordHeader), length);
    }
    return true;
}

int SelectSavedDevice(const std::vector<Device>& devices, int current, const SavedDevice& saved) {
    const int count = static_cast<int>(devices.size());
    if (current >= 0 && current < count && devices[current].id == saved.id &&
        BeginsWith(devices[current].description, saved.description)) {
        return current;
    }
    if (!IsZero(saved.id)) {
        for (int d = 0; d < count; ++d) {
            if (devices[d].id == saved.id) {
                return d;
            }
        }
    }
    if (!saved.description.empty()) {
        for (int d = 0; d < count; ++d) {
            if (BeginsWith(devices[d].description, saved.description)) {
                return d;
            }
        }
    }
    return current;
}

}  // namespace ztr::dsound
