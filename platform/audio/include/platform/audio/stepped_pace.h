// For tests: the layer's own devices (the null device and the loopback pairs) can follow a clock
// that the test advances instead of real time, so that what a recording captures does not depend
// on how quickly the test's threads are scheduled. While the stepped pace is on, a paced device
// completes a period only when the test has advanced the clock past that period's end; real
// back-ends (ALSA, JACK) are not affected.
#pragma once

#include <chrono>

namespace ztr::audio {

// Turns the stepped pace on (its time starts at the real time of the call) or back to real time.
// Devices running at that moment follow it from their next period.
void UseSteppedPace(bool on);

// Moves the stepped clock forward and returns once every started device of the layer's own has
// completed the periods now due and waits for the next one (false if one has not come back
// within a generous bound).
bool AdvanceSteppedPace(std::chrono::nanoseconds by);

// While it lives, the stepped pace is on.
class SteppedPaceScope {
public:
    SteppedPaceScope() { UseSteppedPace(true); }
    ~SteppedPaceScope() { UseSteppedPace(false); }
    SteppedPaceScope(const SteppedPaceScope&) = delete;
    SteppedPaceScope& operator=(const SteppedPaceScope&) = delete;
};

}  // namespace ztr::audio
