// The engine's clocks: the performance counter's frequency as checked at start-up, and the
// millisecond time stamp that schedulers and timers use.
#pragma once

#include "platform/types.h"

// The start-up check: the process may be raised to the real-time class and the thread to
// time-critical priority (both are restored at once), and the counter has a frequency. TRUE keeps
// the frequency; FALSE leaves it 0, which turns profiling off.
BOOL InitPerformanceCounter();

// Counts per second of the performance counter; 0 when there is no usable counter.
LONGLONG GetPerformanceFrequency();
// Set by InitPerformanceCounter; tests set a known frequency.
void SetPerformanceFrequency(LONGLONG llFrequency);

// Milliseconds on the monotonic clock, cut to 32 bits: the counter scaled by its frequency, or the
// tick count when the frequency is 0.
DWORD GetSystemTimeStamp();
