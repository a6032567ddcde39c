// The parameter-change and call-back queues, and the start request they carry.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/sync.h"
#include "platform/thread.h"
#include "scheduler_test_support.h"
#include "zontara/contract_ids.h"

namespace {

// Holds the scheduler thread inside a call-back until opened, so that changes pile up behind it.
class ThreadGate {
public:
    ThreadGate() {
        m_hEntered = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        m_hOpen = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    }
    ~ThreadGate() {
        CloseHandle(m_hEntered);
        CloseHandle(m_hOpen);
    }
    void Close(CScheduler& scheduler) {
        scheduler.QueueCallback(Hold, reinterpret_cast<DWORD_PTR>(this));
        WaitForSingleObject(m_hEntered, INFINITE);
    }
    void Open() { SetEvent(m_hOpen); }

private:
    static void Hold(DWORD_PTR dwUser) {
        auto* pGate = reinterpret_cast<ThreadGate*>(dwUser);
        SetEvent(pGate->m_hEntered);
        WaitForSingleObject(pGate->m_hOpen, INFINITE);
    }
    HANDLE m_hEntered;
    HANDLE m_hOpen;
};

BlockConfig ActiveEventBlock() {
    BlockConfig config;
    config.kind = Kind::ActiveEvent;
    config.bOwnWakeEvent = true;
    return config;
}

struct Fixture : ::testing::Test {
    CTestServices services;
    CScheduler scheduler{&services};
    CTestInstance active{ActiveEventBlock()};
    CTestInstance passive{BlockConfig{}};

    void SetUp() override {
        scheduler.AddBlock(&active);
        scheduler.AddBlock(&passive);
        ASSERT_TRUE(LockScheduler(scheduler));
    }
    void TearDown() override { EXPECT_TRUE(ReleaseScheduler(scheduler)); }
};

using SchedulerQueueTest = Fixture;

bool SameSets(const std::vector<ParamSet>& actual, const std::vector<ParamSet>& expected) {
    if (actual.size() != expected.size()) {
        return false;
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i].nParamID != expected[i].nParamID || actual[i].eType != expected[i].eType ||
            actual[i].nValue != expected[i].nValue) {
            return false;
        }
    }
    return true;
}

TEST_F(SchedulerQueueTest, ANewerValueReplacesAPendingOneWhileCommandsAreAllKept) {
    ThreadGate gate;
    gate.Close(scheduler);
    scheduler.QueueParamChange(&active, 0, CParamValue(1));
    scheduler.QueueParamChange(&passive, 0, CParamValue(5));
    scheduler.QueueParamChange(&active, 1, CParamValue());
    scheduler.QueueParamChange(&active, 0, CParamValue(2));
    scheduler.QueueParamChange(&active, 1, CParamValue());
    scheduler.QueueParamChange(&active, 0, CParamValue(3));
    gate.Open();

    ASSERT_TRUE(WaitUntil([&] { return active.Block().ParamLog().size() >= 3; }));
    ASSERT_TRUE(WaitUntil([&] { return passive.Block().ParamLog().size() >= 1; }));
    // The replaced value leaves the queue; its replacement goes to the tail.
    EXPECT_TRUE(SameSets(active.Block().ParamLog(),
                         {{1, ZTRP_NO_CAST, 0}, {1, ZTRP_NO_CAST, 0}, {0, ZTRP_INTEGER_CAST, 3}}));
    EXPECT_TRUE(SameSets(passive.Block().ParamLog(), {{0, ZTRP_INTEGER_CAST, 5}}));
}

TEST_F(SchedulerQueueTest, AChangeBetweenStopAndPrepareIsDiscardedAndOneWhileIdleApplied) {
    ASSERT_TRUE(scheduler.Start());
    ASSERT_TRUE(scheduler.Stop());
    scheduler.QueueParamChange(&active, 0, CParamValue(7));
    ASSERT_TRUE(scheduler.Prepare());

    scheduler.QueueParamChange(&active, 0, CParamValue(8));
    ASSERT_TRUE(WaitUntil([&] { return !active.Block().ParamLog().empty(); }));
    EXPECT_TRUE(SameSets(active.Block().ParamLog(), {{0, ZTRP_INTEGER_CAST, 8}}));
}

TEST_F(SchedulerQueueTest, CallbacksRunInOrderOnTheSchedulerThread) {
    struct Log {
        std::mutex mutex;
        std::vector<std::pair<int, DWORD>> calls;
    } log;
    struct Call {
        Log* pLog;
        int n;
    } calls[3] = {{&log, 1}, {&log, 2}, {&log, 3}};
    auto record = [](DWORD_PTR dwUser) {
        auto* pCall = reinterpret_cast<Call*>(dwUser);
        std::lock_guard lock(pCall->pLog->mutex);
        pCall->pLog->calls.emplace_back(pCall->n, GetCurrentThreadId());
    };
    IZontaraScheduler* pItf = nullptr;
    ASSERT_EQ(scheduler.QueryInterface(IID_IZontaraScheduler, reinterpret_cast<void**>(&pItf)),
              S_OK);
    for (Call& call : calls) {
        EXPECT_EQ(pItf->InvokeSchedulerCallback(active.Cookie(), record,
                                                reinterpret_cast<DWORD_PTR>(&call), 0),
                  S_OK);
    }
    pItf->Release();
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard lock(log.mutex);
        return log.calls.size() == 3;
    }));
    std::lock_guard lock(log.mutex);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log.calls[static_cast<size_t>(i)].first, i + 1);
        EXPECT_NE(log.calls[static_cast<size_t>(i)].second, GetCurrentThreadId());
        EXPECT_EQ(log.calls[static_cast<size_t>(i)].second, log.calls[0].second);
    }
}

TEST_F(SchedulerQueueTest, AStartRequestStartsTheIdleSchedulerAtTheNextChange) {
    scheduler.SetStartRequest();
    EXPECT_EQ(active.Block().Starts(), 0);  // setting a request signals nothing
    scheduler.QueueParamChange(&active, 0, CParamValue(1));
    ASSERT_TRUE(WaitUntil([&] { return active.Block().Starts() == 1; }));
    SetEvent(active.Block().WakeEvent());
    ASSERT_TRUE(WaitUntil([&] { return active.Block().Executions() >= 1; }));
    ASSERT_TRUE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Prepare());
}

}  // namespace
