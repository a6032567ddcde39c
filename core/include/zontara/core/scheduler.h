// CScheduler: runs the blocks driven by one active block on a thread of their own.
//
// The patch run-control thread drives it by actions (Create ... Destroy), each carried out by the
// scheduler thread while the sender waits. Any thread may queue parameter changes and scheduler
// call-backs. The blocks reach it through the scheduler interface (scheduler_itf.h), which it hands
// out from its QueryInterface.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/object.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/core/scheduler_block.h"
#include "zontara/core/scheduler_hot_records.h"
#include "zontara/core/scheduler_records.h"
#include "zontara/core/scheduler_workers.h"
#include "zontara/synchronizer.h"

class CAcknowledgementCount;
class CEngineBlockView;
class CSchedulerItf;
class CSchedulerServices;
class CSchedulerThread;
class CThreadProfileStats;
class ISchedulerBlock;

// How a running scheduler is woken for its passes.
inline constexpr int SCHEDULER_WAKE_POLLING = 0;
inline constexpr int SCHEDULER_WAKE_EVENT = 1;  // the active block's own event
inline constexpr int SCHEDULER_WAKE_NOT_CHOSEN = 2;

// The polling period of an active block that chose no wake source.
inline constexpr DWORD SCHEDULER_DEFAULT_POLLING_MS = 100;

// How far the run control has brought the scheduler.
inline constexpr int SCHEDULER_PHASE_MADE = 0;
inline constexpr int SCHEDULER_PHASE_CREATED = 1;
inline constexpr int SCHEDULER_PHASE_INITIALISING = 2;
inline constexpr int SCHEDULER_PHASE_CHECKING = 3;
inline constexpr int SCHEDULER_PHASE_PREPARED = 4;
inline constexpr int SCHEDULER_PHASE_RELEASING = 5;
inline constexpr int SCHEDULER_PHASE_FINISHED = 6;

class CScheduler : public CObject, public IUnknown {
    DECLARE_DYNAMIC(CScheduler)

public:
    // pServices: reports and timers (not owned); NULL takes GetDefaultSchedulerServices().
    explicit CScheduler(CSchedulerServices* pServices = nullptr);
    // Destroys a thread that is still there.
    ~CScheduler() override;
    CScheduler(const CScheduler&) = delete;
    CScheduler& operator=(const CScheduler&) = delete;

    // ---- IUnknown. IZontaraScheduler and IZontaraSchedulerEx are answered by the tear-off.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    // Both do nothing and return 0 until a block has asked for the scheduler interface.
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // ---- The block list, in execution order; the active block first. Filled before Create.
    void AddBlock(ISchedulerBlock* pInstance);
    const std::vector<ISchedulerBlock*>& GetBlocks() const { return m_blocks; }
    // The head of the list, or NULL.
    ISchedulerBlock* GetActiveInstance() const;
    // The block whose Execute failed in the last pass.
    ISchedulerBlock* GetFailedBlock() const { return m_pFailedBlock; }

    // ---- Actions, sent from the patch run-control thread; TRUE when the thread's result is not
    // negative. Create renews the blocks' profiling records (made when bProfiling), makes the
    // events and the thread and connects the blocks on it.
    BOOL Create(BOOL bProfiling);
    BOOL Init();
    BOOL InitBlock(ISchedulerBlock* pInstance);
    BOOL Check();
    BOOL CheckBlock(ISchedulerBlock* pInstance);
    BOOL AbortInitialization();
    BOOL Prepare();
    BOOL Start();
    BOOL Stop();
    BOOL Done();
    BOOL DoneBlock(ISchedulerBlock* pInstance);
    BOOL Finish();
    // Ends the thread and waits for it; the events go, the block's own wake event stays.
    BOOL Destroy();
    int GetPhase() const { return m_nPhase; }
    // The same actions in two halves, so that the run control can hand one to every scheduler
    // before it waits for any: Begin* sets the phase and starts the action on the thread (FALSE
    // when there is no thread to start it on), EndAction waits for its result. BeginAction takes
    // the actions without a block: INIT, CHECK, PREPARE, START, STOP.
    // pBatch: the thread is started with that batch's others (see CSchedulerWorkers::CStartBatch).
    // pCount: the acknowledgement counts down that count (see CountAcknowledgementIn).
    BOOL BeginCreate(BOOL bProfiling, CSchedulerWorkers::CStartBatch* pBatch = nullptr,
                     const std::shared_ptr<CAcknowledgementCount>& pCount = nullptr);
    BOOL BeginAction(DWORD dwAction);
    // INIT_BLOCKS or CHECK_BLOCKS: the blocks' Init (Check) in their order, up to the first that
    // fails; after EndAction, GetBatchDone tells how many succeeded.
    BOOL BeginBatch(DWORD dwAction, std::vector<ISchedulerBlock*> blocks);
    size_t GetBatchDone() const;
    BOOL EndAction();
    // Begin* without waking the thread: the action waits for SignalStagedAction (this thread) or
    // SignalStagedActions (many).
    BOOL StageAction(DWORD dwAction);
    BOOL StageBatch(DWORD dwAction, std::vector<ISchedulerBlock*> blocks);
    void SignalStagedAction();
    // The staged action's acknowledgement counts down `pCount`, which many schedulers share, and
    // EndAction waits on that: one sleep for all of them. Between staging and signalling.
    void CountAcknowledgementIn(const std::shared_ptr<CAcknowledgementCount>& pCount);
    // INIT or CHECK: sets the phase now and hands the action to the thread with the next batch
    // of Inits (Checks), which the thread then takes as both in one acknowledgement; any other
    // action sent first sends it by itself beforehand. Spares the threads a wake-up each.
    void DeferAction(DWORD dwAction);

    // ---- Queues. Any thread. A newer value for a parameter replaces one still queued for it;
    // commands are all kept.
    void QueueParamChange(std::unique_ptr<CParamChangeRecord> pRecord);
    void QueueParamChange(ISchedulerBlock* pInstance, int nParamID, const CParamValue& value);
    void QueueCallback(ZTR_SchedulerCallback pCB, DWORD_PTR dwUserData);
    // Scheduler thread only.
    void ApplyQueuedParamChanges();
    void DiscardQueuedParamChanges();
    void RunQueuedCallbacks();

    // ---- Requests of the activation command and of a block's Stop; looked at by the thread
    // after parameter changes and after passes.
    void SetStartRequest();
    void SetStopRequest();
    // Written by the GUI thread from the started and stopped notices, so it lags the thread.
    BOOL IsRunning() const { return m_bRunning.load(std::memory_order_acquire); }
    void SetRunningFlag(BOOL bRunning) { m_bRunning.store(bRunning != FALSE); }
    // Whether the thread waits in its running state now.
    BOOL IsInRunLoop() const;

    // ---- Wake source, as the scheduler interface sets it.
    int GetWakeMode() const { return m_nWakeMode.load(std::memory_order_acquire); }
    DWORD GetPollingPeriod() const { return m_dwPollingPeriod.load(std::memory_order_acquire); }
    HANDLE GetWakeEvent() const { return m_hWakeEvent.load(std::memory_order_acquire); }
    HRESULT SetWakeEvent(HANDLE hEvent);
    HRESULT SetPollingTime(DWORD dwMsecs);

    // The pass time, or the time stamp on the main input of the passive block executing now.
    DWORD GetCurrentTime() const { return m_dwCurrentTime.load(std::memory_order_relaxed); }
    // The number of passes that ended well; the publications of the blocks' outputs carry it
    // (ZtrOutputPin), so its increment clears their consumers' new data.
    const std::atomic<ULONGLONG>& PassNumberWord() const { return m_llPassNumber; }
    // The records of the last start (read by the scheduler thread, and by tests once it runs).
    const CSchedulerHotRecords& GetHotRecords() const { return m_hotRecords; }
    CSchedulerServices* GetServices() const { return m_pServices; }

    // ---- Scheduler thread only.
    // TRUE: sets the thread's priority from the active block's "Priority"; FALSE: sets that
    // parameter from the thread's real priority when they differ.
    void ApplyThreadPriority(BOOL bApply);
    // One pass; FALSE after a failed Execute, with the failed block recorded.
    BOOL ExecutePass();
    // A pass without the active block, when some block is held back for a required input that
    // was not yet written: the held blocks whose inputs all have been since execute, and the
    // blocks they feed as in a pass. TRUE at once when none is held.
    BOOL ExecuteHeldBlocks();
    // Any thread: a required input of a block on this scheduler received its first data from
    // another scheduler; the thread looks at its held blocks when it next serves its queues.
    void NoteRequiredInputServed();
    // Scheduler thread: whether such a notice came since the last time it asked.
    bool TakeRequiredInputNotice();
    BOOL StartWake();
    void StopWake();
    // The polling timer's call-back (timer thread): counts the period and sets the wake event.
    void OnPollingTick();
    // After a wake: the passes to run. One for a block's own event; in polling mode one per
    // period that fell due since the last wake (none when an earlier wake took them), and after a
    // stall of more periods than the scheduler catches up, one, with a warning the first time.
    int TakeDuePasses();
    // Start sequence: the wake source, then every block's Start; on a failure the started blocks
    // are stopped and the result is E_FAIL.
    HRESULT StartBlocks();
    // Stop sequence: every block's Stop, then WM_SCHEDULER_STOPPED.
    void StopBlocks();
    // Through the services, with the block's view as cookie (0 without a block).
    void Report(ISchedulerBlock* pInstance, const char* pszText, int nLevel) const;
    // The window of the patch's view, through the head block's view; NULL when there is none.
    static HWND GetViewWindow(ISchedulerBlock* pInstance);

private:
    friend class CSchedulerItf;

    BOOL SendAction(int nPhase, DWORD dwAction, ISchedulerBlock* pInstance);
    BOOL SendAction(DWORD dwAction, ISchedulerBlock* pInstance);
    void SendDeferredAction();
    void SetPhaseOf(DWORD dwAction);
    void CloseEvents();
    void CloseOwnWakeEvent();
    void PostToView(UINT uMsg, WPARAM wParam, LPARAM lParam) const;
    // What the passes read of the blocks, taken afresh at every start: the hot records (shown to
    // the blocks when bShowPins), and the publications tied to the pass number.
    void TakePassStates(BOOL bShowPins);
    BOOL RunPass(bool bWithActiveBlock);

    std::atomic<LONG> m_lNotConnected{-1};
    std::atomic<LONG> m_lRefCount{0};
    CSchedulerItf* m_pItf = nullptr;
    std::mutex m_itfLock;  // the tear-off's creation and deletion

    std::vector<ISchedulerBlock*> m_blocks;
    CSchedulerHotRecords m_hotRecords;  // per block of the list
    // Read by consumers on other schedulers; written by the passes only.
    std::atomic<ULONGLONG> m_llPassNumber{0};
    // The blocks whose consumers' new data the end of a pass clears by a call (the others' by
    // the pass number).
    std::vector<ISchedulerBlock*> m_passClearers;
    // The priority follow-up runs once per millisecond of pass time (scheduler thread only).
    bool m_bPriorityCheckDue = true;
    DWORD m_dwPriorityCheckTime = 0;
    ISchedulerBlock* m_pFailedBlock = nullptr;
    // Records held back for a required input (scheduler thread only).
    size_t m_nHeldBlocks = 0;
    std::atomic<bool> m_bHeldInputServed{false};

    HANDLE m_hActionEvent = nullptr;
    // Signalled from any thread, so read and cleared atomically.
    std::atomic<HANDLE> m_hParamEvent{nullptr};
    std::atomic<HANDLE> m_hCallbackEvent{nullptr};
    std::atomic<HANDLE> m_hWakeEvent{nullptr};
    HANDLE m_hDoneEvent = nullptr;
    // The wake event the scheduler made itself (polling); it closes only this one.
    std::atomic<HANDLE> m_hOwnWakeEvent{nullptr};

    std::atomic<int> m_nWakeMode{SCHEDULER_WAKE_NOT_CHOSEN};
    int m_nPhase = SCHEDULER_PHASE_MADE;
    static constexpr DWORD kNoDeferredAction = ~DWORD{0};
    DWORD m_dwDeferredAction = kNoDeferredAction;  // run-control thread only
    std::atomic<DWORD> m_dwPollingPeriod{0};
    std::atomic<UINT> m_uWakeTimer{0};
    std::atomic<LONG> m_lDuePeriods{0};
    bool m_bSkipReported = false;  // scheduler thread only

    std::deque<std::unique_ptr<CParamChangeRecord>> m_paramQueue;
    std::deque<CSchedulerCallbackRecord> m_callbackQueue;
    CCritSecSynchronizer m_paramLock;
    // Set under the parameter lock while the queue holds records.
    std::atomic<bool> m_bParamsQueued{false};
    CCritSecSynchronizer m_callbackLock;

    std::atomic<bool> m_bStartRequest{false};
    std::atomic<bool> m_bStopRequest{false};
    std::atomic<bool> m_bRunning{false};

    CSchedulerThread* m_pThread = nullptr;
    std::atomic<DWORD> m_dwCurrentTime{0};

    CSchedulerServices* m_pServices;
    CThreadProfileStats* m_pThreadStats = nullptr;  // the active block's, while profiling

    friend class CSchedulerThread;
    friend void SignalStagedActions(const std::vector<CScheduler*>& schedulers, bool bRelayed);
};

// Wakes the threads of schedulers whose actions are staged (each exactly once): relayed, a few
// from here and the rest from the threads woken first (CSchedulerThread::SetRelay); else all from
// here. The events signalled from one thread are set under one hold of the events' lock.
void SignalStagedActions(const std::vector<CScheduler*>& schedulers, bool bRelayed = true);

// Hands one action without a block to each scheduler before waiting for any, so that their threads
// carry it out side by side; the results, in the list's order.
std::vector<BOOL> SendToEveryScheduler(const std::vector<CScheduler*>& schedulers, DWORD dwAction);
