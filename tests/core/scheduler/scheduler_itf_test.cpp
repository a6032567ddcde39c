// The scheduler interface's identity and the operations it carries out on the scheduler itself.
#include <gtest/gtest.h>

#include <vector>

#include "scheduler_test_support.h"
#include "zontara/contract_ids.h"

namespace {

TEST(SchedulerIdentityTest, TheTearOffCountsOnlyOnceABlockHasAskedForIt) {
    CScheduler scheduler;
    // Not connected: counting does nothing.
    EXPECT_EQ(scheduler.AddRef(), 0u);
    EXPECT_EQ(scheduler.Release(), 0u);
    void* pv = &scheduler;
    EXPECT_EQ(scheduler.QueryInterface(IID_IZontaraBlock, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);

    IZontaraScheduler* pItf = nullptr;
    ASSERT_EQ(scheduler.QueryInterface(IID_IZontaraScheduler, reinterpret_cast<void**>(&pItf)),
              S_OK);
    IZontaraSchedulerEx* pEx = nullptr;
    ASSERT_EQ(pItf->QueryInterface(IID_IZontaraSchedulerEx, reinterpret_cast<void**>(&pEx)), S_OK);
    IUnknown* pUnknown = nullptr;
    ASSERT_EQ(pEx->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnknown)), S_OK);
    EXPECT_EQ(pUnknown, static_cast<IUnknown*>(&scheduler));
    EXPECT_EQ(pUnknown->Release(), 2u);
    EXPECT_EQ(pEx->Release(), 1u);
    EXPECT_EQ(pItf->Release(), 0u);  // the tear-off is gone; a new one comes on request
    ASSERT_EQ(scheduler.QueryInterface(IID_IZontaraSchedulerEx, reinterpret_cast<void**>(&pEx)),
              S_OK);
    EXPECT_EQ(pEx->Release(), 0u);
}

BlockConfig WithKind(Kind kind) {
    BlockConfig config;
    config.kind = kind;
    return config;
}

struct SchedulerItfTest : ::testing::Test {
    CTestServices services;
    CScheduler scheduler{&services};
    CTestInstance active{WithKind(Kind::ActivePolling)};
    CTestInstance passive{WithKind(Kind::Passive)};
    IZontaraScheduler* pItf = nullptr;

    void SetUp() override {
        scheduler.AddBlock(&active);
        scheduler.AddBlock(&passive);
        ASSERT_TRUE(LockScheduler(scheduler));
        ASSERT_EQ(scheduler.QueryInterface(IID_IZontaraScheduler, reinterpret_cast<void**>(&pItf)),
                  S_OK);
    }
    void TearDown() override {
        pItf->Release();
        EXPECT_TRUE(ReleaseScheduler(scheduler));
    }
};

TEST_F(SchedulerItfTest, APassiveBlockCannotChooseTheWakeSource) {
    HANDLE hEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(pItf->SetWakeEvent(passive.Cookie(), hEvent), E_FAIL);
    EXPECT_EQ(pItf->SetPollingTime(passive.Cookie(), 10), E_FAIL);
    EXPECT_EQ(scheduler.GetWakeMode(), SCHEDULER_WAKE_NOT_CHOSEN);
    EXPECT_EQ(scheduler.GetWakeEvent(), nullptr);
    CloseHandle(hEvent);
}

TEST_F(SchedulerItfTest, APollingTimeChangesTheRunningTimerButNotARunningEventSource) {
    EXPECT_EQ(pItf->SetPollingTime(active.Cookie(), 50), S_OK);
    ASSERT_TRUE(scheduler.Start());
    scheduler.SetRunningFlag(TRUE);  // as the GUI thread does on the started notice
    EXPECT_EQ(pItf->SetPollingTime(active.Cookie(), 20), S_OK);
    EXPECT_EQ(services.TimerPeriods(), (std::vector<UINT>{50}));
    EXPECT_EQ(services.TimerChanges(), (std::vector<UINT>{20}));
    EXPECT_EQ(scheduler.GetPollingPeriod(), 20u);
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());

    HANDLE hEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(pItf->SetWakeEvent(active.Cookie(), hEvent), S_OK);
    EXPECT_EQ(pItf->SetPollingTime(active.Cookie(), 30), E_FAIL);
    EXPECT_EQ(scheduler.GetWakeMode(), SCHEDULER_WAKE_EVENT);
    scheduler.SetRunningFlag(FALSE);
    CloseHandle(hEvent);
}

TEST_F(SchedulerItfTest, ABlockTimerLivesUntilItIsKilled) {
    auto tick = [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {};
    UINT uTimer = 7;
    ASSERT_EQ(
        pItf->SetMultimediaTimer(active.Cookie(), 1000, 1, tick, 0, TIME_PERIODIC, 1000, &uTimer),
        S_OK);
    EXPECT_NE(uTimer, 0u);
    EXPECT_EQ(pItf->KillMultimediaTimer(active.Cookie(), uTimer), S_OK);
    EXPECT_EQ(pItf->KillMultimediaTimer(active.Cookie(), uTimer), E_FAIL);
}

TEST_F(SchedulerItfTest, StopFromAnIdleSchedulerAsksForAStart) {
    BOOL bStarted = TRUE;
    EXPECT_EQ(pItf->QueryInterface(IID_IZontaraSchedulerEx, nullptr), E_POINTER);
    IZontaraSchedulerEx* pEx = nullptr;
    ASSERT_EQ(pItf->QueryInterface(IID_IZontaraSchedulerEx, reinterpret_cast<void**>(&pEx)), S_OK);
    EXPECT_EQ(pEx->IsBlockStarted(active.Cookie(), &bStarted), S_OK);
    EXPECT_FALSE(bStarted);

    EXPECT_EQ(pItf->Stop(active.Cookie()), S_OK);
    scheduler.QueueParamChange(&active, 0, CParamValue(1));
    ASSERT_TRUE(WaitUntil([&] { return active.IsStarted(); }));
    EXPECT_EQ(pEx->IsBlockStarted(active.Cookie(), &bStarted), S_OK);
    EXPECT_TRUE(bStarted);
    pEx->Release();
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
}

}  // namespace
