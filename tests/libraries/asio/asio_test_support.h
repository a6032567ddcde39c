// What the ASIO block tests share: the driver list's entries of the test driver, the blocks on the
// fake host, and the texts the blocks printed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "generic_host.h"
#include "platform/types.h"
#include "zontara/datatypes/sound.h"

namespace asiotest {

// The test driver listed under `name` with these DWORD settings ("sampleType", "bufferSize",
// "paced" ...), replacing an entry of that name.
void ListTestDriver(const std::string& name,
                    const std::vector<std::pair<const char*, DWORD>>& settings);
void Unlist(const std::string& name);
// The driver's item in the blocks' driver combos (the list's order); -1 when it is not listed.
int DriverItem(const std::string& name);

// Every message the block printed, one after the other.
std::string Printed(gentest::GenericHost& host);

// An ASIOOutput block connected to the fake host with 2-channel buffers of `samples` at `rate`
// on its input.
IDTSoundBuffer* ConnectOutput(gentest::GenericHost& host, int driver, DWORD samples, DWORD rate);

}  // namespace asiotest
