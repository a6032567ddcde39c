// Clocks on CLOCK_MONOTONIC with Win32's names.
#pragma once

#include "platform/types.h"

// Milliseconds since an arbitrary start; wraps at 2^32 like Windows' counters.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
DWORD timeGetTime();
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Counts per second of QueryPerformanceCounter: 10 MHz (100 ns), as on current Windows, so that
// Win32-style 64-bit arithmetic on counts (count * 1000 / frequency, squared durations) does not
// overflow.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
