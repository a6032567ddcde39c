// A JACK server's ports through libjack: the low-latency back-end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device_thread.h"

namespace ztr::audio {

// server: the JACK server's name, empty for the default one (JACK_DEFAULT_SERVER or "default").
// NULL with *error set when no such server runs or it runs at another rate than the format's.
std::unique_ptr<Device> OpenJackDevice(const std::string& server, const OpenParams& params,
                                       PeriodCallback callback, std::string* error);

// The default JACK server, named "jack".
void AppendJackDevices(std::vector<DeviceInfo>& devices);

}  // namespace ztr::audio
