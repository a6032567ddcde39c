// The threads kept for scheduler threads: a kept thread serves the next run clean, a batch wakes
// every thread it was handed, and no thread outlives its idle life, an early end or its set.
#include "zontara/core/scheduler_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <vector>

#include "platform/sync.h"
#include "platform/thread.h"
#include "scheduler_test_support.h"

namespace {

using namespace std::chrono_literals;

// What a run saw of its thread.
struct Sighting {
    DWORD dwThreadId = 0;
    int nPriority = THREAD_PRIORITY_ERROR_RETURN;
    bool bMessageWaiting = true;
    // Left for the next run on the same thread.
    bool bLeaveTraces = false;
    bool bExitThread = false;
};

DWORD Look(LPVOID pParameter) {
    auto& sighting = *static_cast<Sighting*>(pParameter);
    sighting.dwThreadId = GetCurrentThreadId();
    sighting.nPriority = GetThreadPriority(GetCurrentThread());
    MSG msg;
    sighting.bMessageWaiting = PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
    if (sighting.bLeaveTraces) {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0);
    }
    if (sighting.bExitThread) {
        ExitThread(3);
    }
    return 0;
}

void RunToEnd(CSchedulerWorkers& workers, Sighting& sighting) {
    const std::shared_ptr<CSchedulerWorkers::CRun> pRun = workers.Start(Look, &sighting);
    ASSERT_NE(pRun, nullptr);
    pRun->WaitForEnd();
    EXPECT_EQ(pRun->GetThreadId(), sighting.dwThreadId);
}

TEST(SchedulerWorkersTest, AKeptThreadServesTheNextRunClean) {
    CSchedulerWorkers workers(1min, 8);
    Sighting first;
    first.bLeaveTraces = true;
    RunToEnd(workers, first);
    EXPECT_EQ(workers.GetParkedCount(), 1u);

    Sighting second;
    RunToEnd(workers, second);
    EXPECT_EQ(second.dwThreadId, first.dwThreadId);
    EXPECT_EQ(second.nPriority, THREAD_PRIORITY_NORMAL);
    EXPECT_FALSE(second.bMessageWaiting);
}

TEST(SchedulerWorkersTest, ABatchRunsEveryRoutineOnKeptThreadsAtOnce) {
    constexpr int kRuns = 40;
    CSchedulerWorkers workers(1min, kRuns);
    // Every run waits for all the others, so each needs its own thread and all must be awake.
    std::atomic<int> nArrived{0};
    struct Rendezvous {
        std::atomic<int>* pArrived;
        int nAll;
        DWORD dwThreadId = 0;
    };
    const auto meet = [](LPVOID pParameter) -> DWORD {
        auto& rendezvous = *static_cast<Rendezvous*>(pParameter);
        rendezvous.dwThreadId = GetCurrentThreadId();
        rendezvous.pArrived->fetch_add(1);
        rendezvous.pArrived->notify_all();
        for (int n = rendezvous.pArrived->load(); n < rendezvous.nAll;
             n = rendezvous.pArrived->load()) {
            rendezvous.pArrived->wait(n);
        }
        return 0;
    };
    std::set<DWORD> kept;
    for (int nRound = 0; nRound < 2; ++nRound) {
        std::vector<Rendezvous> rendezvous(kRuns, Rendezvous{&nArrived, kRuns * (nRound + 1)});
        std::vector<std::shared_ptr<CSchedulerWorkers::CRun>> runs;
        {
            CSchedulerWorkers::CStartBatch batch(workers);
            for (Rendezvous& one : rendezvous) {
                runs.push_back(batch.Start(meet, &one));
                ASSERT_NE(runs.back(), nullptr);
            }
        }
        std::set<DWORD> threads;
        for (size_t i = 0; i < runs.size(); ++i) {
            runs[i]->WaitForEnd();
            EXPECT_EQ(runs[i]->GetThreadId(), rendezvous[i].dwThreadId);
            threads.insert(rendezvous[i].dwThreadId);
        }
        EXPECT_EQ(threads.size(), static_cast<size_t>(kRuns));
        if (nRound == 1) {
            EXPECT_EQ(threads, kept) << "the second round runs on the threads of the first";
        }
        kept = threads;
        EXPECT_EQ(workers.GetParkedCount(), static_cast<size_t>(kRuns));
    }
}

TEST(SchedulerWorkersTest, ThreadsEndWhenTheyMayNotStay) {
    // Idle life run out.
    {
        CSchedulerWorkers workers(20ms, 8);
        Sighting first;
        RunToEnd(workers, first);
        EXPECT_TRUE(WaitUntil([&] { return workers.GetParkedCount() == 0; }));
        Sighting second;
        RunToEnd(workers, second);
        EXPECT_NE(second.dwThreadId, first.dwThreadId);
    }
    // A routine that ends its thread.
    {
        CSchedulerWorkers workers(1min, 8);
        Sighting ending;
        ending.bExitThread = true;
        RunToEnd(workers, ending);
        EXPECT_EQ(workers.GetParkedCount(), 0u);
        Sighting next;
        RunToEnd(workers, next);
        EXPECT_NE(next.dwThreadId, ending.dwThreadId);
    }
    // No room to park: two runs at once, one place.
    {
        CSchedulerWorkers workers(1min, 1);
        std::atomic<bool> bRelease{false};
        const auto hold = [](LPVOID pParameter) -> DWORD {
            static_cast<std::atomic<bool>*>(pParameter)->wait(false);
            return 0;
        };
        const auto pFirst = workers.Start(hold, &bRelease);
        const auto pSecond = workers.Start(hold, &bRelease);
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pSecond, nullptr);
        EXPECT_NE(pFirst->GetThreadId(), pSecond->GetThreadId());
        bRelease = true;
        bRelease.notify_all();
        pFirst->WaitForEnd();
        pSecond->WaitForEnd();
        EXPECT_EQ(workers.GetParkedCount(), 1u);
    }
    // Each set's end has ended its parked threads: its destructor returned.
}

// A lock that follows an unlock at once hands a batch threads that have just ended their runs:
// the one parked last is picked first, as a root of the batch's wake-up tree, and may take its
// run before the batch wakes it. The runs it was to pass the wake-up to must start all the same.
// That moment is brief (about one round in tens of thousands meets it), hence the many rounds.
TEST(SchedulerWorkersTest, ABatchStartedAsItsThreadsParkRunsEveryRoutine) {
    constexpr int kRuns = 9;
    constexpr int kRounds = 20000;
    // Longer than any test: a run left to its thread's idle time-out would not start in time.
    CSchedulerWorkers workers(10min, kRuns);
    std::atomic<int> nStarted{0};
    const auto count = [](LPVOID pParameter) -> DWORD {
        static_cast<std::atomic<int>*>(pParameter)->fetch_add(1);
        return 0;
    };
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        nStarted = 0;
        std::vector<std::shared_ptr<CSchedulerWorkers::CRun>> runs;
        {
            CSchedulerWorkers::CStartBatch batch(workers);
            for (int i = 0; i < kRuns; ++i) {
                runs.push_back(batch.Start(count, &nStarted));
                ASSERT_NE(runs.back(), nullptr);
            }
        }
        ASSERT_TRUE(WaitUntil([&] { return nStarted.load() == kRuns; }))
            << "round " << nRound << ": " << nStarted.load() << " of " << kRuns << " runs started";
        for (const auto& pRun : runs)
            pRun->WaitForEnd();
    }
}

}  // namespace
