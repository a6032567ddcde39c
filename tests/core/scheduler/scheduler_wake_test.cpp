// What wakes a running scheduler for its passes: the active block's own event, its polling time,
// or the default polling period.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sync.h"
#include "scheduler_test_support.h"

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

}  // namespace
