// The engine's millisecond clock from the time-stamp counter: the same milliseconds as the
// monotonic clock across many anchors, never going back, on every thread at once.
#include "zontara/core/tick_clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/thread.h"

namespace {

// Enough readings, a millisecond apart, to cross several anchors of the counter's conversion.
constexpr int kReadings = 200;

// One reading between two of the monotonic clock's: the conversion may round a moment near a
// millisecond's edge to the other side, never by more.
::testing::AssertionResult ReadsTheMonotonicClock(DWORD& dwPrevious) {
    const DWORD dwBefore = GetTickCount();
    const DWORD dwStamp = ztr::core::TickClockMilliseconds();
    const DWORD dwAfter = GetTickCount();
    if (static_cast<LONG>(dwStamp - dwBefore) < -1 || static_cast<LONG>(dwAfter - dwStamp) < -1)
        return ::testing::AssertionFailure()
               << dwStamp << " outside [" << dwBefore << ", " << dwAfter << "]";
    if (static_cast<LONG>(dwStamp - dwPrevious) < 0)
        return ::testing::AssertionFailure() << dwStamp << " after " << dwPrevious;
    dwPrevious = dwStamp;
    return ::testing::AssertionSuccess();
}

TEST(TickClock, GivesTheMonotonicClocksMillisecondsAcrossAnchors) {
    DWORD dwPrevious = ztr::core::TickClockMilliseconds();
    for (int i = 0; i < kReadings; ++i) {
        ASSERT_TRUE(ReadsTheMonotonicClock(dwPrevious)) << i;
        // Back to back as well as a millisecond apart.
        ASSERT_TRUE(ReadsTheMonotonicClock(dwPrevious)) << i;
        Sleep(1);
    }
}

TEST(TickClock, ThreadsReadingAtOnceEachSeeItGoForward) {
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int& nFailures : failures) {
        threads.emplace_back([&nFailures] {
            DWORD dwPrevious = ztr::core::TickClockMilliseconds();
            for (int i = 0; i < kReadings; ++i) {
                for (int k = 0; k < 100; ++k) {
                    if (!ReadsTheMonotonicClock(dwPrevious))
                        ++nFailures;
                }
                Sleep(1);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int nFailures : failures)
        EXPECT_EQ(nFailures, 0);
}

}  // namespace
