// Execution passes: which blocks run, at what time stamps, and what a failure or a stop request
// does to the scheduler.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sync.h"
#include "scheduler_test_support.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/view_notices.h"

namespace {

BlockConfig Active(int nOutputs) {
    BlockConfig config;
    config.kind = Kind::ActiveEvent;
    config.bOwnWakeEvent = true;
    config.nOutputs = nOutputs;
    return config;
}

BlockConfig Passive(int nInputs, int nOutputs = 0) {
    BlockConfig config;
    config.nInputs = nInputs;
    config.nOutputs = nOutputs;
    return config;
}

// Wakes the active block's scheduler and waits until the pass has ended.
void RunPass(CTestInstance& active) {
    const int nBefore = active.PassesEnded();
    SetEvent(active.Block().WakeEvent());
    ASSERT_TRUE(WaitUntil([&] { return active.PassesEnded() == nBefore + 1; }));
}

TEST(SchedulerPassTest, PassiveBlocksRunOnlyOnNewDataOnTheirMainInput) {
    CTestServices services;
    CScheduler scheduler(&services);
    CTestInstance source(Active(2));
    CTestInstance fed(Passive(1));          // main input from output 0
    CTestInstance sideFed(Passive(2));      // main input from the silent output 1
    CTestInstance deactivated(Passive(1));  // fed, but not activated
    CTestInstance unconnected(Passive(1));  // main input not linked
    CTestInstance::Link(source, 0, fed, 0);
    CTestInstance::Link(source, 1, sideFed, 0);
    CTestInstance::Link(source, 0, sideFed, 1);
    CTestInstance::Link(source, 0, deactivated, 0);
    deactivated.SetActivated(FALSE);
    for (CTestInstance* pInstance : {&source, &fed, &sideFed, &deactivated, &unconnected}) {
        scheduler.AddBlock(pInstance);
    }
    ASSERT_TRUE(LockScheduler(scheduler));
    ASSERT_TRUE(scheduler.Start());

    // Output 1 stays silent: output 0 is published by hand before each pass.
    source.Block().SetPublishing(false);
    struct Publisher {
        static void Publish(CTestInstance& instance) {
            auto* pValue = static_cast<int*>(instance.LockOutput(0));
            ++*pValue;
            instance.UnlockOutput(0, 0);
        }
    };
    for (int i = 0; i < 3; ++i) {
        Publisher::Publish(source);
        RunPass(source);
    }
    // Nothing new: the flags of the last pass were cleared, so no passive block runs again.
    RunPass(source);

    EXPECT_EQ(source.Block().Executions(), 4);
    EXPECT_EQ(fed.Block().Executions(), 3);
    EXPECT_EQ(sideFed.Block().Executions(), 0);
    EXPECT_EQ(deactivated.Block().Executions(), 0);
    EXPECT_EQ(unconnected.Block().Executions(), 0);

    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
    EXPECT_TRUE(ReleaseScheduler(scheduler));
}

struct MinIntervalCase {
    DWORD dwMinInterval;
    std::vector<int> executedPasses;  // 0-based passes, fed every 30 ms
};

class SchedulerMinIntervalTest : public ::testing::TestWithParam<MinIntervalCase> {};

TEST_P(SchedulerMinIntervalTest, APassiveBlockRunsWhenItsMinimumIntervalHasPassed) {
    const MinIntervalCase& param = GetParam();
    CTestServices services;
    CScheduler scheduler(&services);
    CTestInstance source(Active(1));
    CTestInstance limited(Passive(1, 1));
    CTestInstance::Link(source, 0, limited, 0);
    limited.SetMinInterval(param.dwMinInterval);
    scheduler.AddBlock(&source);
    scheduler.AddBlock(&limited);
    ASSERT_TRUE(LockScheduler(scheduler));
    ASSERT_TRUE(scheduler.Start());

    std::vector<DWORD> expectedStamps;
    for (int i = 0; i < 6; ++i) {
        const DWORD dwPassTime = 1000 + 30 * static_cast<DWORD>(i);
        services.SetTime(dwPassTime);
        RunPass(source);
        for (int executed : param.executedPasses) {
            if (executed == i) {
                expectedStamps.push_back(dwPassTime);
            }
        }
    }
    // The active block stamps its output with the pass time; the passive block finds it on its
    // main input and publishes under the same time (its current time).
    EXPECT_EQ(limited.Block().InputTimeStamps(), expectedStamps);
    EXPECT_EQ(limited.Output(0).dwTimeStamp.load(), expectedStamps.back());
    EXPECT_EQ(limited.Output(0).dwCounter.load(), expectedStamps.size());
    EXPECT_EQ(source.Output(0).dwCounter.load(), 6u);

    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
    EXPECT_TRUE(ReleaseScheduler(scheduler));
}

INSTANTIATE_TEST_SUITE_P(Intervals, SchedulerMinIntervalTest,
                         ::testing::Values(MinIntervalCase{0, {0, 1, 2, 3, 4, 5}},
                                           MinIntervalCase{40, {0, 2, 4}},
                                           MinIntervalCase{60, {0, 3}}));

// Two schedulers of one patch, each with its own view window notices.
struct TwoSchedulers : ::testing::Test {
    CTestViewWindow window;
    CTestPatchView patchView{window.Hwnd()};
    CTestBlockView failingView{&patchView};
    CTestServices services;
    std::unique_ptr<CTestInstance> failing;
    std::unique_ptr<CTestInstance> failingsPassive;
    CTestInstance other{Active(0)};
    CScheduler first{&services};
    CScheduler second{&services};

    void Build(const BlockConfig& failingConfig) {
        failing = std::make_unique<CTestInstance>(failingConfig, &failingView);
        failingsPassive = std::make_unique<CTestInstance>(Passive(1), &failingView);
        CTestInstance::Link(*failing, 0, *failingsPassive, 0);
        first.AddBlock(failing.get());
        first.AddBlock(failingsPassive.get());
        second.AddBlock(&other);
        ASSERT_TRUE(LockScheduler(first));
        ASSERT_TRUE(LockScheduler(second));
    }
    void TearDown() override {
        EXPECT_TRUE(ReleaseScheduler(first));
        EXPECT_TRUE(ReleaseScheduler(second));
    }
    bool StoppedNotice(CScheduler& scheduler, int nCount) {
        int n = 0;
        for (const PostedNotice& notice : window.Notices()) {
            n += notice.message == WM_SCHEDULER_STOPPED &&
                         notice.wParam == reinterpret_cast<WPARAM>(&scheduler)
                     ? 1
                     : 0;
        }
        return n == nCount;
    }
};

TEST_F(TwoSchedulers, AFailedExecuteStopsOnlyItsOwnSchedulerWhichCanStartAgain) {
    BlockConfig config = Active(1);
    config.nFailOnExecute = 2;
    Build(config);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());

    RunPass(*failing);
    SetEvent(failing->Block().WakeEvent());
    ASSERT_TRUE(WaitUntil([&] { return failingsPassive->Block().Stops() == 1; }));
    EXPECT_EQ(failing->Block().Stops(), 1);
    EXPECT_EQ(first.GetFailedBlock(), failing.get());
    // The failing pass ran no further block.
    EXPECT_EQ(failingsPassive->Block().Executions(), 1);
    ASSERT_TRUE(WaitUntil([&] { return StoppedNotice(first, 1); }));
    EXPECT_TRUE(StoppedNotice(second, 0));

    const std::vector<ReportedMessage> messages = services.Messages();
    ASSERT_EQ(messages.size(), 2u);
    const auto cookie = reinterpret_cast<DWORD_PTR>(&failingView);
    EXPECT_EQ(messages[0].dwCookie, cookie);
    EXPECT_EQ(messages[0].text, "\nBlockInstance::Execute() FAILED!\nStopping owner thread... ");
    EXPECT_EQ(messages[0].nLevel, MESSAGE_LEVEL_WARNING);
    EXPECT_EQ(messages[1].dwCookie, cookie);
    EXPECT_EQ(messages[1].text, "stopped.\n");
    EXPECT_EQ(messages[1].nLevel, MESSAGE_LEVEL_SYSTEM + MESSAGE_CONTINUATION);

    // The other scheduler runs on.
    RunPass(other);
    RunPass(other);
    EXPECT_EQ(other.Block().Executions(), 2);
    EXPECT_EQ(other.Block().Stops(), 0);

    // Back to idle: a start needs no Prepare.
    ASSERT_TRUE(first.Start());
    RunPass(*failing);
    EXPECT_EQ(failing->Block().Executions(), 3);
    EXPECT_EQ(failing->Block().Starts(), 2);

    ASSERT_TRUE(first.Stop());
    ASSERT_TRUE(first.Prepare());
    ASSERT_TRUE(second.Stop());
    ASSERT_TRUE(second.Prepare());
}

TEST_F(TwoSchedulers, ABlockCallingStopEndsItsSchedulerAfterThePass) {
    BlockConfig config = Active(1);
    config.nStopOnExecute = 2;
    Build(config);
    ASSERT_TRUE(first.Start());

    RunPass(*failing);
    RunPass(*failing);  // asks for the stop, and the pass still runs to its end
    ASSERT_TRUE(WaitUntil([&] { return failing->Block().Stops() == 1; }));
    EXPECT_EQ(failingsPassive->Block().Executions(), 2);
    ASSERT_TRUE(WaitUntil([&] { return StoppedNotice(first, 1); }));
    EXPECT_TRUE(services.Messages().empty());

    ASSERT_TRUE(first.Start());
    EXPECT_EQ(failing->Block().Starts(), 2);
    ASSERT_TRUE(first.Stop());
    ASSERT_TRUE(first.Prepare());
}

TEST_F(TwoSchedulers, AFailedStartStopsTheBlocksStartedBeforeIt) {
    Build(Active(1));
    // A second scheduler whose later block refuses to start.
    CScheduler third(&services);
    CTestInstance head(Active(1));
    BlockConfig refusing = Passive(1);
    refusing.bFailStart = true;
    CTestInstance tail(refusing);
    CTestInstance::Link(head, 0, tail, 0);
    third.AddBlock(&head);
    third.AddBlock(&tail);
    ASSERT_TRUE(LockScheduler(third));

    EXPECT_FALSE(third.Start());
    EXPECT_EQ(head.Block().Starts(), 1);
    EXPECT_EQ(head.Block().Stops(), 1);
    EXPECT_EQ(tail.Block().Stops(), 0);  // never started, so never stopped
    EXPECT_FALSE(head.IsStarted());
    EXPECT_TRUE(ReleaseScheduler(third));
}

}  // namespace
