// The private data the device blocks keep in a patch so that it finds its device again by name on
// another machine: the block's class id, the name's length, the name (20 + n bytes).
#pragma once

#include <functional>
#include <string>

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/sdk/block.h"

namespace ztr::sound {

inline constexpr DWORD kDeviceRecordHeader = 20;

inline DWORD DeviceRecordSize(const std::string& name) {
    return kDeviceRecordHeader + static_cast<DWORD>(name.size());
}
void WriteDeviceRecord(BYTE* data, const CLSID& clsid, const std::string& name);

// GetPrivateDataSize and SavePrivateData of a device block: E_POINTER without a place to write.
HRESULT GetDeviceRecordSize(DWORD* size, const std::string& name);
HRESULT SaveDeviceRecord(void* data, const CLSID& clsid, const std::string& name);

// What a loaded record says: too short to be one; no name to look for (accepted as it is); another
// block's record; or the name of the device in *name.
enum class DeviceRecord { TooShort, NoName, WrongClass, Named };
DeviceRecord ReadDeviceRecord(DWORD size, const void* data, const CLSID& own, std::string* name);

// The device a stored name stands for: `current` when its name begins with `stored`, else the
// first device whose name does, else `current`.
int FindDeviceByName(int current, const std::string& stored, int count,
                     const std::function<std::string(int)>& nameOf);

// LoadPrivateData of a block that reports: "<owner>::LoadPrivateData -- ..." errors for a short or
// foreign record (E_FAIL); a device found again at another index becomes *device, the host is told
// of parameter deviceID and the three warnings below go out.
HRESULT LoadDeviceRecord(CZtrBlock& block, const char* owner, DWORD size, const void* data,
                         const CLSID& own, int& device, int deviceID, int count,
                         const std::function<std::string(int)>& nameOf);

// The same for the blocks that load without a word: failures are E_FAIL alone, a device found
// again only tells the host of parameter deviceID.
HRESULT LoadDeviceRecordQuietly(CZtrBlock& block, DWORD size, const void* data, const CLSID& own,
                                int& device, int deviceID, int count,
                                const std::function<std::string(int)>& nameOf);

// The three warnings of a device found again at another index ("(null)" for an old index
// outside the table), each beginning with "<owner>::LoadPrivateData -- " or a tab run.
void WarnDeviceMoved(CZtrBlock& block, const char* owner, int old, int found, int count,
                     const std::function<std::string(int)>& nameOf);

}  // namespace ztr::sound
