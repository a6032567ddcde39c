// The private data of the MIDI device blocks, which lets a patch find its port again by name on
// another machine (little-endian, packed):
//
//   offset 0     16 bytes  the class id of the block that wrote it
//   offset 16     4 bytes  disable flag (only in the records of Output and SystemExclusive)
//   offset 16/20  4 bytes  n: the length of the port's name
//   offset 20/24  n bytes  the port's name as the "Device" combo showed it, no terminating zero
#pragma once

#include <functional>
#include <string>

#include "platform/guid.h"
#include "platform/types.h"

namespace ztr::midi {

// Longest name a record may carry: a damaged or hostile patch cannot make the block read far.
inline constexpr DWORD kMostNameBytes = 4096;

struct DeviceRecordLayout {
    bool hasDisableFlag = false;
    DWORD HeaderSize() const { return hasDisableFlag ? 24 : 20; }
};

DWORD DeviceRecordSize(DeviceRecordLayout layout, const std::string& name);
void WriteDeviceRecord(void* data, DeviceRecordLayout layout, const CLSID& clsid, bool disabled,
                       const std::string& name);

struct LoadedDeviceRecord {
    bool disabled = false;
    std::string name;
};
// False for a record that is too short, names more bytes than it holds (or than
// kMostNameBytes), or was written by another class.
bool ReadDeviceRecord(DWORD size, const void* data, DeviceRecordLayout layout, const CLSID& own,
                      LoadedDeviceRecord* record);

// The device a stored name stands for: `current` when its name begins with `stored`; else the
// last device whose name does, each such device other than current reported through
// moved(device); else `current`. An empty name keeps `current`.
int FindDeviceByPrefix(int current, const std::string& stored, int count,
                       const std::function<std::string(int)>& nameOf,
                       const std::function<void(int)>& moved);

}  // namespace ztr::midi
