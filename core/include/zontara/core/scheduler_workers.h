// CSchedulerWorkers: the threads that scheduler threads run on. Starting a thread costs this kind
// of machine tens of microseconds, most of the lock of a patch with hundreds of active blocks, and
// the same patch is locked again and again while it is worked on. A thread whose scheduler has
// ended is therefore kept, parked, for the next: handing it a new scheduler costs one wake-up.
// A thread parked longer than the idle life ends by itself, so an unlocked patch leaves none
// behind for long.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/thread.h"
#include "platform/types.h"

class CSchedulerWorkers {
    struct Worker;

public:
    // One routine handed to a worker: its thread's identifier, and the wait for its end.
    class CRun {
    public:
        DWORD GetThreadId() const { return m_dwThreadId; }
        // Until the routine has returned (or its thread has ended), and the thread is back at
        // normal priority with an empty message queue. The thread may then serve another run.
        void WaitForEnd() const { m_bEnded.wait(false, std::memory_order_acquire); }

    private:
        friend class CSchedulerWorkers;
        LPTHREAD_START_ROUTINE m_pRoutine = nullptr;
        LPVOID m_pParameter = nullptr;
        DWORD m_dwThreadId = 0;
        std::atomic<bool> m_bEnded{false};
    };

    // A parked thread ends after idleLife without a run; at most nMostParked stay parked.
    CSchedulerWorkers(std::chrono::milliseconds idleLife, size_t nMostParked);
    // Ends the parked threads and waits for the running ones to finish their runs.
    ~CSchedulerWorkers();
    CSchedulerWorkers(const CSchedulerWorkers&) = delete;
    CSchedulerWorkers& operator=(const CSchedulerWorkers&) = delete;

    // The process's set. Never destroyed: parked threads still wait on it while the process ends.
    static CSchedulerWorkers& Process();

    // Runs pRoutine(pParameter) on a parked thread, or on a new one when none is parked: at
    // normal priority, with an empty message queue. nullptr when no thread could be started.
    std::shared_ptr<CRun> Start(LPTHREAD_START_ROUTINE pRoutine, LPVOID pParameter);

    // Starts many runs at once. The parked threads it hands runs to are not woken one by one:
    // Wake (or the end of the batch) wakes a few, and each of those wakes a few more before it
    // runs its own routine, so that no single caller pays every wake-up.
    class CStartBatch {
    public:
        // nRuns: how many runs the batch will start, if known. The threads it must start for them
        // beyond those parked get room for their wake descriptors at once (ReserveThreadWakes).
        explicit CStartBatch(CSchedulerWorkers& workers, size_t nRuns = 0);
        ~CStartBatch();
        CStartBatch(const CStartBatch&) = delete;
        CStartBatch& operator=(const CStartBatch&) = delete;
        // As CSchedulerWorkers::Start; the run may not begin before Wake.
        std::shared_ptr<CRun> Start(LPTHREAD_START_ROUTINE pRoutine, LPVOID pParameter);
        void Wake();

    private:
        CSchedulerWorkers& m_workers;
        std::vector<Worker*> m_held;
    };

    size_t GetParkedCount() const;

private:
    // pHeld: where a parked worker handed the run goes instead of being woken.
    std::shared_ptr<CRun> Start(LPTHREAD_START_ROUTINE pRoutine, LPVOID pParameter,
                                std::vector<Worker*>* pHeld);
    void WakeHeld(std::vector<Worker*> held);
    // Under the lock.
    Worker* TakeRecord();
    void GiveRecordBack(Worker* pWorker);
    static DWORD WorkerProc(LPVOID pParameter);
    // Runs pRun, then every run handed to the worker while it is parked.
    void Serve(Worker& worker, std::shared_ptr<CRun> pRun);
    // Offers the worker for the next run; false when there is no room or the set is closing.
    bool Park(Worker& worker);
    // Until a run comes to the parked worker, taken in the same hold of the lock as the wake;
    // nullptr (and no longer parked) when its idle life ran out or the set is closing.
    std::shared_ptr<CRun> AwaitRun(Worker& worker);

    const std::chrono::milliseconds m_idleLife;
    const size_t m_nMostParked;
    mutable std::mutex m_lock;
    std::vector<Worker*> m_parked;
    std::vector<std::unique_ptr<Worker>> m_records;
    std::vector<Worker*> m_freeRecords;
    // Threads started and not yet ended, parked or running.
    size_t m_nThreads = 0;
    std::condition_variable m_threadEnded;
    bool m_bClosing = false;
};
