// The audio layer's loopback pair keeps what was played and not yet captured, across tests: a
// test drains it first, so that it hears only its own sound.
#pragma once

namespace soundtest {

// Captures the default pair "loopback" until nothing played is left in it (at most two seconds).
void DrainLoopback();

}  // namespace soundtest
