// The example patches of the network blocks.
#pragma once

namespace ztr::examples {

class ExampleBuilder;

// A count sent to the patch itself over 127.0.0.1: as text over the TCP datatype stream (port
// 7777) and as a number in OSC messages (UDP port 7778); what arrives goes to the message log,
// and the patch quits after about five seconds.
void BuildNetwork(ExampleBuilder& builder);

}  // namespace ztr::examples
