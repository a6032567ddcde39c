// The layer's own ports: the null device and the two sides of a loopback pair.
#pragma once

#include <memory>
#include <string>

#include "platform/midi/midi_device.h"

namespace ztr::midi {

// pair empty: the null device; else a side of loopback pair `pair`.
std::unique_ptr<InputPort> OpenOwnInput(const std::string& pair, ShortMessageCallback callback,
                                        PortLostCallback lost);
std::unique_ptr<OutputPort> OpenOwnOutput(const std::string& pair);

}  // namespace ztr::midi
