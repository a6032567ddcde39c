#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/sync.h"
#include "platform/thread.h"
#include "sync_test_support.h"

namespace {

using ztr::test::AwaitWaiters;
using ztr::test::Events;
using ztr::test::JoinThread;
using ztr::test::StartThread;

struct ResetCase {
    BOOL manualReset;
    DWORD secondWait;
};

class EventReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(EventReset, SatisfiedWaitConsumesOnlyAnAutoResetEvent) {
    Events event(1, GetParam().manualReset);
    EXPECT_EQ(WaitForSingleObject(event[0], 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(event[0]));
    ASSERT_TRUE(SetEvent(event[0]));  // setting a set event does not count twice
    EXPECT_EQ(WaitForSingleObject(event[0], 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event[0], 0), GetParam().secondWait);
    ASSERT_TRUE(ResetEvent(event[0]));
    EXPECT_EQ(WaitForSingleObject(event[0], 0), WAIT_TIMEOUT);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EventReset,
                         ::testing::Values(ResetCase{FALSE, WAIT_TIMEOUT},
                                           ResetCase{TRUE, WAIT_OBJECT_0}));

TEST(Event, InitialStateIsKept) {
    Events set(1, FALSE, TRUE);
    EXPECT_EQ(WaitForSingleObject(set[0], 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(set[0], 0), WAIT_TIMEOUT);
}

TEST(WaitAny, ReturnsLowestSignalledIndexAndConsumesOnlyThatObject) {
    Events events(4, FALSE);
    SetEvent(events[3]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(4, events.data(), FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(4, events.data(), FALSE, 0), WAIT_OBJECT_0 + 3);
    EXPECT_EQ(WaitForMultipleObjects(4, events.data(), FALSE, 0), WAIT_TIMEOUT);
}

TEST(WaitAny, ManualResetObjectKeepsWinningItsIndex) {
    Events manual(1, TRUE);
    Events automatic(1, FALSE);
    const HANDLE both[] = {automatic[0], manual[0]};
    SetEvent(manual[0]);
    SetEvent(automatic[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
}

TEST(WaitAny, AcceptsTheMaximumCountAndWakesForTheLastObject) {
    Events events(MAXIMUM_WAIT_OBJECTS, FALSE);
    HANDLE waiter = StartThread(
        [&] { return WaitForMultipleObjects(events.size(), events.data(), FALSE, INFINITE); });
    AwaitWaiters(events[MAXIMUM_WAIT_OBJECTS - 1], 1);
    SetEvent(events[MAXIMUM_WAIT_OBJECTS - 1]);
    EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0 + MAXIMUM_WAIT_OBJECTS - 1);
}

TEST(WaitAll, ConsumesNothingUntilAllAreSignalledThenAll) {
    Events events(2, FALSE);
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, events.data(), TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(2, events.data(), TRUE, 5), WAIT_TIMEOUT);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, events.data(), TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(events[1], 0), WAIT_TIMEOUT);
}

// A thread blocked in a wait for all must not hold on to the objects that are already signalled:
// another thread can still take them.
TEST(WaitAll, BlockedWaitLeavesSignalledObjectsToOthers) {
    Events events(2, FALSE);
    HANDLE waiter =
        StartThread([&] { return WaitForMultipleObjects(2, events.data(), TRUE, INFINITE); });
    AwaitWaiters(events[1], 1);
    SetEvent(events[0]);
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0);

    SetEvent(events[1]);
    EXPECT_EQ(ztr::kernel::CountWaiters(events[1]), 1u);  // still waiting for the first
    SetEvent(events[0]);
    EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, events.data(), FALSE, 0), WAIT_TIMEOUT);
}

TEST(WaitAll, WaitsForAThreadAndAnEventTogether) {
    Events events(2, TRUE);
    HANDLE worker = StartThread([&] { return WaitForSingleObject(events[0], INFINITE); });
    const HANDLE both[] = {worker, events[1]};
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(JoinThread(worker), WAIT_OBJECT_0);
}

// Two threads wait on one auto-reset event: each SetEvent releases exactly one of them.
TEST(AutoResetEvent, EachSetReleasesExactlyOneOfTwoWaiters) {
    Events event(1, FALSE);
    Events done(2, TRUE);
    std::vector<HANDLE> waiters;
    for (DWORD i = 0; i < 2; ++i) {
        waiters.push_back(StartThread([&, i] {
            const DWORD result = WaitForSingleObject(event[0], INFINITE);
            SetEvent(done[i]);
            return result;
        }));
    }
    AwaitWaiters(event[0], 2);
    SetEvent(event[0]);
    const DWORD first = WaitForMultipleObjects(2, done.data(), FALSE, INFINITE) - WAIT_OBJECT_0;
    ASSERT_LT(first, 2u);
    EXPECT_EQ(WaitForSingleObject(done[1 - first], 50), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(event[0], 0), WAIT_TIMEOUT);  // consumed by the one it woke
    SetEvent(event[0]);
    EXPECT_EQ(WaitForSingleObject(done[1 - first], INFINITE), WAIT_OBJECT_0);
    for (HANDLE waiter : waiters) {
        EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0);
    }
}

// The signal goes to the thread that was waiting, at once: a thread that comes later cannot take
// it before the waiter gets to run.
TEST(AutoResetEvent, AWaitingThreadCannotBeRobbedOfItsSignal) {
    Events event(1, FALSE);
    HANDLE waiter = StartThread([&] { return WaitForSingleObject(event[0], INFINITE); });
    AwaitWaiters(event[0], 1);
    SetEvent(event[0]);
    EXPECT_EQ(WaitForSingleObject(event[0], 0), WAIT_TIMEOUT);
    EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0);
}

// SetEvents sets each event as SetEvent would: a waiting thread is released and takes its
// auto-reset event, an event without waiters stays signalled, and a handle that is no live event
// fails the call without keeping the others from being set.
TEST(SetEvents, SetsEachAsSetEventWouldAndStillSetsTheRestPastABadHandle) {
    Events autoReset(2, FALSE);
    Events manual(1, TRUE);
    HANDLE waiter = StartThread([&] { return WaitForSingleObject(autoReset[0], INFINITE); });
    AwaitWaiters(autoReset[0], 1);
    const HANDLE events[] = {autoReset[0], autoReset[1], manual[0]};
    EXPECT_TRUE(SetEvents(3, events));
    EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoReset[0], 0), WAIT_TIMEOUT);  // the waiter took it
    EXPECT_EQ(WaitForSingleObject(autoReset[1], 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual[0], 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual[0], 0), WAIT_OBJECT_0);

    HANDLE closed = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(closed);
    const HANDLE mixed[] = {closed, autoReset[1], GetCurrentThread()};
    SetLastError(0);
    EXPECT_FALSE(SetEvents(3, mixed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(autoReset[1], 0), WAIT_OBJECT_0);
}

// Hand-offs through one auto-reset event among several consumers: none is lost (the test would
// hang) and none is taken twice (the count would be high).
TEST(AutoResetEvent, HandOffsAmongManyWaitersAreNeitherLostNorDoubled) {
    constexpr int kRounds = 2000;
    constexpr int kConsumers = 4;
    Events work(1, FALSE);
    Events taken(1, FALSE);
    Events stop(1, TRUE);
    std::atomic<int> consumed{0};
    std::vector<HANDLE> consumers;
    for (int i = 0; i < kConsumers; ++i) {
        consumers.push_back(StartThread([&] {
            const HANDLE both[] = {stop[0], work[0]};
            while (WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
                consumed.fetch_add(1);
                SetEvent(taken[0]);
            }
            return DWORD{0};
        }));
    }
    for (int round = 0; round < kRounds; ++round) {
        SetEvent(work[0]);
        ASSERT_EQ(WaitForSingleObject(taken[0], INFINITE), WAIT_OBJECT_0);
    }
    SetEvent(stop[0]);
    for (HANDLE consumer : consumers) {
        JoinThread(consumer);
    }
    EXPECT_EQ(consumed.load(), kRounds);
}

TEST(PulseEvent, WithoutWaitersLeavesTheEventNonSignalled) {
    for (BOOL manual : {FALSE, TRUE}) {
        Events unset(1, manual);
        ASSERT_TRUE(PulseEvent(unset[0]));
        EXPECT_EQ(WaitForSingleObject(unset[0], 0), WAIT_TIMEOUT);
        Events set(1, manual, TRUE);
        ASSERT_TRUE(PulseEvent(set[0]));
        EXPECT_EQ(WaitForSingleObject(set[0], 0), WAIT_TIMEOUT);
    }
}

// The threads waiting on a manual-reset event when it is signalled are released even when it is
// non-signalled again before they get to run: by PulseEvent, or by SetEvent and ResetEvent.
class ManualResetRelease : public ::testing::TestWithParam<void (*)(HANDLE)> {};

TEST_P(ManualResetRelease, ReleasesEveryWaiterOfThatMoment) {
    constexpr DWORD kWaiters = 3;
    Events event(1, TRUE);
    std::vector<HANDLE> waiters;
    for (DWORD i = 0; i < kWaiters; ++i) {
        waiters.push_back(StartThread([&] { return WaitForSingleObject(event[0], INFINITE); }));
    }
    AwaitWaiters(event[0], kWaiters);
    GetParam()(event[0]);
    for (HANDLE waiter : waiters) {
        EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0);
    }
    EXPECT_EQ(WaitForSingleObject(event[0], 0), WAIT_TIMEOUT);
}

INSTANTIATE_TEST_SUITE_P(Signals, ManualResetRelease,
                         ::testing::Values([](HANDLE event) { PulseEvent(event); },
                                           [](HANDLE event) {
                                               SetEvent(event);
                                               ResetEvent(event);
                                           }));

TEST(PulseEvent, AutoResetReleasesOneWaiter) {
    Events event(1, FALSE);
    Events done(2, TRUE);
    std::vector<HANDLE> waiters;
    for (DWORD i = 0; i < 2; ++i) {
        waiters.push_back(StartThread([&, i] {
            const DWORD result = WaitForSingleObject(event[0], INFINITE);
            SetEvent(done[i]);
            return result;
        }));
    }
    AwaitWaiters(event[0], 2);
    ASSERT_TRUE(PulseEvent(event[0]));
    const DWORD first = WaitForMultipleObjects(2, done.data(), FALSE, INFINITE) - WAIT_OBJECT_0;
    ASSERT_LT(first, 2u);
    EXPECT_EQ(WaitForSingleObject(done[1 - first], 50), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(event[0], 0), WAIT_TIMEOUT);
    SetEvent(event[0]);
    for (HANDLE waiter : waiters) {
        EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0);
    }
}

// A pulse completes a wait for all only when the other objects are signalled at that moment.
TEST(PulseEvent, CompletesAWaitForAllOnlyWithTheOthersSignalled) {
    Events pulsed(1, TRUE);
    Events other(1, FALSE);
    const HANDLE both[] = {pulsed[0], other[0]};
    HANDLE waiter = StartThread([&] { return WaitForMultipleObjects(2, both, TRUE, INFINITE); });
    AwaitWaiters(pulsed[0], 1);
    PulseEvent(pulsed[0]);
    EXPECT_EQ(ztr::kernel::CountWaiters(pulsed[0]), 1u);
    SetEvent(other[0]);
    PulseEvent(pulsed[0]);
    EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(other[0], 0), WAIT_TIMEOUT);  // taken with the pulse
}

TEST(Wait, TimesOutOnObjectsThatStayNonSignalled) {
    Events events(2, FALSE);
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(events[0], 20), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(2, events.data(), FALSE, 20), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(2, events.data(), TRUE, 20), WAIT_TIMEOUT);
}

TEST(Wait, RefusesWhatIsNotALiveObject) {
    int notAnObject = 0;
    Events good(1, TRUE, TRUE);
    HANDLE closed = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    CloseHandle(closed);
    const HANDLE bad[] = {nullptr, closed, &notAnObject, GetCurrentThread(), GetCurrentProcess()};
    for (HANDLE handle : bad) {
        SetLastError(0);
        EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        const HANDLE mixed[] = {good[0], handle};
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_FALSE(SetEvent(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    EXPECT_FALSE(CloseHandle(closed));
}

TEST(Wait, RefusesBadCountsAndAnObjectTwiceInAWaitForAll) {
    Events events(MAXIMUM_WAIT_OBJECTS + 1, FALSE);
    const HANDLE twice[] = {events[0], events[0]};
    struct Case {
        DWORD count;
        const HANDLE* handles;
        BOOL waitAll;
    };
    for (const Case& c :
         {Case{0, events.data(), FALSE}, Case{MAXIMUM_WAIT_OBJECTS + 1, events.data(), FALSE},
          Case{2, twice, TRUE}, Case{1, nullptr, FALSE}}) {
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.waitAll, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
}

TEST(Handle, EventNeedsEveryReferenceClosedAndThreadHandlesAreNotEvents) {
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE copy = nullptr;
    ASSERT_TRUE(DuplicateHandle(event, &copy));
    ASSERT_TRUE(CloseHandle(event));
    EXPECT_TRUE(SetEvent(copy));
    EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(CloseHandle(copy));
    EXPECT_FALSE(SetEvent(copy));
    EXPECT_FALSE(DuplicateHandle(copy, &event));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HANDLE thread = StartThread([] { return DWORD{0}; });
    SetLastError(0);
    EXPECT_FALSE(SetEvent(thread));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    JoinThread(thread);
}

// Closing the last handle while another thread waits on it must not pull the object from under
// the wait.
TEST(Handle, ClosingDuringAWaitLeavesTheWaitIntact) {
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    Events release(1, FALSE);
    const HANDLE both[] = {event, release[0]};
    HANDLE waiter = StartThread([&] { return WaitForMultipleObjects(2, both, FALSE, INFINITE); });
    AwaitWaiters(event, 1);
    ASSERT_TRUE(CloseHandle(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    SetEvent(release[0]);
    EXPECT_EQ(JoinThread(waiter), WAIT_OBJECT_0 + 1);
}

}  // namespace
