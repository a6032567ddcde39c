// ALSA sequencer ports through alsa-lib.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/midi/midi_device.h"

namespace ztr::midi {

// address: "<client>:<port>" by names. NULL with *error set when no such port exists or the
// sequencer refuses.
std::unique_ptr<InputPort> OpenAlsaInput(const std::string& address, ShortMessageCallback callback,
                                         PortLostCallback lost, std::string* error);
std::unique_ptr<OutputPort> OpenAlsaOutput(const std::string& address, std::string* error);

// The sequencer's ports other programs write to us from (inputs) or we write to (outputs), named
// "alsa:<client>:<port>"; nothing when the machine has no sequencer.
void AppendAlsaPorts(std::vector<PortInfo>& ports, bool inputs);

}  // namespace ztr::midi
