#include "zontara/core/engine_clock.h"

#include <atomic>

#include "platform/clock.h"
#include "platform/thread.h"
#include "zontara/core/tick_clock.h"

namespace {

std::atomic<LONGLONG> g_llPerformanceFrequency{0};

// What QueryPerformanceFrequency gives on this platform.
constexpr LONGLONG kPlatformCounterFrequency = 10000000LL;

}  // namespace

BOOL InitPerformanceCounter() {
    const HANDLE process = GetCurrentProcess();
    const HANDLE thread = GetCurrentThread();
    const DWORD priorityClass = GetPriorityClass(process);
    const int priority = GetThreadPriority(thread);
    bool ok = priorityClass != 0 && priority != THREAD_PRIORITY_ERROR_RETURN;
    // Every step runs, so that what was raised is restored even after a refusal.
    ok = SetPriorityClass(process, REALTIME_PRIORITY_CLASS) && ok;
    ok = SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL) && ok;
    ok = SetThreadPriority(thread, priority) && ok;
    ok = SetPriorityClass(process, priorityClass) && ok;
    LARGE_INTEGER frequency{};
    ok = QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 && ok;
    g_llPerformanceFrequency.store(ok ? frequency.QuadPart : 0, std::memory_order_relaxed);
    return ok ? TRUE : FALSE;
}

LONGLONG GetPerformanceFrequency() {
    return g_llPerformanceFrequency.load(std::memory_order_relaxed);
}

void SetPerformanceFrequency(LONGLONG llFrequency) {
    g_llPerformanceFrequency.store(llFrequency, std::memory_order_relaxed);
}

DWORD GetSystemTimeStamp() {
    const LONGLONG frequency = GetPerformanceFrequency();
    // Every pass reads this clock. The tick count and the counter at the platform's own rate are
    // both the monotonic clock, whose milliseconds the time-stamp counter gives for a fraction of
    // the cost.
    if (frequency == 0 || frequency == kPlatformCounterFrequency) {
        return ztr::core::TickClockMilliseconds();
    }
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    // Split so that the product cannot overflow however long the machine has been up.
    const LONGLONG seconds = count.QuadPart / frequency;
    const LONGLONG rest = count.QuadPart % frequency;
    return static_cast<DWORD>(seconds * 1000 + rest * 1000 / frequency);
}
