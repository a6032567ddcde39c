// Names to back-ends.
#include <cstdlib>
#include <cstring>

#include "alsa_device.h"
#include "jack_device.h"
#include "paced_devices.h"

namespace ztr::audio {

namespace {

constexpr const char kLoopback[] = "loopback";
constexpr const char kLoopbackPrefix[] = "loopback:";
constexpr const char kAlsaPrefix[] = "alsa:";
constexpr const char kJack[] = "jack";
constexpr const char kJackPrefix[] = "jack:";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool JackIsChosen() {
    const char* backEnd = std::getenv(kBackEndSetting);
    return backEnd != nullptr && std::strcmp(backEnd, "jack") == 0;
}

std::vector<DeviceInfo> EnumerateDevices() {
    std::vector<DeviceInfo> devices = {
        {"null", "Null device (silence in, nothing out)", true, true},
        {kLoopback, "Loopback pair (what is played is recorded)", true, true},
    };
    if (JackIsChosen()) {
        AppendJackDevices(devices);
    } else {
        AppendAlsaDevices(devices);
    }
    return devices;
}

std::unique_ptr<Device> OpenDevice(const std::string& name, const OpenParams& params,
                                   PeriodCallback callback, std::string* error) {
    std::string ignored;
    std::string& why = error != nullptr ? *error : ignored;
    why = CheckParams(params);
    if (!why.empty()) {
        return nullptr;
    }
    if (!callback) {
        why = "no period call-back";
        return nullptr;
    }
    if (name == "null") {
        return OpenPacedDevice({}, params, std::move(callback));
    }
    if (name == kLoopback) {
        return OpenPacedDevice(kLoopback, params, std::move(callback));
    }
    if (StartsWith(name, kLoopbackPrefix)) {
        return OpenPacedDevice(name.substr(sizeof kLoopbackPrefix - 1), params,
                               std::move(callback));
    }
    if (StartsWith(name, kAlsaPrefix)) {
        return OpenAlsaDevice(name.substr(sizeof kAlsaPrefix - 1), params, std::move(callback),
                              &why);
    }
    if (name == kJack || StartsWith(name, kJackPrefix)) {
        const std::string server =
            name == kJack ? std::string() : name.substr(sizeof kJackPrefix - 1);
        return OpenJackDevice(server, params, std::move(callback), &why);
    }
    why = "no audio device is named \"" + name + "\"";
    return nullptr;
}

std::string StoppedDeviceMessage(const std::string& name, const std::string& why) {
    return "The sound device '" + name + "' stopped: " + why + "\n";
}

}  // namespace ztr::audio
