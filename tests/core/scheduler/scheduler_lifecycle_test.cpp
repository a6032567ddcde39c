// The thread's life under the run control's actions, also the actions it does not expect and
// the starts that cannot get a wake source: no sender may wait for ever.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sync.h"
#include "scheduler_test_support.h"
#include "zontara/core/message_levels.h"

namespace {

BlockConfig ActiveEvent() {
    BlockConfig config;
    config.kind = Kind::ActiveEvent;
    config.bOwnWakeEvent = true;
    config.nOutputs = 1;
    return config;
}

BlockConfig PassiveFed() {
    BlockConfig config;
    config.nInputs = 1;
    return config;
}

void RunPass(CTestInstance& active) {
    const int nBefore = active.PassesEnded();
    SetEvent(active.Block().WakeEvent());
    ASSERT_TRUE(WaitUntil([&] { return active.PassesEnded() == nBefore + 1; }));
}

struct SchedulerLifecycleTest : ::testing::Test {
    CTestServices services;
    CScheduler scheduler{&services};
    CTestInstance active{ActiveEvent()};
    CTestInstance passive{PassiveFed()};

    void SetUp() override {
        CTestInstance::Link(active, 0, passive, 0);
        scheduler.AddBlock(&active);
        scheduler.AddBlock(&passive);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const ReportedMessage& message : services.Messages()) {
            texts.push_back(message.text);
        }
        return texts;
    }
};

TEST_F(SchedulerLifecycleTest, AnUnexpectedActionIsRefusedAndTheStateKept) {
    ASSERT_TRUE(scheduler.Create(FALSE));
    ASSERT_TRUE(scheduler.Init());
    EXPECT_FALSE(scheduler.Start());  // initialising
    ASSERT_TRUE(scheduler.InitBlock(&active));
    ASSERT_TRUE(scheduler.InitBlock(&passive));
    ASSERT_TRUE(scheduler.Check());
    EXPECT_FALSE(scheduler.DoneBlock(&active));  // checking
    ASSERT_TRUE(scheduler.Prepare());
    ASSERT_TRUE(scheduler.Start());
    EXPECT_FALSE(scheduler.Prepare());  // running: it keeps running
    RunPass(active);
    EXPECT_EQ(passive.Block().Executions(), 1);
    ASSERT_TRUE(scheduler.Stop());
    EXPECT_FALSE(scheduler.Start());  // stopped: only Prepare brings it back
    EXPECT_EQ(active.Block().Starts(), 1);
    ASSERT_TRUE(scheduler.Prepare());
    ASSERT_TRUE(scheduler.Start());
    EXPECT_EQ(active.Block().Starts(), 2);
    ASSERT_TRUE(scheduler.Stop());
    // A release straight after a stop.
    ASSERT_TRUE(scheduler.Done());
    EXPECT_FALSE(scheduler.Init());  // releasing
    ASSERT_TRUE(scheduler.DoneBlock(&active));
    ASSERT_TRUE(scheduler.DoneBlock(&passive));
    ASSERT_TRUE(scheduler.Finish());
    ASSERT_TRUE(scheduler.Destroy());
    EXPECT_FALSE(active.IsConnected());
}

struct DestroyCase {
    const char* name;
    std::function<bool(CScheduler&, CTestInstance&, CTestInstance&)> bringUp;
    int nStops;
};

class SchedulerDestroyTest : public SchedulerLifecycleTest,
                             public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(SchedulerDestroyTest, DestroyEndsTheThreadFromAnyState) {
    ASSERT_TRUE(GetParam().bringUp(scheduler, active, passive));
    EXPECT_TRUE(scheduler.Destroy());
    EXPECT_FALSE(active.IsConnected());
    EXPECT_FALSE(passive.IsConnected());
    EXPECT_EQ(active.Block().Stops(), GetParam().nStops);
    EXPECT_EQ(scheduler.GetWakeMode(), SCHEDULER_WAKE_NOT_CHOSEN);
}

INSTANTIATE_TEST_SUITE_P(
    States, SchedulerDestroyTest,
    ::testing::Values(DestroyCase{"Created",
                                  [](CScheduler& s, CTestInstance&, CTestInstance&) {
                                      return s.Create(FALSE) != FALSE;
                                  },
                                  0},
                      DestroyCase{"Initialising",
                                  [](CScheduler& s, CTestInstance& a, CTestInstance&) {
                                      return s.Create(FALSE) && s.Init() && s.InitBlock(&a);
                                  },
                                  0},
                      DestroyCase{"Running",
                                  [](CScheduler& s, CTestInstance&, CTestInstance&) {
                                      return LockScheduler(s) && s.Start();
                                  },
                                  1},
                      DestroyCase{"Stopped",
                                  [](CScheduler& s, CTestInstance&, CTestInstance&) {
                                      return LockScheduler(s) && s.Start() && s.Stop();
                                  },
                                  1}),
    [](const ::testing::TestParamInfo<DestroyCase>& info) { return info.param.name; });

TEST_F(SchedulerLifecycleTest, AFailedConnectionFailsTheCreationAndLeavesLaterBlocksAlone) {
    CScheduler failing(&services);
    BlockConfig refusing = ActiveEvent();
    refusing.bFailConnect = true;
    CTestInstance first(ActiveEvent());
    CTestInstance second(refusing);
    CTestInstance third(PassiveFed());
    for (CTestInstance* pInstance : {&first, &second, &third}) {
        failing.AddBlock(pInstance);
    }
    EXPECT_FALSE(failing.Create(FALSE));
    EXPECT_TRUE(first.IsConnected());
    EXPECT_FALSE(third.IsConnected());
    ASSERT_EQ(Texts(), (std::vector<std::string>{"BlockInstance::ConnectToScheduler() failed.\n"}));
    EXPECT_EQ(services.Messages()[0].nLevel, MESSAGE_LEVEL_WARNING);
    // The blocks never connected refuse to disconnect: reported, and the result fails.
    EXPECT_FALSE(failing.Destroy());
    EXPECT_FALSE(first.IsConnected());
    EXPECT_EQ(Texts().size(), 3u);
}

TEST_F(SchedulerLifecycleTest, AStartWithoutAnEventToWaitOnFails) {
    ASSERT_TRUE(LockScheduler(scheduler));
    scheduler.SetWakeEvent(nullptr);
    EXPECT_FALSE(scheduler.Start());
    EXPECT_EQ(active.Block().Starts(), 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Can't create wake event.\n"}));
    // With an event it starts.
    scheduler.SetWakeEvent(active.Block().WakeEvent());
    ASSERT_TRUE(scheduler.Start());
    RunPass(active);
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
    EXPECT_TRUE(ReleaseScheduler(scheduler));
}

TEST_F(SchedulerLifecycleTest, AStartWithoutAPollingTimerFailsAndKeepsNoEvent) {
    CScheduler polling(&services);
    BlockConfig config;
    config.kind = Kind::ActivePolling;
    CTestInstance poller(config);
    polling.AddBlock(&poller);
    ASSERT_TRUE(LockScheduler(polling));
    services.RefuseTimers(true);
    EXPECT_FALSE(polling.Start());
    EXPECT_EQ(poller.Block().Starts(), 0);
    EXPECT_EQ(polling.GetWakeEvent(), nullptr);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Can't create timer. timeSetEventEx() failed.\n"}));
    EXPECT_EQ(services.Messages()[0].nLevel, MESSAGE_LEVEL_ERROR);
    services.RefuseTimers(false);
    ASSERT_TRUE(polling.Start());
    ASSERT_TRUE(WaitUntil([&] { return poller.PassesEnded() >= 1; }));
    ASSERT_TRUE(polling.Stop());
    ASSERT_TRUE(polling.Prepare());
    EXPECT_TRUE(ReleaseScheduler(polling));
}

TEST_F(SchedulerLifecycleTest, AnOwnEventHandedOverWhilePollingEndsThePollingTimer) {
    CScheduler polling(&services);
    BlockConfig config;
    config.kind = Kind::ActivePolling;
    config.dwPollingMs = 1000;
    CTestInstance poller(config);
    polling.AddBlock(&poller);
    ASSERT_TRUE(LockScheduler(polling));
    ASSERT_TRUE(polling.Start());
    ASSERT_TRUE(WaitUntil([&] { return poller.PassesEnded() == 1; }));  // the first, at once

    HANDLE hOwn = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(polling.SetWakeEvent(hOwn), S_OK);
    EXPECT_EQ(services.TimersKilled(), 1);
    SetEvent(hOwn);
    ASSERT_TRUE(WaitUntil([&] { return poller.PassesEnded() == 2; }));
    ASSERT_TRUE(polling.Stop());
    ASSERT_TRUE(polling.Prepare());
    EXPECT_EQ(polling.GetWakeEvent(), hOwn);  // the block's own event stays the block's
    EXPECT_TRUE(ReleaseScheduler(polling));
    CloseHandle(hOwn);
}

TEST_F(SchedulerLifecycleTest, ProfilingRecordsGetOneSamplePerExecutionAndPass) {
    ASSERT_TRUE(LockScheduler(scheduler, TRUE));
    ASSERT_NE(active.GetThreadProfileStats(), nullptr);
    EXPECT_EQ(passive.GetThreadProfileStats(), nullptr);
    EXPECT_EQ(passive.GetProfileStats()->GetThreadStats(), active.GetThreadProfileStats());
    ASSERT_TRUE(scheduler.Start());
    for (int i = 0; i < 3; ++i) {
        RunPass(active);
    }
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
    EXPECT_EQ(active.GetThreadProfileStats()->GetSamples(), 3);
    EXPECT_EQ(active.GetProfileStats()->GetSamples(), 3);
    EXPECT_EQ(passive.GetProfileStats()->GetSamples(), 3);
    EXPECT_TRUE(ReleaseScheduler(scheduler));
}

}  // namespace
