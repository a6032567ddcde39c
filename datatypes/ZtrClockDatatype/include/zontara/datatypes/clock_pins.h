// The periodic clock pins as block declarations name them, and the clock's format on an input.
// Header-only (zontara/datatypes/pins.h says why).
#pragma once

#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/pins.h"

constexpr ZtrInputDecl ClockInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTPeriodicClock, IID_IDTPeriodicClock, flags};
}
constexpr ZtrOutputDecl ClockOutput(const char* name) {
    return {name, CLSID_DTPeriodicClock, IID_IDTPeriodicClock};
}

// The clock's format on an input; false, and *format unchanged, without it.
template <class Pins>
bool ReadClockFormat(Pins* block, int input, ZTR_PERIODICCLOCK_INIT_DATA* format) {
    return ReadInputInitData(block, input, format);
}
