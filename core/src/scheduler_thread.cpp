#include "zontara/core/scheduler_thread.h"

#include <chrono>
#include <optional>
#include <utility>

#include "platform/com.h"
#include "platform/sync.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_block.h"
#include "zontara/core/scheduler_services.h"

IMPLEMENT_DYNAMIC(CSchedulerThread, CObject)

CSchedulerThread::CSchedulerThread(CScheduler* pScheduler) : m_pScheduler(pScheduler) {}

CSchedulerThread::~CSchedulerThread() = default;

BOOL CSchedulerThread::CreateThread(CSchedulerWorkers::CStartBatch* pBatch) {
    // A thread starts at normal priority and touches nothing of this object before the first
    // action reaches it, so the creator does not wait for it to run.
    m_pRun = pBatch != nullptr ? pBatch->Start(ThreadProc, this)
                               : CSchedulerWorkers::Process().Start(ThreadProc, this);
    if (m_pRun == nullptr) {
        return FALSE;
    }
    m_dwThreadId = m_pRun->GetThreadId();
    return TRUE;
}

void CSchedulerThread::WaitForEnd() {
    if (m_pRun != nullptr) {
        m_pRun->WaitForEnd();
    }
}

DWORD CSchedulerThread::ThreadProc(LPVOID pParameter) {
    auto* pThread = static_cast<CSchedulerThread*>(pParameter);
    // The queue exists before the first wait, so that blocks may be posted to at once.
    EnsureThreadMessageQueue();
    if (pThread->InitInstance()) {
        pThread->Run();
    }
    return 0;
}

// ---- Handshake ---------------------------------------------------------------------------------

BOOL CSchedulerThread::WaitAction(DWORD dwAction, ISchedulerBlock* pArgument) {
    PostAction(dwAction, pArgument);
    return AwaitAction();
}

void CSchedulerThread::PostAction(DWORD dwAction, ISchedulerBlock* pArgument) {
    StageAction(dwAction, pArgument);
    SignalAction();
}

void CSchedulerThread::StageAction(DWORD dwAction, ISchedulerBlock* pArgument) {
    m_dwAction.store(dwAction);
    m_pArgument.store(pArgument);
}

void CSchedulerThread::SignalAction() {
    SetEvent(m_pScheduler->m_hActionEvent);
}

void CSchedulerThread::RelayAction() {
    const std::vector<HANDLE> relay = std::exchange(m_relay, {});
    if (!relay.empty()) {
        SetEvents(static_cast<DWORD>(relay.size()), relay.data());
    }
}

void CSchedulerThread::CountAcknowledgementIn(std::shared_ptr<CAcknowledgementCount> count) {
    count->Expect();
    m_pAwaitedCount = count;
    m_pCountIn = std::move(count);
}

BOOL CSchedulerThread::AwaitAction() {
    if (m_pAwaitedCount != nullptr) {
        // Every thread of the count has acknowledged once it is down, this one with them.
        std::exchange(m_pAwaitedCount, nullptr)->Wait();
        m_nPosted = m_nAcknowledged.load(std::memory_order_acquire);
        return m_hrResult.load() >= 0;
    }
    // Most actions take the thread a few microseconds: watching for the acknowledgement a little
    // while spares the sender a sleep and a wake-up per action. It watches without yielding: on a
    // busy machine a yield hands the processor to a busy thread for the rest of its time slice.
    // The done event is still taken, so that it never stays signalled for the next action.
    const auto spinUntil = std::chrono::steady_clock::now() + kAcknowledgementSpin;
    while (m_nAcknowledged.load(std::memory_order_acquire) == m_nPosted &&
           std::chrono::steady_clock::now() < spinUntil) {
        __builtin_ia32_pause();
    }
    WaitForSingleObject(m_pScheduler->m_hDoneEvent, INFINITE);
    m_nPosted = m_nAcknowledged.load(std::memory_order_acquire);
    return m_hrResult.load() >= 0;
}

DWORD CSchedulerThread::WaitForAction() {
    WaitForEvents(1);
    RelayAction();
    return m_dwAction.load();
}

void CSchedulerThread::Acknowledge(HRESULT hr) {
    m_hrResult.store(hr);
    // Taken before the acknowledgement is told: the sender may stage the next action at once.
    const std::shared_ptr<CAcknowledgementCount> count = std::exchange(m_pCountIn, nullptr);
    m_nAcknowledged.fetch_add(1, std::memory_order_release);
    if (count != nullptr) {
        count->Arrive();
    } else {
        SetEvent(m_pScheduler->m_hDoneEvent);
    }
}

// ---- Waiting -----------------------------------------------------------------------------------

BOOL CSchedulerThread::OnIdle(LONG /*lCount*/) {
    return FALSE;
}

BOOL CSchedulerThread::PreTranslateMessage(MSG* /*pMsg*/) {
    return FALSE;
}

BOOL CSchedulerThread::IsIdleMessage(MSG* /*pMsg*/) {
    return TRUE;
}

int CSchedulerThread::WaitForEvents(int n) {
    CScheduler& scheduler = *m_pScheduler;
    for (;;) {
        MSG msg;
        while (m_bIdle && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(m_lIdleCount++)) {
                m_bIdle = FALSE;
            }
        }
        HANDLE handles[4] = {scheduler.m_hActionEvent, scheduler.m_hParamEvent.load(),
                             scheduler.m_hCallbackEvent.load(), scheduler.GetWakeEvent()};
        DWORD dwCount = static_cast<DWORD>(n);
        DWORD dwResult = MsgWaitForMultipleObjects(dwCount, handles, FALSE, INFINITE, QS_ALLINPUT);
        if (dwResult == WAIT_FAILED && dwCount == 4) {
            // The block's wake event is no longer a live handle: serve the actions and queues
            // rather than spin on a wait that cannot succeed.
            dwCount = 3;
            dwResult = MsgWaitForMultipleObjects(dwCount, handles, FALSE, INFINITE, QS_ALLINPUT);
        }

        bool bSeen = false;
        MSG last{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                continue;
            }
            bSeen = true;
            last = msg;
            // Thread messages have no window to go to: pre-translation is all they get.
            if (msg.message != WM_KICKIDLE) {
                PreTranslateMessage(&msg);
            }
        }
        if (bSeen && IsIdleMessage(&last)) {
            m_bIdle = TRUE;
            m_lIdleCount = 0;
        }
        if (dwResult < WAIT_OBJECT_0 + dwCount) {
            return static_cast<int>(dwResult - WAIT_OBJECT_0);
        }
    }
}

// ---- Life of the thread ------------------------------------------------------------------------

void CSchedulerThread::Run() {
    WaitForAction();  // "CREATE"
    Connect();
    Acknowledge(m_hrResult.load());

    DWORD dwAction = WaitForAction();
    if (dwAction == SCHEDULER_ACTION_DESTROY) {
        End();
        return;
    }
    if (dwAction == SCHEDULER_ACTION_ABORT_CREATION) {
        Acknowledge(S_OK);
        WaitForAction();
        End();
        return;
    }
    // The first batch of Inits may bring "INIT" with it; it is then acknowledged as the batch.
    const bool bBatchFirst = dwAction == SCHEDULER_ACTION_INIT_BLOCKS;
    if (!bBatchFirst) {
        Acknowledge(m_hrResult.load());  // normally "INIT"
    }

    dwAction = InitLoop(bBatchFirst);
    if (dwAction == SCHEDULER_ACTION_CHECK || dwAction == SCHEDULER_ACTION_CHECK_BLOCKS) {
        dwAction = CheckLoop();
    }
    if (dwAction == SCHEDULER_ACTION_PREPARE) {
        dwAction = RunLoop();
    }
    if (dwAction != SCHEDULER_ACTION_DESTROY) {
        Release(dwAction);
    }
    End();
}

void CSchedulerThread::Connect() {
    CScheduler& scheduler = *m_pScheduler;
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    m_hrResult.store(hr);
    m_bComInitialized = SUCCEEDED(hr);
    if (!m_bComInitialized) {
        return;
    }
    scheduler.ApplyThreadPriority(TRUE);
    for (ISchedulerBlock* pInstance : scheduler.m_blocks) {
        hr = pInstance->ConnectToScheduler(static_cast<IUnknown*>(&scheduler));
        m_hrResult.store(hr);
        if (FAILED(hr)) {
            scheduler.Report(pInstance, "BlockInstance::ConnectToScheduler() failed.\n",
                             MESSAGE_LEVEL_WARNING);
            break;
        }
    }
}

// Every action is acknowledged exactly once: one that a state does not expect gets E_UNEXPECTED and
// leaves the state as it was, so that the sender never waits for ever. "DESTROY" ends the thread
// from any state (acknowledged at the end).
DWORD CSchedulerThread::InitLoop(bool bActionTaken) {
    for (;;) {
        const DWORD dwAction = bActionTaken ? m_dwAction.load() : WaitForAction();
        bActionTaken = false;
        switch (dwAction) {
            case SCHEDULER_ACTION_INIT_BLOCK:
                Acknowledge(m_pArgument.load()->Init());
                break;
            case SCHEDULER_ACTION_INIT_BLOCKS:
                Acknowledge(RunBatch(&ISchedulerBlock::Init));
                break;
            case SCHEDULER_ACTION_ABORT_INITIALIZATION:
                Acknowledge(S_OK);
                return dwAction;
            case SCHEDULER_ACTION_CHECK:
                Acknowledge(S_OK);
                return dwAction;
            case SCHEDULER_ACTION_CHECK_BLOCKS:
                // "CHECK" and the first batch of Checks in one.
                Acknowledge(RunBatch(&ISchedulerBlock::Check));
                return dwAction;
            case SCHEDULER_ACTION_DESTROY:
                return dwAction;
            default:
                Acknowledge(E_UNEXPECTED);
                break;
        }
    }
}

HRESULT CSchedulerThread::RunBatch(HRESULT (ISchedulerBlock::*pStep)()) {
    m_nBatchDone = 0;
    for (ISchedulerBlock* pInstance : m_batch) {
        const HRESULT hr = (pInstance->*pStep)();
        if (FAILED(hr)) {
            return hr;
        }
        ++m_nBatchDone;
    }
    return S_OK;
}

DWORD CSchedulerThread::CheckLoop() {
    for (;;) {
        DWORD dwAction = WaitForAction();
        switch (dwAction) {
            case SCHEDULER_ACTION_CHECK_BLOCK:
                Acknowledge(m_pArgument.load()->Check());
                break;
            case SCHEDULER_ACTION_CHECK_BLOCKS:
                Acknowledge(RunBatch(&ISchedulerBlock::Check));
                break;
            case SCHEDULER_ACTION_ABORT_INITIALIZATION:
            case SCHEDULER_ACTION_PREPARE:
                Acknowledge(S_OK);
                return dwAction;
            case SCHEDULER_ACTION_DESTROY:
                return dwAction;
            default:
                Acknowledge(E_UNEXPECTED);
                break;
        }
    }
}

DWORD CSchedulerThread::RunLoop() {
    RunState state = RunState::Idle;
    for (;;) {
        m_bInRunLoop.store(state == RunState::Running);
        const std::optional<DWORD> exit =
            state == RunState::Stopped ? AwaitAfterStop(state) : AwaitEvent(state);
        if (exit) {
            m_bInRunLoop.store(false);
            return *exit;
        }
    }
}

std::optional<DWORD> CSchedulerThread::AwaitAfterStop(RunState& state) {
    const DWORD dwAction = WaitForAction();
    switch (dwAction) {
        case SCHEDULER_ACTION_PREPARE:
            m_pScheduler->DiscardQueuedParamChanges();
            Acknowledge(S_OK);
            state = RunState::Idle;
            return std::nullopt;
        case SCHEDULER_ACTION_DONE:
            Acknowledge(S_OK);
            return dwAction;
        case SCHEDULER_ACTION_DONE_BLOCK:
        case SCHEDULER_ACTION_FINISH:
        case SCHEDULER_ACTION_DESTROY:
            return dwAction;
        default:
            Acknowledge(E_UNEXPECTED);
            return std::nullopt;
    }
}

std::optional<DWORD> CSchedulerThread::AwaitEvent(RunState& state) {
    const bool bRunning = state == RunState::Running;
    switch (WaitForEvents(bRunning ? 4 : 3)) {
        case SCHEDULER_EVENT_ACTION:
            return OnAction(state);
        case SCHEDULER_EVENT_PARAMS:
            OnQueuedParams(state);
            return std::nullopt;
        case SCHEDULER_EVENT_CALLBACKS:
            OnCallbacks(state);
            return std::nullopt;
        default:
            OnWake(state);
            return std::nullopt;
    }
}

std::optional<DWORD> CSchedulerThread::OnAction(RunState& state) {
    RelayAction();
    CScheduler& scheduler = *m_pScheduler;
    const bool bRunning = state == RunState::Running;
    const DWORD dwAction = m_dwAction.load();
    switch (dwAction) {
        case SCHEDULER_ACTION_START:
            if (bRunning) {
                Acknowledge(S_OK);
            } else {
                const HRESULT hr = scheduler.StartBlocks();
                Acknowledge(hr);
                if (SUCCEEDED(hr)) {
                    state = RunState::Running;
                }
            }
            return std::nullopt;
        case SCHEDULER_ACTION_STOP:
            StopIfRunning(bRunning);
            Acknowledge(S_OK);
            state = RunState::Stopped;
            return std::nullopt;
        case SCHEDULER_ACTION_DONE:
            StopIfRunning(bRunning);
            Acknowledge(S_OK);
            return dwAction;
        case SCHEDULER_ACTION_DESTROY:
            StopIfRunning(bRunning);
            return dwAction;
        default:
            Acknowledge(E_UNEXPECTED);
            // Idle: any other action applies the queued changes as a change does.
            if (!bRunning) {
                OnQueuedParams(state);
            }
            return std::nullopt;
    }
}

void CSchedulerThread::OnQueuedParams(RunState& state) {
    CScheduler& scheduler = *m_pScheduler;
    scheduler.ApplyQueuedParamChanges();
    if (state == RunState::Running) {
        HonourStopRequest(state);
        return;
    }
    scheduler.m_bStopRequest.store(false);
    if (scheduler.m_bStartRequest.load() && SUCCEEDED(scheduler.StartBlocks())) {
        state = RunState::Running;
    }
}

void CSchedulerThread::OnWake(RunState& state) {
    CScheduler& scheduler = *m_pScheduler;
    // A polling wake stands for every period that fell due since the last one.
    const int nPasses = scheduler.TakeDuePasses();
    for (int i = 0; i < nPasses && state == RunState::Running; ++i) {
        if (!AfterPass(scheduler.ExecutePass(), state)) {
            return;
        }
    }
}

void CSchedulerThread::OnCallbacks(RunState& state) {
    CScheduler& scheduler = *m_pScheduler;
    scheduler.RunQueuedCallbacks();
    // The notice is taken in every state: a start looks at every block afresh.
    if (scheduler.TakeRequiredInputNotice() && state == RunState::Running) {
        AfterPass(scheduler.ExecuteHeldBlocks(), state);
    }
}

bool CSchedulerThread::AfterPass(BOOL bPassed, RunState& state) {
    CScheduler& scheduler = *m_pScheduler;
    if (!bPassed) {
        ISchedulerBlock* pFailed = scheduler.GetFailedBlock();
        scheduler.Report(pFailed, "\nBlockInstance::Execute() FAILED!\nStopping owner thread... ",
                         MESSAGE_LEVEL_WARNING);
        scheduler.StopBlocks();
        state = RunState::Idle;
        scheduler.Report(pFailed, "stopped.\n", MESSAGE_LEVEL_SYSTEM + MESSAGE_CONTINUATION);
        scheduler.GetServices()->OnExecuteFailed();
        return false;
    }
    HonourStopRequest(state);
    return true;
}

void CSchedulerThread::HonourStopRequest(RunState& state) {
    CScheduler& scheduler = *m_pScheduler;
    scheduler.m_bStartRequest.store(false);
    if (scheduler.m_bStopRequest.exchange(false)) {
        scheduler.StopBlocks();
        state = RunState::Idle;
    }
}

void CSchedulerThread::StopIfRunning(bool bRunning) {
    if (bRunning) {
        m_pScheduler->StopBlocks();
    }
}

void CSchedulerThread::Release(DWORD dwCarried) {
    DWORD dwAction = dwCarried;
    bool bHaveAction =
        dwCarried == SCHEDULER_ACTION_DONE_BLOCK || dwCarried == SCHEDULER_ACTION_FINISH;
    for (;;) {
        if (!bHaveAction) {
            dwAction = WaitForAction();
        }
        bHaveAction = false;
        if (dwAction == SCHEDULER_ACTION_DONE_BLOCK) {
            Acknowledge(m_pArgument.load()->Done());
        } else if (dwAction == SCHEDULER_ACTION_FINISH) {
            Acknowledge(S_OK);
            break;
        } else if (dwAction == SCHEDULER_ACTION_DESTROY) {
            return;
        } else {
            Acknowledge(E_UNEXPECTED);
        }
    }
    WaitForAction();  // normally "DESTROY"
}

void CSchedulerThread::End() {
    CScheduler& scheduler = *m_pScheduler;
    HRESULT hrFinal = S_OK;
    for (ISchedulerBlock* pInstance : scheduler.m_blocks) {
        HRESULT hr = pInstance->DisconnectFromScheduler();
        if (FAILED(hr)) {
            scheduler.Report(pInstance, "BlockInstance::DisconnectFromScheduler() failed.\n",
                             MESSAGE_LEVEL_WARNING);
            hrFinal = E_FAIL;
        }
    }
    scheduler.RunQueuedCallbacks();
    if (m_bComInitialized) {
        CoUninitialize();
        m_bComInitialized = FALSE;
    }
    Acknowledge(hrFinal);
}
