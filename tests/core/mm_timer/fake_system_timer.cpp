#include "fake_system_timer.h"

#include <chrono>
#include <future>
#include <thread>

#include "zontara/core/engine_clock.h"

FakeSystemTimer g_fake;

namespace {

std::thread g_tickThread;

DWORD FakeTimeStamp() {
    return g_fake.now;
}

LONGLONG FakeCounter() {
    return g_fake.counter;
}

MMRESULT FakeDevCaps(LPTIMECAPS ptc, UINT cbtc) {
    if (ptc == nullptr || cbtc < sizeof(TIMECAPS)) {
        return TIMERR_NOCANDO;
    }
    ptc->wPeriodMin = 1;
    ptc->wPeriodMax = 1000000;
    return MMSYSERR_NOERROR;
}

MMRESULT FakeSetSystemTimer(UINT uDelay, UINT, LPTIMECALLBACK lpTimeProc, DWORD_PTR, UINT fuEvent) {
    if (g_fake.refuseStart) {
        return 0;
    }
    ++g_fake.starts;
    g_fake.period = uDelay;
    g_fake.startedAsMasterProc =
        lpTimeProc == mmTimerExMasterProc && (fuEvent & TIME_PERIODIC) != 0;
    g_fake.running = 100 + static_cast<UINT>(g_fake.starts);
    return g_fake.running;
}

MMRESULT FakeKillSystemTimer(UINT uTimerID) {
    if (uTimerID == 0 || uTimerID != g_fake.running) {
        ++g_fake.badKills;
        return MMSYSERR_INVALPARAM;
    }
    ++g_fake.kills;
    g_fake.running = 0;
    if (g_fake.tickDuringKill) {
        std::packaged_task<void()> tick([uTimerID] { mmTimerExMasterProc(uTimerID, 0, 0, 0, 0); });
        std::future<void> done = tick.get_future();
        if (g_tickThread.joinable()) {
            g_tickThread.join();  // blocked by an earlier kill, free since
        }
        g_tickThread = std::thread(std::move(tick));
        // Only a deadlock reaches the time-out; the blocked tick is joined after the test, once
        // the lock has been given back.
        g_fake.tickWasBlocked =
            done.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
        if (!g_fake.tickWasBlocked) {
            g_tickThread.join();
        }
    }
    return TIMERR_NOERROR;
}

MMRESULT FakeRescheduleSystemTimer(UINT uTimerID, UINT uDelay) {
    if (uTimerID == 0 || uTimerID != g_fake.running) {
        ++g_fake.badKills;
        return MMSYSERR_INVALPARAM;
    }
    g_fake.reschedules.emplace_back(g_fake.now, uDelay);
    return TIMERR_NOERROR;
}

}  // namespace

std::vector<DWORD> FiringLog::Times() const {
    std::vector<DWORD> times;
    for (const Firing& firing : firings) {
        times.push_back(firing.at);
    }
    return times;
}

void RecordFiring(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2) {
    EXPECT_EQ(uMsg, 0u);
    EXPECT_EQ(dw1, 0u);
    EXPECT_EQ(dw2, 0u);
    auto* log = reinterpret_cast<FiringLog*>(dwUser);
    log->firings.push_back(Firing{uTimerID, g_fake.now});
    g_fake.counter += log->counterPerFiring;
}

void FakeTimerTest::SetUp() {
    g_fake = FakeSystemTimer{};
    ASSERT_TRUE(SetMMTimerServiceHooks(MMTimerServiceHooks{
        FakeTimeStamp, FakeCounter, FakeDevCaps, FakeSetSystemTimer, FakeKillSystemTimer}));
    SetCatchUp(false);
    g_fake = FakeSystemTimer{};
}

void FakeTimerTest::TearDown() {
    for (std::uintptr_t patch = 0; patch < 4; ++patch) {
        timeKillAllEventsEx(patch == 0 ? nullptr : FakePatch(patch));
    }
    if (g_tickThread.joinable()) {
        g_tickThread.join();
    }
    EXPECT_EQ(g_fake.badKills, 0);
    EXPECT_EQ(g_fake.running, 0u) << "the system timer outlived the last timer";
    EXPECT_TRUE(SetMMTimerServiceHooks(GetDefaultMMTimerServiceHooks()));
    SetPerformanceFrequency(0);
}

void FakeTimerTest::Tick(DWORD now) {
    g_fake.now = now;
    mmTimerExMasterProc(g_fake.running, 0, 0, 0, 0);
}

void FakeTimerTest::UseReschedule() {
    ASSERT_TRUE(SetMMTimerServiceHooks(MMTimerServiceHooks{FakeTimeStamp, FakeCounter, FakeDevCaps,
                                                           FakeSetSystemTimer, FakeKillSystemTimer,
                                                           FakeRescheduleSystemTimer}));
}

void FakeTimerTest::SetCatchUp(bool on) {
    // The keep-alive call sets the catch-up from the counter's frequency; its timer goes at once.
    CPatchData* const patch = FakePatch(3);
    SetPerformanceFrequency(on ? 10000000 : 0);
    const FakeSystemTimer before = g_fake;
    timeKeepAliveEx(patch);
    timeKillAllEventsEx(patch);
    g_fake.starts = before.starts;
    g_fake.kills = before.kills;
}
