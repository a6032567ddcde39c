// The running scheduler: wake source, start and stop sequences, passes and the thread's priority.
#include <cstdio>
#include <iterator>

#include "platform/mmtimer.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "platform/window_message.h"
#include "zontara/block.h"
#include "zontara/block_info.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/profile_stats.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_block.h"
#include "zontara/core/scheduler_services.h"
#include "zontara/core/scheduler_thread.h"
#include "zontara/core/view_notices.h"
#include "zontara/scheduler_pins.h"

namespace {

// The "Priority" system parameter's indexes, in order.
constexpr int kPriorities[] = {
    THREAD_PRIORITY_IDLE,          THREAD_PRIORITY_LOWEST,       THREAD_PRIORITY_BELOW_NORMAL,
    THREAD_PRIORITY_NORMAL,        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
    THREAD_PRIORITY_TIME_CRITICAL,
};

int PriorityFromIndex(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(kPriorities))) {
        return THREAD_PRIORITY_BELOW_NORMAL;
    }
    return kPriorities[nIndex];
}

int IndexFromPriority(int nPriority) {
    for (int i = 0; i < static_cast<int>(std::size(kPriorities)); ++i) {
        if (kPriorities[i] == nPriority) {
            return i;
        }
    }
    return -1;
}

// On the timer service's thread: one more period fell due.
void PollingTickProc(UINT /*uTimerID*/, UINT /*uMsg*/, DWORD_PTR dwUser, DWORD_PTR /*dw1*/,
                     DWORD_PTR /*dw2*/) {
    reinterpret_cast<CScheduler*>(dwUser)->OnPollingTick();
}

// A scheduler that fell further behind than this skips the missed periods rather than run them
// back to back: a short stall of a loaded machine is caught up, a long one does not turn into a
// burst of passes.
constexpr LONG kMaxCatchUpPasses = 50;

// Closes the block's sample also when Execute throws.
class CProfileScope {
public:
    explicit CProfileScope(CProfileStats* pStats) : m_pStats(pStats) {
        if (m_pStats != nullptr) {
            m_pStats->Start();
        }
    }
    ~CProfileScope() {
        if (m_pStats != nullptr) {
            m_pStats->Stop();
        }
    }
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

private:
    CProfileStats* m_pStats;
};

// Input 0 received new data: published in the current pass of its producer's scheduler.
bool HasMainInputData(const SchedulerPassState& state) {
    if (const ZtrOutputPin* pPin = state.pMainInputPin) {
        const ULONGLONG llPass = pPin->CurrentPass();
        return pPin->llPublishedPass.load(std::memory_order_acquire) == llPass ||
               state.pMainInputServedPass->load(std::memory_order_acquire) == llPass;
    }
    return state.pMainInputNewData != nullptr &&
           state.pMainInputNewData->load(std::memory_order_acquire);
}

// A passive block executes when its main input received new data (in this pass, or in one that
// held it back), it is activated and its least interval has passed.
bool IsDue(const SchedulerHotRecord& record, DWORD dwPassTime) {
    const SchedulerPassState& state = record.state;
    if ((!HasMainInputData(state) && record.bHeld == 0) ||
        !state.pActivated->load(std::memory_order_acquire)) {
        return false;
    }
    const auto dwMinInterval =
        static_cast<DWORD>(state.pMinInterval->load(std::memory_order_relaxed));
    return dwMinInterval == 0 || dwPassTime - record.dwLastExecution > dwMinInterval;
}

bool IsWritten(const SchedulerRequiredInput& input) {
    return input.pPin->llPublishedPass.load(std::memory_order_acquire) != ZTR_NEVER_PUBLISHED ||
           input.pServedPass->load(std::memory_order_acquire) != ZTR_NEVER_PUBLISHED;
}

// Whether every required input of the block has been written; once they all have, the record
// stops asking until the next start (an input, once written, keeps its data while locked).
bool HasRequiredInputs(SchedulerHotRecord& record) {
    for (DWORD i = 0; i < record.nRequired; ++i) {
        if (!IsWritten(record.pRequired[i])) {
            return false;
        }
    }
    record.bAwaitingInputs = 0;
    return true;
}

// The block's Execute, its sampled parameters brought to the pass time first.
HRESULT ExecuteBlock(ISchedulerBlock* pInstance, const SchedulerPassState& state,
                     DWORD dwPassTime) {
    if (state.pSampledParams != nullptr &&
        state.pSampledParams->load(std::memory_order_acquire) != 0) {
        pInstance->SampleParams(dwPassTime);
    }
    CProfileScope profile(state.pProfileStats);
    return state.pBlock != nullptr ? state.pBlock->Execute(state.dwExecutionFlags, 0)
                                   : pInstance->Execute(state.dwExecutionFlags, 0);
}

}  // namespace

// ---- Wake source -------------------------------------------------------------------------------

HRESULT CScheduler::SetWakeEvent(HANDLE hEvent) {
    // A polling source made earlier would keep signalling an event nobody waits on.
    UINT uTimer = m_uWakeTimer.exchange(0);
    if (uTimer != 0) {
        m_pServices->KillTimer(uTimer);
    }
    m_hWakeEvent.store(hEvent);
    m_nWakeMode.store(SCHEDULER_WAKE_EVENT);
    HANDLE hOwn = m_hOwnWakeEvent.exchange(nullptr);
    if (hOwn == hEvent) {
        m_hOwnWakeEvent.store(hOwn);
    } else if (hOwn != nullptr) {
        CloseHandle(hOwn);
    }
    // A thread waiting on the old event takes up the new one once its wait returns; an empty
    // message returns it without a pass.
    CSchedulerThread* pThread = m_pThread;
    if (pThread != nullptr && pThread->GetThreadId() != GetCurrentThreadId()) {
        PostThreadMessage(pThread->GetThreadId(), WM_NULL, 0, 0);
    }
    return S_OK;
}

HRESULT CScheduler::SetPollingTime(DWORD dwMsecs) {
    if (IsRunning() && GetWakeMode() == SCHEDULER_WAKE_EVENT) {
        return E_FAIL;
    }
    m_dwPollingPeriod.store(dwMsecs);
    UINT uTimer = m_uWakeTimer.load();
    if (uTimer != 0) {
        // The next firing one new period after the last one.
        return m_pServices->ChangeTimer(uTimer, dwMsecs, dwMsecs) == TIMERR_NOERROR ? S_OK : E_FAIL;
    }
    if (!IsRunning()) {
        m_nWakeMode.store(SCHEDULER_WAKE_POLLING);
    }
    return S_OK;
}

BOOL CScheduler::StartWake() {
    if (GetWakeMode() == SCHEDULER_WAKE_NOT_CHOSEN) {
        m_nWakeMode.store(SCHEDULER_WAKE_POLLING);
        m_dwPollingPeriod.store(SCHEDULER_DEFAULT_POLLING_MS);
    }
    if (GetWakeMode() == SCHEDULER_WAKE_POLLING) {
        if (GetWakeEvent() == nullptr) {
            // Signalled, so that the first pass runs at once.
            HANDLE hEvent = CreateEvent(nullptr, FALSE, TRUE, nullptr);
            if (hEvent == nullptr) {
                Report(GetActiveInstance(), "Can't create wake event.\n", MESSAGE_LEVEL_ERROR);
                return FALSE;
            }
            m_hOwnWakeEvent.store(hEvent);
            m_hWakeEvent.store(hEvent);
        }
        // The first pass runs at once on the signalled event; the timer first fires one period
        // later, for the second pass. A firing due at once too would have to be discounted as the
        // first pass's, and a SetPollingTime made before it (by that pass, or by a producer's
        // input call-back) moves it: the discount would then swallow the next real firing.
        m_lDuePeriods.store(1);
        m_bSkipReported = false;
        if (m_uWakeTimer.load() == 0) {
            const DWORD dwPeriod = GetPollingPeriod();
            UINT uTimer = m_pServices->SetTimer(
                dwPeriod, 1, PollingTickProc, reinterpret_cast<DWORD_PTR>(this),
                TIME_PERIODIC | TIME_CALLBACK_FUNCTION, dwPeriod, 0);
            if (uTimer == 0) {
                Report(GetActiveInstance(), "Can't create timer. timeSetEventEx() failed.\n",
                       MESSAGE_LEVEL_ERROR);
                CloseOwnWakeEvent();
                return FALSE;
            }
            m_uWakeTimer.store(uTimer);
        }
    } else if (GetWakeEvent() == nullptr) {
        // Event mode without an event: nothing could ever wake a pass.
        Report(GetActiveInstance(), "Can't create wake event.\n", MESSAGE_LEVEL_ERROR);
        return FALSE;
    }
    DWORD dwNow = m_pServices->GetTimeStamp();
    for (ISchedulerBlock* pInstance : m_blocks) {
        pInstance->SetOutputTimeStamps(dwNow);
    }
    return TRUE;
}

void CScheduler::OnPollingTick() {
    m_lDuePeriods.fetch_add(1, std::memory_order_acq_rel);
    HANDLE hEvent = GetWakeEvent();
    if (hEvent != nullptr) {
        SetEvent(hEvent);
    }
}

int CScheduler::TakeDuePasses() {
    // A block's own event gives one pass per signal, as an auto-reset event does.
    if (GetWakeMode() != SCHEDULER_WAKE_POLLING) {
        return 1;
    }
    // Each firing of the polling timer counted before it set the event, so a wake that merged
    // several firings still runs a pass for each; a count already taken by an earlier wake gives
    // none.
    const LONG lDue = m_lDuePeriods.exchange(0, std::memory_order_acq_rel);
    if (lDue <= kMaxCatchUpPasses) {
        return static_cast<int>(lDue);
    }
    // A long stall: one pass now, and the timer forgets the lateness it would pay back.
    const UINT uTimer = m_uWakeTimer.load();
    if (uTimer != 0) {
        const DWORD dwPeriod = GetPollingPeriod();
        m_pServices->ChangeTimer(uTimer, dwPeriod, dwPeriod);
    }
    if (!m_bSkipReported) {
        m_bSkipReported = true;
        char szText[160];
        std::snprintf(szText, sizeof szText,
                      "Polling fell %ld periods behind; the missed passes are skipped.\n",
                      static_cast<long>(lDue - 1));
        Report(GetActiveInstance(), szText, MESSAGE_LEVEL_WARNING);
    }
    return 1;
}

void CScheduler::StopWake() {
    UINT uTimer = m_uWakeTimer.exchange(0);
    if (uTimer != 0) {
        m_pServices->KillTimer(uTimer);
    }
    CloseOwnWakeEvent();
}

void CScheduler::CloseOwnWakeEvent() {
    // Only the event made here is closed; a block's own event stays the block's.
    HANDLE hOwn = m_hOwnWakeEvent.exchange(nullptr);
    if (hOwn != nullptr) {
        HANDLE hExpected = hOwn;
        m_hWakeEvent.compare_exchange_strong(hExpected, nullptr);
        CloseHandle(hOwn);
    }
}

// ---- Start and stop sequences ------------------------------------------------------------------

HRESULT CScheduler::StartBlocks() {
    // Without a wake source the thread would wait for a pass for ever: the start fails.
    if (!StartWake()) {
        return E_FAIL;
    }
    for (ISchedulerBlock* pInstance : m_blocks) {
        if (FAILED(pInstance->Start())) {
            StopWake();
            for (ISchedulerBlock* pStarted : m_blocks) {
                if (FAILED(pStarted->Stop())) {
                    Report(pStarted, "BlockInstance::Stop() failed.\n", MESSAGE_LEVEL_WARNING);
                }
            }
            return E_FAIL;
        }
    }
    for (ISchedulerBlock* pInstance : m_blocks) {
        pInstance->ResetOutputStamps();
    }
    TakePassStates(TRUE);
    m_bPriorityCheckDue = true;
    // Every block starts as never executed, none held back.
    m_hotRecords.ResetLastExecutions();
    m_nHeldBlocks = 0;
    PostToView(WM_SCHEDULER_STARTED, reinterpret_cast<WPARAM>(this), 0);
    return S_OK;
}

void CScheduler::StopBlocks() {
    StopWake();
    // Until the next start the blocks read their pins through the table, which follows the
    // channels' release.
    m_hotRecords.ShowPins(FALSE);
    for (ISchedulerBlock* pInstance : m_blocks) {
        if (FAILED(pInstance->Stop())) {
            Report(pInstance, "BlockInstance::Stop() failed.\n", MESSAGE_LEVEL_WARNING);
        }
    }
    PostToView(WM_SCHEDULER_STOPPED, reinterpret_cast<WPARAM>(this), 0);
}

// ---- Passes ------------------------------------------------------------------------------------

void CScheduler::TakePassStates(BOOL bShowPins) {
    m_passClearers.clear();
    for (ISchedulerBlock* pInstance : m_blocks) {
        if (!pInstance->BindPublications(&m_llPassNumber)) {
            m_passClearers.push_back(pInstance);
        }
    }
    m_hotRecords.Build(m_blocks, &m_dwCurrentTime);
    if (bShowPins) {
        m_hotRecords.ShowPins(TRUE);
    }
}

BOOL CScheduler::ExecutePass() {
    return RunPass(true);
}

BOOL CScheduler::ExecuteHeldBlocks() {
    return m_nHeldBlocks == 0 || RunPass(false);
}

void CScheduler::NoteRequiredInputServed() {
    m_bHeldInputServed.store(true, std::memory_order_release);
    if (HANDLE hEvent = m_hCallbackEvent.load()) {
        SetEvent(hEvent);
    }
}

bool CScheduler::TakeRequiredInputNotice() {
    return m_bHeldInputServed.exchange(false, std::memory_order_acq_rel);
}

BOOL CScheduler::RunPass(bool bWithActiveBlock) {
    ApplyQueuedParamChanges();
    // A pass asked for without a start (the blocks driven directly) reads the blocks afresh; with
    // no stop to hide them, the blocks keep reading their pins through the table.
    if (m_hotRecords.GetCount() != m_blocks.size()) {
        TakePassStates(FALSE);
        m_nHeldBlocks = 0;
    }
    const DWORD dwPassTime = m_pServices->GetTimeStamp();
    m_dwCurrentTime.store(dwPassTime, std::memory_order_relaxed);

    // One walk over the hot records: the list does not change during a pass, and a pass of a
    // long chain spends on this bookkeeping as much as on a block that does little.
    BOOL bResult = TRUE;
    const size_t nBlocks = m_hotRecords.GetCount();
    SchedulerHotRecord* pRecord = m_hotRecords.First();
    for (size_t i = 0; i < nBlocks; ++i, pRecord = pRecord->Next()) {
        const SchedulerPassState& state = pRecord->state;
        // The active block, first, executes whatever its inputs hold (except in a pass for the
        // blocks held back, which only they and what they feed take part in).
        if (i == 0) {
            if (!bWithActiveBlock) {
                continue;
            }
        } else {
            if (!IsDue(*pRecord, dwPassTime)) {
                continue;
            }
            // Computing with an input that was never written would use whatever its object
            // held since the lock: the block waits for it, keeping the main input's arrival.
            if (pRecord->bAwaitingInputs != 0 && !HasRequiredInputs(*pRecord)) {
                if (pRecord->bHeld == 0) {
                    pRecord->bHeld = 1;
                    ++m_nHeldBlocks;
                }
                continue;
            }
            if (pRecord->bHeld != 0) {
                pRecord->bHeld = 0;
                --m_nHeldBlocks;
            }
            pRecord->dwLastExecution = dwPassTime;
            m_dwCurrentTime.store(state.pMainInputTimeStamp->load(std::memory_order_acquire),
                                  std::memory_order_relaxed);
        }
        if (FAILED(ExecuteBlock(pRecord->pInstance, state, dwPassTime))) {
            m_pFailedBlock = pRecord->pInstance;
            bResult = FALSE;
            break;
        }
    }
    if (m_pThreadStats != nullptr) {
        m_pThreadStats->EndPass();
    }
    if (!bResult) {
        return FALSE;
    }
    // Ends the pass for every publication tied to its number: their consumers' data is old now.
    m_llPassNumber.store(m_llPassNumber.load(std::memory_order_relaxed) + 1,
                         std::memory_order_release);
    for (ISchedulerBlock* pInstance : m_passClearers) {
        pInstance->ClearConsumersNewData();
    }
    // Asking the thread's priority costs more than a short pass: it is asked after the first pass
    // of each start and of each millisecond, so a change shows by the first pass of the next one.
    if (m_bPriorityCheckDue || dwPassTime != m_dwPriorityCheckTime) {
        m_bPriorityCheckDue = false;
        m_dwPriorityCheckTime = dwPassTime;
        ApplyThreadPriority(FALSE);
    }
    return TRUE;
}

// ---- Thread priority ---------------------------------------------------------------------------

void CScheduler::ApplyThreadPriority(BOOL bApply) {
    ISchedulerBlock* pActive = GetActiveInstance();
    if (pActive == nullptr) {
        return;
    }
    int nWanted = PriorityFromIndex(pActive->GetPriorityIndex());
    if (bApply) {
        if (!SetThreadPriority(GetCurrentThread(), nWanted)) {
            Report(pActive, "Can't set the priority of the thread.\n", MESSAGE_LEVEL_MESSAGE);
        }
        return;
    }
    int nActual = GetThreadPriority(GetCurrentThread());
    if (nActual != nWanted) {
        pActive->SetPriorityIndex(IndexFromPriority(nActual));
    }
}
