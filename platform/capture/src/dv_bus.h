// DV camcorders on the IEEE-1394 bus through libraw1394, librom1394 and libiec61883. Private to
// the layer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/dv_devices.h"

namespace ztr::capture::detail {

// The AV/C units on every FireWire port; bus paths "ieee1394:" and the unit's 64-bit GUID, which
// stays the same whatever port or node number it has.
std::vector<DeviceInfo> ListBusDvDevices();

// "" when the machine has a FireWire bus this process can use, else why not.
std::string BusProblem();

// Receives from the device until one whole frame came or `waitMs` passed.
std::optional<DvSignal> ProbeBusDvSignal(const std::string& busPath, int waitMs);

std::unique_ptr<CaptureStream> OpenBusDvCapture(const std::string& busPath, DvResolution resolution,
                                                StreamEvents events, OpenError* error);

}  // namespace ztr::capture::detail
