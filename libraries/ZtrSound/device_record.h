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

void WriteDeviceRecord(BYTE* data, const CLSID& clsid, const std::string& name);

// The device a stored name stands for: `current` when its name begins with `stored`, else the
// first device whose name does, else `current`.
int FindDeviceByName(int current, const std::string& stored, int count,
                     const std::function<std::string(int)>& nameOf);

// The three warnings of a device found again at another index ("(null)" for an old index
// outside the table), each beginning with "<owner>::LoadPrivateData -- " or a tab run.
void WarnDeviceMoved(CZtrBlock& block, const char* owner, int old, int found, int count,
                     const std::function<std::string(int)>& nameOf);

}  // namespace ztr::sound
