// Names to back-ends.
#include <cstdlib>

#include "alsa_ports.h"
#include "own_ports.h"
#include "platform/midi/midi_device.h"

namespace ztr::midi {

namespace {

constexpr const char kNull[] = "null";
constexpr const char kLoopback[] = "loopback";
constexpr const char kLoopbackPrefix[] = "loopback:";
constexpr const char kAlsaPrefix[] = "alsa:";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::vector<PortInfo> OwnPorts() {
    return {{kNull, "Null device (nothing in, nothing out)"},
            {kLoopback, "Loopback pair (what is sent is received)"}};
}

// The loopback pair a name stands for; empty when it names none.
std::string LoopbackPair(const std::string& name) {
    if (name == kLoopback) {
        return kLoopback;
    }
    if (StartsWith(name, kLoopbackPrefix) && name.size() > sizeof kLoopbackPrefix - 1) {
        return name.substr(sizeof kLoopbackPrefix - 1);
    }
    return {};
}

std::string& Why(std::string* error, std::string& ignored) {
    return error != nullptr ? *error : ignored;
}

}  // namespace

std::vector<PortInfo> InputPorts() {
    std::vector<PortInfo> ports = OwnPorts();
    AppendAlsaPorts(ports, true);
    return ports;
}

std::vector<PortInfo> OutputPorts() {
    std::vector<PortInfo> ports = OwnPorts();
    AppendAlsaPorts(ports, false);
    return ports;
}

std::string DefaultOutputName() {
    const char* configured = std::getenv(kDefaultOutputSetting);
    if (configured != nullptr && *configured != '\0') {
        return configured;
    }
    std::vector<PortInfo> alsa;
    AppendAlsaPorts(alsa, false);
    return alsa.empty() ? kNull : alsa.front().name;
}

std::unique_ptr<InputPort> OpenInput(const std::string& name, ShortMessageCallback callback,
                                     std::string* error, PortLostCallback lost) {
    std::string ignored;
    std::string& why = Why(error, ignored);
    if (!callback) {
        why = "no message call-back";
        return nullptr;
    }
    if (name == kNull) {
        return OpenOwnInput({}, std::move(callback), std::move(lost));
    }
    if (const std::string pair = LoopbackPair(name); !pair.empty()) {
        return OpenOwnInput(pair, std::move(callback), std::move(lost));
    }
    if (StartsWith(name, kAlsaPrefix)) {
        return OpenAlsaInput(name.substr(sizeof kAlsaPrefix - 1), std::move(callback),
                             std::move(lost), &why);
    }
    why = "no MIDI input port is named \"" + name + "\"";
    return nullptr;
}

std::unique_ptr<OutputPort> OpenOutput(const std::string& name, std::string* error) {
    std::string ignored;
    std::string& why = Why(error, ignored);
    if (name == kNull) {
        return OpenOwnOutput({});
    }
    if (const std::string pair = LoopbackPair(name); !pair.empty()) {
        return OpenOwnOutput(pair);
    }
    if (StartsWith(name, kAlsaPrefix)) {
        return OpenAlsaOutput(name.substr(sizeof kAlsaPrefix - 1), &why);
    }
    why = "no MIDI output port is named \"" + name + "\"";
    return nullptr;
}

}  // namespace ztr::midi
