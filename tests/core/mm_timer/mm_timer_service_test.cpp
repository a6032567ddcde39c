// The timer service on a hand-driven clock: when timers fire, how lateness is paid back, and the
// life of timer identifiers and of the system timer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fake_system_timer.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "zontara/core/mm_timer_service.h"
#include "zontara/core/mm_timer_service_hooks.h"

namespace {

using MMTimerServiceTest = FakeTimerTest;

struct LatenessCase {
    std::string name;
    bool catchUp;
    LONGLONG countsPerFiring;
    std::vector<DWORD> ticks;
    std::vector<DWORD> firings;
};

// A periodic 10 ms timer created at time 0.
TEST_F(MMTimerServiceTest, LatenessIsPaidBackOnTheFollowingPeriods) {
    const std::vector<LatenessCase> cases = {
        {"on time", false, 0, {9, 10, 19, 20}, {10, 20}},
        {"4 ms late: the next firing comes 6 ms later",
         false,
         0,
         {14, 19, 20, 29, 30},
         {14, 20, 30}},
        {"late by more than a period: due again at the firing time",
         false,
         0,
         {25, 25, 29, 30},
         {25, 25, 30}},
        {"late by three periods: the missed firings come one per tick",
         false,
         0,
         {40, 40, 40, 40, 45, 50},
         {40, 40, 40, 40, 50}},
        {"the catch-up sweep serves a timer due again on the same tick",
         true,
         0,
         {25, 29, 30},
         {25, 25, 30}},
        {"the catch-up sweep stops once 150 us have passed",
         true,
         2000,
         {25, 25, 30},
         {25, 25, 30}},
        {"the catch-up sweep repeats while the window lasts",
         true,
         0,
         {40, 49, 50},
         {40, 40, 40, 40, 50}},
    };
    for (const LatenessCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetCatchUp(c.catchUp);
        g_fake.now = 0;
        FiringLog log;
        log.counterPerFiring = c.countsPerFiring;
        const UINT id = timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log),
                                       TIME_PERIODIC, 10, 0);
        ASSERT_NE(id, 0u);
        for (DWORD tick : c.ticks) {
            Tick(tick);
        }
        EXPECT_EQ(log.Times(), c.firings);
        for (const Firing& firing : log.firings) {
            EXPECT_EQ(firing.id, id);
        }
        EXPECT_EQ(timeKillEventEx(id), TIMERR_NOERROR);
    }
}

TEST_F(MMTimerServiceTest, TimeIsWidenedAcrossTheWrapOfTheTimeStamp) {
    g_fake.now = 0xFFFFFFF0u;
    FiringLog log;
    const UINT id = timeSetEventEx(0x20, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log),
                                   TIME_PERIODIC, 0x20, 0);
    for (DWORD tick : {0xFFFFFFFFu, 0x0Fu, 0x10u, 0x2Fu, 0x30u}) {
        Tick(tick);
    }
    EXPECT_EQ(log.Times(), (std::vector<DWORD>{0x10u, 0x30u}));
    timeKillEventEx(id);
}

TEST_F(MMTimerServiceTest, AOneShotTimerFiresOnceAndIsThenGone) {
    FiringLog log;
    const UINT id =
        timeSetEventEx(5, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log), TIME_ONESHOT, 5, 0);
    ASSERT_NE(id, 0u);
    const UINT systemTimer = g_fake.running;
    Tick(4);
    Tick(5);
    EXPECT_EQ(log.Times(), (std::vector<DWORD>{5}));
    // The tick that left no timer stopped the system timer; a tick already under way finds
    // nothing to do.
    EXPECT_EQ(g_fake.running, 0u);
    EXPECT_EQ(g_fake.kills, 1);
    mmTimerExMasterProc(systemTimer, 0, 0, 0, 0);
    g_fake.now = 100;
    mmTimerExMasterProc(systemTimer, 0, 0, 0, 0);
    EXPECT_EQ(log.firings.size(), 1u);
    EXPECT_EQ(timeKillEventEx(id), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeChangeEventEx(id, 5, 5), MMSYSERR_INVALPARAM);
    EXPECT_EQ(GetMMTimerCount(nullptr), 0u);
}

// The system timer sleeps until the first timer is due; a timer due sooner brings its tick
// forward, and timers due every period leave it ticking every period.
TEST_F(MMTimerServiceTest, TheSystemTimerSleepsUntilTheFirstTimerIsDue) {
    UseReschedule();
    FiringLog log;
    const auto user = reinterpret_cast<DWORD_PTR>(&log);
    const UINT slow = timeSetEventEx(50, 1, RecordFiring, user, TIME_PERIODIC, 50, 0);
    ASSERT_NE(slow, 0u);
    Tick(1);
    using Moves = std::vector<std::pair<DWORD, UINT>>;
    EXPECT_EQ(g_fake.reschedules, (Moves{{1, 49}}));
    const UINT soon = timeSetEventEx(5, 1, RecordFiring, user, TIME_ONESHOT, 5, 0);
    EXPECT_EQ(g_fake.reschedules, (Moves{{1, 49}, {1, 5}}));
    Tick(6);
    Tick(50);
    EXPECT_EQ(log.firings, (std::vector<Firing>{{soon, 6}, {slow, 50}}));
    EXPECT_EQ(g_fake.reschedules, (Moves{{1, 49}, {1, 5}, {6, 44}, {50, 50}}));
    const UINT fast = timeSetEventEx(1, 1, RecordFiring, user, TIME_PERIODIC, 1, 0);
    g_fake.reschedules.clear();
    for (DWORD now = 51; now < 60; ++now)
        Tick(now);
    EXPECT_TRUE(g_fake.reschedules.empty());
    timeKillEventEx(fast);
    timeKillEventEx(slow);
}

TEST_F(MMTimerServiceTest, TheSystemTimerRunsFromTheFirstTimerToTheLastKill) {
    FiringLog log;
    const auto user = reinterpret_cast<DWORD_PTR>(&log);
    const UINT first = timeSetEventEx(10, 1, RecordFiring, user, TIME_PERIODIC, 10, 0);
    EXPECT_EQ(g_fake.starts, 1);
    EXPECT_EQ(g_fake.period, 1u);  // the device's finest period
    EXPECT_TRUE(g_fake.startedAsMasterProc);
    const UINT second = timeSetEventEx(10, 1, RecordFiring, user, TIME_PERIODIC, 10, 0);
    EXPECT_EQ(g_fake.starts, 1);

    EXPECT_EQ(timeKillEventEx(first), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEventEx(first), MMSYSERR_INVALPARAM);
    EXPECT_NE(g_fake.running, 0u);
    EXPECT_EQ(timeKillEventEx(second), TIMERR_NOERROR);
    EXPECT_EQ(g_fake.running, 0u);
    EXPECT_EQ(g_fake.kills, 1);

    const UINT third = timeSetEventEx(10, 1, RecordFiring, user, TIME_PERIODIC, 10, 0);
    EXPECT_EQ(g_fake.starts, 2);
    EXPECT_NE(g_fake.running, 0u);
    EXPECT_EQ(timeKillEventEx(third), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEventEx(0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeKillEventEx(0xFFFFFFF0u), MMSYSERR_INVALPARAM);
    EXPECT_TRUE(log.firings.empty());
}

// The platform's kill waits for a running tick, and a tick waits for the service's lock: the last
// kill must stop the system timer after giving the lock back.
TEST_F(MMTimerServiceTest, TheSystemTimerIsStoppedOutsideTheLock) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "kill");
        FiringLog log;
        const UINT id = timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log),
                                       TIME_PERIODIC, 10, 0, FakePatch(1));
        g_fake.tickDuringKill = true;
        if (release) {
            timeKillAllEventsEx(FakePatch(1));
        } else {
            timeKillEventEx(id);
        }
        g_fake.tickDuringKill = false;
        EXPECT_EQ(g_fake.running, 0u);
        EXPECT_FALSE(g_fake.tickWasBlocked);
    }
}

TEST_F(MMTimerServiceTest, IdentifiersAreNeverZeroAndNotHandedOutAgain) {
    FiringLog log;
    std::set<UINT> seen;
    for (int i = 0; i < 1000; ++i) {
        const UINT id = timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log),
                                       i % 2 ? TIME_PERIODIC : TIME_ONESHOT, 10, 0);
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(seen.insert(id).second) << id;
        if (i % 3 == 0) {
            timeKillEventEx(id);
        }
    }
}

TEST_F(MMTimerServiceTest, AFailedStartOfTheSystemTimerLeavesNoTimer) {
    FiringLog log;
    g_fake.refuseStart = true;
    EXPECT_EQ(timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log), TIME_PERIODIC,
                             10, 0),
              0u);
    EXPECT_EQ(GetMMTimerCount(nullptr), 0u);
    g_fake.refuseStart = false;
    EXPECT_EQ(timeSetEventEx(10, 1, nullptr, 0, TIME_PERIODIC, 10, 0), 0u);
    const UINT id = timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log),
                                   TIME_PERIODIC, 10, 0);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetMMTimerCount(nullptr), 1u);
    timeKillEventEx(id);
}

TEST_F(MMTimerServiceTest, AChangeRestartsThePeriodFromTheLastFiringAndForgetsLateness) {
    EXPECT_EQ(timeChangeEventEx(0, 10, 10), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeChangeEventEx(0xFFFFFFF0u, 10, 10), MMSYSERR_INVALPARAM);

    FiringLog log;
    const UINT id = timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log),
                                   TIME_PERIODIC, 10, 0);
    Tick(25);  // 15 ms late: 5 ms still owed, due again at 25
    EXPECT_EQ(timeChangeEventEx(id, 4, 10), TIMERR_NOERROR);
    for (DWORD tick : {25u, 34u, 35u, 38u, 39u}) {
        Tick(tick);
    }
    EXPECT_EQ(log.Times(), (std::vector<DWORD>{25, 35, 39}));

    EXPECT_EQ(timeKillEventEx(id), TIMERR_NOERROR);
    EXPECT_EQ(timeChangeEventEx(id, 10, 10), MMSYSERR_INVALPARAM);
}

TEST_F(MMTimerServiceTest, EventTimersSetTheirEvent) {
    const HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    const UINT id = timeSetEventEx(10, 1, reinterpret_cast<LPTIMECALLBACK>(event), 0,
                                   TIME_PERIODIC | TIME_CALLBACK_EVENT_SET, 10, 0);
    Tick(9);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    Tick(10);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    timeKillEventEx(id);
    CloseHandle(event);
}

TEST_F(MMTimerServiceTest, CallersGetTheirPriorityBack) {
    std::thread caller([] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        FiringLog log;
        const UINT id = timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log),
                                       TIME_PERIODIC, 10, 0);
        timeChangeEventEx(id, 20, 20);
        timeKillEventEx(id);
        timeKeepAliveEx(FakePatch(1));
        timeKillAllEventsEx(FakePatch(1));
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
    });
    caller.join();
}

}  // namespace
