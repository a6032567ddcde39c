#include "zontara/core/scheduler_workers.h"

#include <algorithm>
#include <utility>

#include "platform/sync.h"
#include "platform/thread_scheduling.h"

// The record of one thread, under the set's lock. Records outlive their threads (a record whose
// thread ended serves the next new one), so that a worker waking others never reaches one gone.
struct CSchedulerWorkers::Worker {
    explicit Worker(CSchedulerWorkers& owner) : workers(owner) {}
    CSchedulerWorkers& workers;
    std::shared_ptr<CRun> run;
    DWORD dwThreadId = 0;
    std::condition_variable wake;
    // Held workers this one wakes when it is woken, before it runs its own routine.
    std::vector<Worker*> relay;
};

namespace {

// Set however the routine leaves, ExitThread's unwinding included, so that no wait for its end
// hangs.
struct EndOfRun {
    std::atomic<bool>& bEnded;
    ~EndOfRun() {
        bEnded.store(true, std::memory_order_release);
        bEnded.notify_all();
    }
};

// What a routine may have left on its thread that the next must not find.
void ResetThread() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace

CSchedulerWorkers::CSchedulerWorkers(std::chrono::milliseconds idleLife, size_t nMostParked)
    : m_idleLife(idleLife), m_nMostParked(nMostParked) {}

CSchedulerWorkers::~CSchedulerWorkers() {
    std::unique_lock lock(m_lock);
    m_bClosing = true;
    for (Worker* pWorker : m_parked) {
        pWorker->wake.notify_one();
    }
    m_threadEnded.wait(lock, [this] { return m_nThreads == 0; });
}

CSchedulerWorkers& CSchedulerWorkers::Process() {
    static auto* pWorkers = new CSchedulerWorkers(std::chrono::minutes(1), 4096);
    return *pWorkers;
}

std::shared_ptr<CSchedulerWorkers::CRun> CSchedulerWorkers::Start(LPTHREAD_START_ROUTINE pRoutine,
                                                                  LPVOID pParameter) {
    return Start(pRoutine, pParameter, nullptr);
}

std::shared_ptr<CSchedulerWorkers::CRun> CSchedulerWorkers::Start(LPTHREAD_START_ROUTINE pRoutine,
                                                                  LPVOID pParameter,
                                                                  std::vector<Worker*>* pHeld) {
    auto pRun = std::make_shared<CRun>();
    pRun->m_pRoutine = pRoutine;
    pRun->m_pParameter = pParameter;
    Worker* pWorker = nullptr;
    {
        std::lock_guard lock(m_lock);
        if (!m_parked.empty()) {
            pWorker = m_parked.back();
            m_parked.pop_back();
            pRun->m_dwThreadId = pWorker->dwThreadId;
            pWorker->run = pRun;
            if (pHeld != nullptr) {
                pHeld->push_back(pWorker);
            } else {
                pWorker->wake.notify_one();
            }
            return pRun;
        }
        ++m_nThreads;
        pWorker = TakeRecord();
        pWorker->run = pRun;
    }
    // The thread needs no wait for its start: it touches nothing of the run's owner before the
    // routine does.
    DWORD dwThreadId = 0;
    HANDLE hThread = ::CreateThread(nullptr, 0, WorkerProc, pWorker, 0, &dwThreadId);
    if (hThread == nullptr) {
        std::lock_guard lock(m_lock);
        GiveRecordBack(pWorker);
        --m_nThreads;
        m_threadEnded.notify_all();
        return nullptr;
    }
    CloseHandle(hThread);
    pRun->m_dwThreadId = dwThreadId;
    return pRun;
}

void CSchedulerWorkers::WakeHeld(std::vector<Worker*> held) {
    // A tree of kFanOut roots, each worker waking kFanOut more.
    constexpr size_t kFanOut = 4;
    const size_t nCount = held.size();
    std::vector<Worker*> unrelayed;
    {
        std::lock_guard lock(m_lock);
        for (size_t i = 0; i < nCount; ++i) {
            // A worker can take its run before the batch wakes it (its wait timed out, woke
            // spuriously, or had not begun): it reads no relay after that, so its children are
            // woken from here rather than left to their own idle time-out.
            const bool bRelays = held[i]->run != nullptr;
            for (size_t nChild = (i + 1) * kFanOut; nChild < std::min(nCount, (i + 2) * kFanOut);
                 ++nChild) {
                (bRelays ? held[i]->relay : unrelayed).push_back(held[nChild]);
            }
        }
    }
    for (size_t i = 0; i < std::min(nCount, kFanOut); ++i) {
        held[i]->wake.notify_one();
    }
    for (Worker* pWorker : unrelayed) {
        pWorker->wake.notify_one();
    }
}

CSchedulerWorkers::CStartBatch::CStartBatch(CSchedulerWorkers& workers, size_t nRuns)
    : m_workers(workers) {
    const size_t nParked = workers.GetParkedCount();
    if (nRuns > nParked) {
        ztr::ReserveThreadWakes(nRuns - nParked);
    }
}

CSchedulerWorkers::CStartBatch::~CStartBatch() {
    Wake();
}

std::shared_ptr<CSchedulerWorkers::CRun> CSchedulerWorkers::CStartBatch::Start(
    LPTHREAD_START_ROUTINE pRoutine, LPVOID pParameter) {
    return m_workers.Start(pRoutine, pParameter, &m_held);
}

void CSchedulerWorkers::CStartBatch::Wake() {
    m_workers.WakeHeld(std::exchange(m_held, {}));
}

CSchedulerWorkers::Worker* CSchedulerWorkers::TakeRecord() {
    if (m_freeRecords.empty()) {
        m_records.push_back(std::make_unique<Worker>(*this));
        return m_records.back().get();
    }
    Worker* pWorker = m_freeRecords.back();
    m_freeRecords.pop_back();
    return pWorker;
}

void CSchedulerWorkers::GiveRecordBack(Worker* pWorker) {
    pWorker->run.reset();
    pWorker->relay.clear();
    m_freeRecords.push_back(pWorker);
}

size_t CSchedulerWorkers::GetParkedCount() const {
    std::lock_guard lock(m_lock);
    return m_parked.size();
}

DWORD CSchedulerWorkers::WorkerProc(LPVOID pParameter) {
    auto* pWorker = static_cast<Worker*>(pParameter);
    CSchedulerWorkers& workers = pWorker->workers;
    // Counted off last of all, however the thread leaves: the set may be destroyed right after.
    struct ThreadCount {
        CSchedulerWorkers& workers;
        Worker* pWorker;
        ~ThreadCount() {
            std::lock_guard lock(workers.m_lock);
            workers.GiveRecordBack(pWorker);
            --workers.m_nThreads;
            workers.m_threadEnded.notify_all();
        }
    } count{workers, pWorker};
    std::shared_ptr<CRun> pRun;
    {
        std::lock_guard lock(workers.m_lock);
        pWorker->dwThreadId = GetCurrentThreadId();
        pRun = std::move(pWorker->run);
    }
    workers.Serve(*pWorker, std::move(pRun));
    return 0;
}

void CSchedulerWorkers::Serve(Worker& worker, std::shared_ptr<CRun> pRun) {
    for (;;) {
        bool bParked = false;
        {
            EndOfRun end{pRun->m_bEnded};
            pRun->m_pRoutine(pRun->m_pParameter);
            ResetThread();
            // Parked before the end is told: whoever waits for it may start the next run at once,
            // and that should find this thread.
            bParked = Park(worker);
        }
        pRun = bParked ? AwaitRun(worker) : nullptr;
        if (pRun == nullptr) {
            return;
        }
    }
}

bool CSchedulerWorkers::Park(Worker& worker) {
    std::lock_guard lock(m_lock);
    if (m_bClosing || m_parked.size() >= m_nMostParked) {
        return false;
    }
    m_parked.push_back(&worker);
    return true;
}

std::shared_ptr<CSchedulerWorkers::CRun> CSchedulerWorkers::AwaitRun(Worker& worker) {
    std::shared_ptr<CRun> pRun;
    std::vector<Worker*> relay;
    {
        std::unique_lock lock(m_lock);
        worker.wake.wait_for(lock, m_idleLife, [&] { return worker.run != nullptr || m_bClosing; });
        if (worker.run == nullptr) {
            m_parked.erase(std::find(m_parked.begin(), m_parked.end(), &worker));
            return nullptr;
        }
        pRun = std::move(worker.run);
        relay = std::exchange(worker.relay, {});
    }
    // Outside the lock, which every other woken worker needs to leave its wait.
    for (Worker* pChild : relay) {
        pChild->wake.notify_one();
    }
    return pRun;
}
