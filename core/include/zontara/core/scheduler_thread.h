// CSchedulerThread: the worker thread of one scheduler. It carries out the run control's actions
// one at a time, and between them waits on its scheduler's events and its own message queue.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/object.h"
#include "platform/thread.h"
#include "platform/types.h"
#include "zontara/core/scheduler_workers.h"

class CScheduler;
class ISchedulerBlock;

// Action codes.
inline constexpr DWORD SCHEDULER_ACTION_CREATE = 0;
inline constexpr DWORD SCHEDULER_ACTION_ABORT_CREATION = 1;
inline constexpr DWORD SCHEDULER_ACTION_INIT = 2;
inline constexpr DWORD SCHEDULER_ACTION_INIT_BLOCK = 3;
inline constexpr DWORD SCHEDULER_ACTION_CHECK = 4;
inline constexpr DWORD SCHEDULER_ACTION_CHECK_BLOCK = 5;
inline constexpr DWORD SCHEDULER_ACTION_ABORT_INITIALIZATION = 6;
inline constexpr DWORD SCHEDULER_ACTION_PREPARE = 7;
inline constexpr DWORD SCHEDULER_ACTION_START = 8;
inline constexpr DWORD SCHEDULER_ACTION_STOP = 9;
inline constexpr DWORD SCHEDULER_ACTION_RUN = 10;
inline constexpr DWORD SCHEDULER_ACTION_DONE = 11;
inline constexpr DWORD SCHEDULER_ACTION_DONE_BLOCK = 12;
inline constexpr DWORD SCHEDULER_ACTION_FINISH = 13;
inline constexpr DWORD SCHEDULER_ACTION_DESTROY = 14;
// Init (Check) of the blocks of a batch in their order, up to the first that fails. The first
// batch may come in place of INIT (CHECK): the thread then takes both, acknowledged once.
inline constexpr DWORD SCHEDULER_ACTION_INIT_BLOCKS = 15;
inline constexpr DWORD SCHEDULER_ACTION_CHECK_BLOCKS = 16;

// What woke WaitForEvents.
inline constexpr int SCHEDULER_EVENT_ACTION = 0;
inline constexpr int SCHEDULER_EVENT_PARAMS = 1;
inline constexpr int SCHEDULER_EVENT_CALLBACKS = 2;
inline constexpr int SCHEDULER_EVENT_WAKE = 3;

// Asks a message pump to run its idle handler; never dispatched.
inline constexpr UINT WM_KICKIDLE = 0x036A;

// The acknowledgements of one action sent to many scheduler threads, counted down together: the
// sender sleeps once, until the last thread has acknowledged, instead of waiting for each in turn.
class CAcknowledgementCount {
public:
    // Sender, before the action is signalled: one more acknowledgement to wait for.
    void Expect() { m_nLeft.fetch_add(1, std::memory_order_relaxed); }
    // A thread's acknowledgement; what it wrote before is seen by the sender after Wait.
    void Arrive() {
        if (m_nLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_nLeft.notify_all();
        }
    }
    // Until every expected acknowledgement has arrived.
    void Wait() const {
        for (long n = m_nLeft.load(std::memory_order_acquire); n != 0;
             n = m_nLeft.load(std::memory_order_acquire)) {
            m_nLeft.wait(n, std::memory_order_acquire);
        }
    }

private:
    std::atomic<long> m_nLeft{0};
};

class CSchedulerThread : public CObject {
    DECLARE_DYNAMIC(CSchedulerThread)

public:
    explicit CSchedulerThread(CScheduler* pScheduler);
    // The thread must have ended (see WaitForEnd).
    ~CSchedulerThread() override;
    CSchedulerThread(const CSchedulerThread&) = delete;
    CSchedulerThread& operator=(const CSchedulerThread&) = delete;

    // Starts the thread at normal priority, on a parked worker thread where there is one; it may
    // not run yet when this returns.
    BOOL CreateThread(CSchedulerWorkers::CStartBatch* pBatch = nullptr);
    // Until the thread has ended; its worker may then serve another scheduler.
    void WaitForEnd();
    DWORD GetThreadId() const { return m_dwThreadId; }

    // The handshake: stores the action, signals the thread and waits until it has carried it out.
    // TRUE when its result is not negative.
    BOOL WaitAction(DWORD dwAction, ISchedulerBlock* pArgument);
    // Its two halves: every PostAction is followed by one AwaitAction before the next.
    void PostAction(DWORD dwAction, ISchedulerBlock* pArgument);
    BOOL AwaitAction();
    // The next action's acknowledgement counts down `count` instead of signalling this thread's
    // done event; its AwaitAction then waits on the count. Set before the action is signalled.
    void CountAcknowledgementIn(std::shared_ptr<CAcknowledgementCount> count);
    // PostAction in two steps, so that many threads' actions are stored before any is signalled.
    void StageAction(DWORD dwAction, ISchedulerBlock* pArgument);
    void SignalAction();
    // The action events of threads whose staged actions this one signals when it wakes for its own
    // next action, before it carries that out: a sender waking many threads wakes a few and they
    // wake the rest, so that no single thread pays every wake-up (each can cost it its processor
    // for a while).
    void SetRelay(std::vector<HANDLE> relay) { m_relay = std::move(relay); }
    // The blocks of the next INIT_BLOCKS or CHECK_BLOCKS action, set before it is posted; after
    // it, how many of them succeeded (all, or up to the one that failed).
    void SetBatch(std::vector<ISchedulerBlock*> blocks) { m_batch = std::move(blocks); }
    size_t GetBatchDone() const { return m_nBatchDone; }

    BOOL InitInstance() { return TRUE; }
    // The whole life of the thread.
    void Run();
    // Waits on the first n events (1 action, 3 with the queues, 4 with the wake event) and the
    // message queue; the index of the event that woke it.
    int WaitForEvents(int n);

    BOOL IsInRunLoop() const { return m_bInRunLoop.load(std::memory_order_acquire); }

protected:
    // The pump's hooks. No idle work, no pre-translation, every message leaves idle on.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL IsIdleMessage(MSG* pMsg);

private:
    static DWORD ThreadProc(LPVOID pParameter);

    DWORD WaitForAction();
    void RelayAction();
    // Stores the result and signals the sender: exactly once per action.
    void Acknowledge(HRESULT hr);
    HRESULT RunBatch(HRESULT (ISchedulerBlock::*pStep)());
    // COM, the thread's priority and the blocks' connections.
    void Connect();
    // The states. Each returns the action that ends it: acknowledged already, except DESTROY
    // (acknowledged when the thread ends) and the release actions a stopped scheduler hands on
    // to Release.
    // bActionTaken: the action that ended the state before (a first batch) is its first.
    DWORD InitLoop(bool bActionTaken);
    DWORD CheckLoop();
    // Idle, running and stopped.
    DWORD RunLoop();
    enum class RunState { Idle, Running, Stopped };
    // One wait of the run loop and what it brings. Each gives the action that leaves the loop, or
    // nothing while the loop goes on (with the state it changed to).
    std::optional<DWORD> AwaitAfterStop(RunState& state);
    std::optional<DWORD> AwaitEvent(RunState& state);
    std::optional<DWORD> OnAction(RunState& state);
    // Applies the queued changes; then idle looks at the start request, running at the stop
    // request.
    void OnQueuedParams(RunState& state);
    // The passes that fell due; a failed one stops the blocks and goes idle.
    void OnWake(RunState& state);
    // The queued call-backs; while running, then the blocks held back for a required input that
    // another scheduler has written since.
    void OnCallbacks(RunState& state);
    // A pass's outcome: a failed one stops the blocks and goes idle; else the stop request.
    // FALSE when the pass failed.
    bool AfterPass(BOOL bPassed, RunState& state);
    // After a pass or a change while running: a stop request stops the blocks and goes idle.
    void HonourStopRequest(RunState& state);
    void StopIfRunning(bool bRunning);
    void Release(DWORD dwCarried);
    // Disconnects the blocks, runs the last call-backs and acknowledges the last action.
    void End();

    CScheduler* m_pScheduler;
    std::shared_ptr<CSchedulerWorkers::CRun> m_pRun;
    DWORD m_dwThreadId = 0;
    BOOL m_bComInitialized = FALSE;
    std::atomic<bool> m_bInRunLoop{false};
    BOOL m_bIdle = TRUE;
    LONG m_lIdleCount = 0;
    std::atomic<DWORD> m_dwAction{0};
    std::atomic<ISchedulerBlock*> m_pArgument{nullptr};
    std::atomic<HRESULT> m_hrResult{S_OK};
    // Handed over by the action event and its acknowledgement, which order the accesses.
    std::vector<ISchedulerBlock*> m_batch;
    std::vector<HANDLE> m_relay;
    size_t m_nBatchDone = 0;
    // Acknowledgements so far (the thread's), and as many as the sender has taken (the sender's).
    std::atomic<unsigned> m_nAcknowledged{0};
    unsigned m_nPosted = 0;
    // The count the next acknowledgement goes to (the thread's, handed over by the action event),
    // and the one the sender waits on for it.
    std::shared_ptr<CAcknowledgementCount> m_pCountIn;
    std::shared_ptr<CAcknowledgementCount> m_pAwaitedCount;
    static constexpr std::chrono::microseconds kAcknowledgementSpin{100};
};
