// The layer's own devices, paced in real time by the device thread's own clock: the null device
// and the two sides of a loopback pair.
#pragma once

#include <memory>
#include <string>

#include "device_thread.h"

namespace ztr::audio {

// pair empty: the null device; else a side of loopback pair `pair`.
std::unique_ptr<Device> OpenPacedDevice(const std::string& pair, const OpenParams& params,
                                        PeriodCallback callback);

}  // namespace ztr::audio
