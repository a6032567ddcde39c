// The keep-alive timer of a locked patch, and the release of one patch among several.
#include <gtest/gtest.h>

#include <vector>

#include "fake_system_timer.h"
#include "zontara/core/mm_timer_service.h"
#include "zontara/core/mm_timer_service_hooks.h"

namespace {

using MMTimerReleaseTest = FakeTimerTest;

TEST_F(MMTimerReleaseTest, AKeepAliveTimerKeepsTheSystemTimerRunningWhileThePatchIsLocked) {
    CPatchData* const patch = FakePatch(1);
    timeKeepAliveEx(patch);
    EXPECT_EQ(GetMMTimerCount(patch), 1u);
    EXPECT_EQ(g_fake.starts, 1);
    EXPECT_NE(g_fake.running, 0u);
    // A second initialisation of the same patch adds no second keep-alive timer.
    timeKeepAliveEx(patch);
    EXPECT_EQ(GetMMTimerCount(patch), 1u);
    // It fires every 30 s and does nothing; the system timer goes on.
    Tick(30000);
    Tick(60000);
    EXPECT_NE(g_fake.running, 0u);

    timeKillAllEventsEx(patch);
    EXPECT_EQ(GetMMTimerCount(patch), 0u);
    EXPECT_EQ(g_fake.running, 0u);
    EXPECT_EQ(g_fake.kills, 1);
}

// Patch A and patch B are both locked; A is released while B runs.
TEST_F(MMTimerReleaseTest, ReleasingOnePatchLeavesTheTimersOfTheOthers) {
    CPatchData* const patchA = FakePatch(1);
    CPatchData* const patchB = FakePatch(2);
    FiringLog logA;
    FiringLog logB;
    timeKeepAliveEx(patchA);
    const UINT periodicA = timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&logA),
                                          TIME_PERIODIC, 10, 0, patchA);
    const UINT oneShotA = timeSetEventEx(1, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&logA),
                                         TIME_ONESHOT, 1, 0, patchA);
    timeKeepAliveEx(patchB);
    // B's keep-alive is B's own, so that the system timer outlives A's release.
    EXPECT_EQ(GetMMTimerCount(patchB), 1u);
    const UINT periodicB = timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&logB),
                                          TIME_PERIODIC, 10, 0, patchB);
    Tick(1);  // the one-shot fires and waits, expired, for its patch's release
    ASSERT_EQ(logA.firings.size(), 1u);

    timeKillAllEventsEx(patchA);
    EXPECT_EQ(GetMMTimerCount(patchA), 0u);
    EXPECT_EQ(GetMMTimerCount(patchB), 2u);
    EXPECT_EQ(g_fake.kills, 0);
    // A's holders still have their identifiers: refused, never touching the deleted entries.
    for (UINT id : {periodicA, oneShotA}) {
        EXPECT_EQ(timeKillEventEx(id), MMSYSERR_INVALPARAM);
        EXPECT_EQ(timeChangeEventEx(id, 5, 5), MMSYSERR_INVALPARAM);
    }
    Tick(10);
    Tick(20);
    EXPECT_EQ(logA.firings.size(), 1u);
    EXPECT_EQ(logB.Times(), (std::vector<DWORD>{10, 20}));
    EXPECT_EQ(timeChangeEventEx(periodicB, 5, 5), TIMERR_NOERROR);

    timeKillAllEventsEx(patchB);
    EXPECT_EQ(GetMMTimerCount(patchB), 0u);
    EXPECT_EQ(timeKillEventEx(periodicB), MMSYSERR_INVALPARAM);
    EXPECT_EQ(g_fake.running, 0u);
}

TEST_F(MMTimerReleaseTest, TheHooksCannotChangeUnderTimers) {
    FiringLog log;
    const UINT id = timeSetEventEx(10, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&log),
                                   TIME_ONESHOT, 1, 0, FakePatch(1));
    EXPECT_FALSE(SetMMTimerServiceHooks(GetDefaultMMTimerServiceHooks()));
    Tick(1);  // fired: expired, still held until the release
    EXPECT_FALSE(SetMMTimerServiceHooks(GetDefaultMMTimerServiceHooks()));
    EXPECT_EQ(timeKillEventEx(id), MMSYSERR_INVALPARAM);
}

}  // namespace
