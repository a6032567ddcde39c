// The engine's millisecond clock and the start-up check of the performance counter.
#include "zontara/core/engine_clock.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/thread.h"

namespace {

class EngineClockTest : public testing::Test {
protected:
    ~EngineClockTest() override { SetPerformanceFrequency(0); }
};

TEST_F(EngineClockTest, TheTimeStampFollowsTheTickCountWithOrWithoutACounter) {
    for (LONGLONG frequency : {LONGLONG{0}, LONGLONG{10000000}}) {
        SCOPED_TRACE(frequency);
        SetPerformanceFrequency(frequency);
        const DWORD before = GetTickCount();
        const DWORD stamp = GetSystemTimeStamp();
        const DWORD after = GetTickCount();
        // Both run on the monotonic clock: the stamp lies between the two ticks.
        EXPECT_LE(static_cast<DWORD>(stamp - before), static_cast<DWORD>(after - before));
    }
}

TEST_F(EngineClockTest, TheStartUpCheckKeepsTheFrequencyOnlyOnSuccess) {
    const int priority = GetThreadPriority(GetCurrentThread());
    const DWORD priorityClass = GetPriorityClass(GetCurrentProcess());
    const BOOL ok = InitPerformanceCounter();
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(GetPerformanceFrequency(), ok ? frequency.QuadPart : 0);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), priority);
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), priorityClass);
}

}  // namespace
