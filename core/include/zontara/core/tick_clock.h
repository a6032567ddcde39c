// The engine's millisecond clock read from the processor's time-stamp counter: the monotonic
// clock's milliseconds (as GetTickCount gives them) for the price of one counter read. Every pass
// of every scheduler reads the time, and the system clock costs several times the counter here.
//
// The counter is used only where the kernel keeps its own time on it (an invariant counter:
// constant and not stopping in sleep states, and the kernel's clock source); elsewhere every read
// is the system clock's. Counter ticks are converted to nanoseconds of the monotonic clock from
// an anchor, a pair of readings of both, taken again every few tens of milliseconds by whichever
// thread reads first after that: the conversion follows the system clock's rate (and any
// adjustment of it), and never goes back in time from one anchor to the next.
#pragma once

#include "platform/types.h"

namespace ztr::core {

// Whether the time-stamp counter serves (the kernel's clock source is an invariant counter).
bool IsTickCounterUsable();
// The monotonic clock in ms, cut to 32 bits. Any thread.
DWORD TickClockMilliseconds();

}  // namespace ztr::core
