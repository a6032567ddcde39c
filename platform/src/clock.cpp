#include "platform/clock.h"

#include <time.h>

#include "platform/sync.h"

namespace {

constexpr LONGLONG kNanosecondsPerSecond = 1000000000LL;
// The performance counter runs at 10 MHz, as on current Windows. Callers written for Windows scale
// counts with 64-bit products (count * 1000 / frequency for milliseconds since boot, sums of
// squared durations): at 1 GHz the first overflows after 106 days of uptime and a sum of squares
// of 10 ms durations after 92,000 samples; at 10 MHz neither happens in practice.
constexpr LONGLONG kCounterFrequency = 10000000LL;

LONGLONG MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<LONGLONG>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

ULONGLONG GetTickCount64() {
    return static_cast<ULONGLONG>(MonotonicNanoseconds() / 1000000LL);
}

DWORD GetTickCount() {
    return static_cast<DWORD>(GetTickCount64());
}

DWORD timeGetTime() {
    return static_cast<DWORD>(GetTickCount64());
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    count->QuadPart = MonotonicNanoseconds() / (kNanosecondsPerSecond / kCounterFrequency);
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    frequency->QuadPart = kCounterFrequency;
    return TRUE;
}
