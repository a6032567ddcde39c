// What wakes a running scheduler for its passes: the active block's own event, its polling time,
// or the default polling period; and how a polling scheduler catches up with late wakes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/sync.h"
#include "scheduler_test_support.h"
#include "zontara/core/message_levels.h"

namespace {

struct WakeCase {
    const char* name;
    Kind kind;
    bool bOwnWakeEvent;
    DWORD dwPollingMs;
    std::vector<UINT> timerPeriods;  // the polling timers made by the start
};

class SchedulerWakeTest : public ::testing::TestWithParam<WakeCase> {};

TEST_P(SchedulerWakeTest, TheChosenSourceDrivesThePasses) {
    const WakeCase& param = GetParam();
    BlockConfig config;
    config.kind = param.kind;
    config.bOwnWakeEvent = param.bOwnWakeEvent;
    config.dwPollingMs = param.dwPollingMs;
    CTestServices services;
    CScheduler scheduler(&services);
    CTestInstance active(config);
    scheduler.AddBlock(&active);
    ASSERT_TRUE(LockScheduler(scheduler));
    ASSERT_TRUE(scheduler.Start());

    if (param.bOwnWakeEvent) {
        // An auto-reset event: one pass per signal.
        for (int i = 1; i <= 3; ++i) {
            SetEvent(active.Block().WakeEvent());
            ASSERT_TRUE(WaitUntil([&] { return active.PassesEnded() == i; }));
        }
    } else {
        ASSERT_TRUE(WaitUntil([&] { return active.PassesEnded() >= 3; }));
    }
    EXPECT_EQ(services.TimerPeriods(), param.timerPeriods);

    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
    // The block's own event outlives the stop; the scheduler's polling event does not.
    EXPECT_EQ(scheduler.GetWakeEvent(), param.bOwnWakeEvent ? active.Block().WakeEvent() : nullptr);
    EXPECT_TRUE(ReleaseScheduler(scheduler));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SchedulerWakeTest,
    ::testing::Values(WakeCase{"OwnEvent", Kind::ActiveEvent, true, 0, {}},
                      WakeCase{"PollingTime", Kind::ActivePolling, false, 5, {5}},
                      WakeCase{"DefaultPolling", Kind::ActivePolling, false, 0, {100}}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return info.param.name; });

TEST(SchedulerWakeRestartTest, EachStartMakesAFreshPollingSource) {
    BlockConfig config;
    config.kind = Kind::ActivePolling;
    config.dwPollingMs = 2;
    CTestServices services;
    CScheduler scheduler(&services);
    CTestInstance active(config);
    scheduler.AddBlock(&active);
    ASSERT_TRUE(LockScheduler(scheduler));
    for (int nRun = 1; nRun <= 3; ++nRun) {
        const int nBefore = active.PassesEnded();
        ASSERT_TRUE(scheduler.Start());
        ASSERT_TRUE(WaitUntil([&] { return active.PassesEnded() >= nBefore + 2; }));
        ASSERT_TRUE(scheduler.Stop());
        ASSERT_TRUE(scheduler.Prepare());
    }
    EXPECT_EQ(services.TimerPeriods(), (std::vector<UINT>{2, 2, 2}));
    EXPECT_EQ(active.Block().Starts(), 3);
    EXPECT_EQ(active.Block().Stops(), 3);
    EXPECT_TRUE(ReleaseScheduler(scheduler));
}

// The polling timer's firings that a wake merges each bring a pass of their own; a stall of more
// periods than the scheduler catches up brings one pass and one warning. The timer's own period is
// long, so that every firing here is the test's.
class SchedulerCatchUpTest : public ::testing::Test {
protected:
    SchedulerCatchUpTest() : scheduler(&services), active(MakeConfig()) {
        scheduler.AddBlock(&active);
    }

    static BlockConfig MakeConfig() {
        BlockConfig config;
        config.kind = Kind::ActivePolling;
        config.dwPollingMs = 600000;
        return config;
    }
    // Each firing also sets the wake event, so the thread may take them in one wake or several.
    void Fire(int nFirings) {
        for (int i = 0; i < nFirings; ++i) {
            scheduler.OnPollingTick();
        }
    }
    // Holds the thread in a scheduler call-back while the timer fires, so that it takes every
    // firing in one wake, as after a stall.
    void FireDuringStall(int nFirings) {
        m_hold.bHeld.store(true);
        scheduler.QueueCallback(
            [](DWORD_PTR dwUser) {
                auto* pHold = reinterpret_cast<Hold*>(dwUser);
                pHold->bHolding.store(true);
                while (pHold->bHeld.load()) {
                    std::this_thread::yield();
                }
                pHold->bHolding.store(false);
            },
            reinterpret_cast<DWORD_PTR>(&m_hold));
        ASSERT_TRUE(WaitUntil([&] { return m_hold.bHolding.load(); }));
        Fire(nFirings);
        m_hold.bHeld.store(false);
        ASSERT_TRUE(WaitUntil([&] { return !m_hold.bHolding.load(); }));
    }
    int SkipWarnings() {
        int nWarnings = 0;
        for (const ReportedMessage& message : services.Messages()) {
            if (message.text.find("skipped") != std::string::npos) {
                EXPECT_EQ(message.nLevel, MESSAGE_LEVEL_WARNING);
                ++nWarnings;
            }
        }
        return nWarnings;
    }
    // Waits for the count, then gives the thread time for a pass too many.
    ::testing::AssertionResult SettlesAt(int nPasses) {
        if (!WaitUntil([&] { return active.PassesEnded() >= nPasses; })) {
            return ::testing::AssertionFailure() << "only " << active.PassesEnded() << " passes";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (active.PassesEnded() != nPasses) {
            return ::testing::AssertionFailure() << active.PassesEnded() << " passes";
        }
        return ::testing::AssertionSuccess();
    }

    struct Hold {
        std::atomic<bool> bHeld{false};
        std::atomic<bool> bHolding{false};
    };

    CTestServices services;
    CScheduler scheduler;
    CTestInstance active;
    Hold m_hold;
};

TEST_F(SchedulerCatchUpTest, EveryPeriodThatFellDueGetsItsPass) {
    ASSERT_TRUE(LockScheduler(scheduler));
    ASSERT_TRUE(scheduler.Start());
    // The pass at the start is the only one until the timer fires.
    ASSERT_TRUE(SettlesAt(1));
    Fire(5);
    EXPECT_TRUE(SettlesAt(6));
    FireDuringStall(40);
    EXPECT_TRUE(SettlesAt(46));
    EXPECT_EQ(SkipWarnings(), 0);
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
    EXPECT_TRUE(ReleaseScheduler(scheduler));
}

TEST_F(SchedulerCatchUpTest, ALongStallSkipsWithOneWarning) {
    ASSERT_TRUE(LockScheduler(scheduler));
    ASSERT_TRUE(scheduler.Start());
    ASSERT_TRUE(SettlesAt(1));
    FireDuringStall(200);
    EXPECT_TRUE(SettlesAt(2));
    // A second stall in the same run is skipped without another warning.
    FireDuringStall(200);
    EXPECT_TRUE(SettlesAt(3));
    EXPECT_EQ(SkipWarnings(), 1);
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
    EXPECT_TRUE(ReleaseScheduler(scheduler));
}

}  // namespace
