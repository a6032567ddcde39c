// The devices the library's blocks choose from, as the audio device layer lists them, each with a
// stable id made from the layer's name for it (all zero for the back-end's default device), and
// the private data a block keeps in a patch to find its device again: by id, else by description.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/guid.h"
#include "platform/types.h"

namespace ztr::dsound {

struct Device {
    std::string name;         // what the layer opens
    std::string description;  // what the "Device" combo shows
    GUID id{};
};

// The same id for the same name on every machine and run; all zero for the back-end's default
// device ("alsa:default", or the default JACK server "jack").
GUID DeviceIdOf(const std::string& name);

// One direction's devices in the layer's order.
std::vector<Device> DevicesOf(const std::vector<ztr::audio::DeviceInfo>& listed, bool capture);
std::vector<Device> ListDevices(bool capture);

// Private data: the block's class id, the device's id, the description's length n and the
// description (36 + n bytes).
inline constexpr DWORD kRecordHeader = 36;
// `device` NULL: no device (an all-zero id and no description).
DWORD RecordSize(const Device* device);
void WriteRecord(BYTE* data, const CLSID& own, const Device* device);

struct SavedDevice {
    GUID id{};
    std::string description;
};
// False for fewer than 36 bytes or another class's record. A description longer than the bytes
// that follow it is left out.
bool ReadRecord(DWORD size, const void* data, const CLSID& own, SavedDevice* saved);

// The device a saved record stands for: `current` while it has the saved id and description;
// else the first with the saved id; else the first whose description begins with the saved one;
// else `current`.
int SelectSavedDevice(const std::vector<Device>& devices, int current, const SavedDevice& saved);

}  // namespace ztr::dsound
