// ALSA PCMs through alsa-lib.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device_thread.h"

namespace ztr::audio {

// pcm: alsa-lib's name ("default", "null", "hw:0,0"). NULL with *error set when alsa-lib refuses
// the device or the format.
std::unique_ptr<Device> OpenAlsaDevice(const std::string& pcm, const OpenParams& params,
                                       PeriodCallback callback, std::string* error);

// The PCMs alsa-lib's name hints list, named "alsa:<pcm>".
void AppendAlsaDevices(std::vector<DeviceInfo>& devices);

}  // namespace ztr::audio
