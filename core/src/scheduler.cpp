#include "zontara/core/scheduler.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/sync.h"
#include "platform/window_message.h"
#include "zontara/contract_ids.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/scheduler_block.h"
#include "zontara/core/scheduler_itf.h"
#include "zontara/core/scheduler_services.h"
#include "zontara/core/scheduler_thread.h"

IMPLEMENT_DYNAMIC(CScheduler, CObject)

CScheduler::CScheduler(CSchedulerServices* pServices)
    : m_pServices(pServices != nullptr ? pServices : GetDefaultSchedulerServices()) {}

CScheduler::~CScheduler() {
    if (m_pThread != nullptr) {
        Destroy();
    }
    // A block that kept its interface past the release: the scheduler ends with it.
    delete m_pItf;
}

// ---- Identity ----------------------------------------------------------------------------------

STDMETHODIMP CScheduler::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    const bool bScheduler = IsEqualIID(riid, IID_IZontaraScheduler);
    if (!bScheduler && !IsEqualIID(riid, IID_IZontaraSchedulerEx)) {
        return E_NOINTERFACE;
    }
    // Made, connected and counted under one lock, so that a last Release elsewhere cannot delete
    // the tear-off between its hand-out and its reference.
    std::lock_guard lock(m_itfLock);
    if (m_pItf == nullptr) {
        m_pItf = new (std::nothrow) CSchedulerItf(this);
        if (m_pItf == nullptr) {
            return E_OUTOFMEMORY;
        }
    }
    m_lNotConnected.store(0);
    ++m_lRefCount;
    if (bScheduler) {
        *ppv = static_cast<IZontaraScheduler*>(m_pItf);
    } else {
        *ppv = static_cast<IZontaraSchedulerEx*>(m_pItf);
    }
    return S_OK;
}

STDMETHODIMP_(ULONG) CScheduler::AddRef() {
    if (m_lNotConnected.load() != 0) {
        return 0;
    }
    return static_cast<ULONG>(++m_lRefCount);
}

STDMETHODIMP_(ULONG) CScheduler::Release() {
    if (m_lNotConnected.load() != 0) {
        return 0;
    }
    LONG lCount = --m_lRefCount;
    if (lCount <= 0) {
        std::lock_guard lock(m_itfLock);
        // A QueryInterface between the decrement and the lock brought the count up again.
        if (m_lRefCount.load() <= 0) {
            delete std::exchange(m_pItf, nullptr);
        }
        return 0;
    }
    return static_cast<ULONG>(lCount);
}

// ---- Blocks ------------------------------------------------------------------------------------

void CScheduler::AddBlock(ISchedulerBlock* pInstance) {
    m_blocks.push_back(pInstance);
}

ISchedulerBlock* CScheduler::GetActiveInstance() const {
    return m_blocks.empty() ? nullptr : m_blocks.front();
}

// ---- Actions -----------------------------------------------------------------------------------

BOOL CScheduler::Create(BOOL bProfiling) {
    return BeginCreate(bProfiling) && EndAction();
}

BOOL CScheduler::BeginCreate(BOOL bProfiling, CSchedulerWorkers::CStartBatch* pBatch,
                             const std::shared_ptr<CAcknowledgementCount>& pCount) {
    CThreadProfileStats* pThreadStats = nullptr;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        CThreadProfileStats* pMade = m_blocks[i]->RenewProfileStats(bProfiling, pThreadStats);
        if (i == 0) {
            pThreadStats = pMade;
        }
    }
    m_pThreadStats = pThreadStats;

    m_hActionEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_hDoneEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_hParamEvent.store(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    m_hCallbackEvent.store(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    if (m_hActionEvent == nullptr || m_hDoneEvent == nullptr || m_hParamEvent.load() == nullptr ||
        m_hCallbackEvent.load() == nullptr) {
        CloseEvents();
        return FALSE;
    }
    auto* pThread = new CSchedulerThread(this);
    if (!pThread->CreateThread(pBatch)) {
        delete pThread;
        CloseEvents();
        return FALSE;
    }
    m_pThread = pThread;
    m_nPhase = SCHEDULER_PHASE_CREATED;
    if (pCount != nullptr) {
        m_pThread->CountAcknowledgementIn(pCount);
    }
    return BeginAction(SCHEDULER_ACTION_CREATE);
}

BOOL CScheduler::Init() {
    return SendAction(SCHEDULER_PHASE_INITIALISING, SCHEDULER_ACTION_INIT, nullptr);
}
BOOL CScheduler::InitBlock(ISchedulerBlock* pInstance) {
    return SendAction(SCHEDULER_ACTION_INIT_BLOCK, pInstance);
}
BOOL CScheduler::Check() {
    return SendAction(SCHEDULER_PHASE_CHECKING, SCHEDULER_ACTION_CHECK, nullptr);
}
BOOL CScheduler::CheckBlock(ISchedulerBlock* pInstance) {
    return SendAction(SCHEDULER_ACTION_CHECK_BLOCK, pInstance);
}
BOOL CScheduler::AbortInitialization() {
    return SendAction(SCHEDULER_PHASE_RELEASING, SCHEDULER_ACTION_ABORT_INITIALIZATION, nullptr);
}
BOOL CScheduler::Prepare() {
    return SendAction(SCHEDULER_PHASE_PREPARED, SCHEDULER_ACTION_PREPARE, nullptr);
}
BOOL CScheduler::Start() {
    return SendAction(SCHEDULER_ACTION_START, nullptr);
}
BOOL CScheduler::Stop() {
    return SendAction(SCHEDULER_ACTION_STOP, nullptr);
}
BOOL CScheduler::Done() {
    return SendAction(SCHEDULER_PHASE_RELEASING, SCHEDULER_ACTION_DONE, nullptr);
}
BOOL CScheduler::DoneBlock(ISchedulerBlock* pInstance) {
    return SendAction(SCHEDULER_ACTION_DONE_BLOCK, pInstance);
}
BOOL CScheduler::Finish() {
    return SendAction(SCHEDULER_PHASE_FINISHED, SCHEDULER_ACTION_FINISH, nullptr);
}

BOOL CScheduler::Destroy() {
    m_nPhase = SCHEDULER_PHASE_MADE;
    m_dwDeferredAction = kNoDeferredAction;
    BOOL bResult = SendAction(SCHEDULER_ACTION_DESTROY, nullptr);
    if (m_pThread != nullptr) {
        m_pThread->WaitForEnd();
        delete std::exchange(m_pThread, nullptr);
    }
    CloseEvents();
    m_nWakeMode.store(SCHEDULER_WAKE_NOT_CHOSEN);
    return bResult;
}

BOOL CScheduler::SendAction(int nPhase, DWORD dwAction, ISchedulerBlock* pInstance) {
    m_nPhase = nPhase;
    return SendAction(dwAction, pInstance);
}

BOOL CScheduler::SendAction(DWORD dwAction, ISchedulerBlock* pInstance) {
    if (m_pThread == nullptr) {
        return FALSE;
    }
    SendDeferredAction();
    return m_pThread->WaitAction(dwAction, pInstance);
}

void CScheduler::DeferAction(DWORD dwAction) {
    SetPhaseOf(dwAction);
    m_dwDeferredAction = dwAction;
}

void CScheduler::SendDeferredAction() {
    const DWORD dwDeferred = std::exchange(m_dwDeferredAction, kNoDeferredAction);
    if (dwDeferred != kNoDeferredAction && m_pThread != nullptr) {
        m_pThread->WaitAction(dwDeferred, nullptr);
    }
}

void CScheduler::SetPhaseOf(DWORD dwAction) {
    switch (dwAction) {
        case SCHEDULER_ACTION_INIT:
            m_nPhase = SCHEDULER_PHASE_INITIALISING;
            break;
        case SCHEDULER_ACTION_CHECK:
            m_nPhase = SCHEDULER_PHASE_CHECKING;
            break;
        case SCHEDULER_ACTION_PREPARE:
            m_nPhase = SCHEDULER_PHASE_PREPARED;
            break;
        default:
            break;
    }
}

BOOL CScheduler::BeginAction(DWORD dwAction) {
    if (!StageAction(dwAction)) {
        return FALSE;
    }
    SignalStagedAction();
    return TRUE;
}

BOOL CScheduler::BeginBatch(DWORD dwAction, std::vector<ISchedulerBlock*> blocks) {
    if (!StageBatch(dwAction, std::move(blocks))) {
        return FALSE;
    }
    SignalStagedAction();
    return TRUE;
}

void CScheduler::SignalStagedAction() {
    m_pThread->SignalAction();
}

void CScheduler::CountAcknowledgementIn(const std::shared_ptr<CAcknowledgementCount>& pCount) {
    m_pThread->CountAcknowledgementIn(pCount);
}

BOOL CScheduler::StageAction(DWORD dwAction) {
    SetPhaseOf(dwAction);
    if (m_pThread == nullptr) {
        return FALSE;
    }
    SendDeferredAction();
    m_pThread->StageAction(dwAction, nullptr);
    return TRUE;
}

BOOL CScheduler::StageBatch(DWORD dwAction, std::vector<ISchedulerBlock*> blocks) {
    if (m_pThread == nullptr) {
        return FALSE;
    }
    // The batch carries the state change it belongs to; any other goes first by itself.
    const DWORD dwCarried =
        dwAction == SCHEDULER_ACTION_INIT_BLOCKS ? SCHEDULER_ACTION_INIT : SCHEDULER_ACTION_CHECK;
    if (m_dwDeferredAction == dwCarried) {
        m_dwDeferredAction = kNoDeferredAction;
    }
    SendDeferredAction();
    m_pThread->SetBatch(std::move(blocks));
    m_pThread->StageAction(dwAction, nullptr);
    return TRUE;
}

void SignalStagedActions(const std::vector<CScheduler*>& schedulers, bool bRelayed) {
    // A tree of nFanOut roots, each thread relaying to nFanOut more; unrelayed, every thread is a
    // root.
    const size_t nCount = schedulers.size();
    const size_t nFanOut = bRelayed ? 4 : std::max<size_t>(nCount, 1);
    for (size_t i = 0; i < nCount; ++i) {
        std::vector<HANDLE> relay;
        for (size_t nChild = (i + 1) * nFanOut; nChild < std::min(nCount, (i + 2) * nFanOut);
             ++nChild) {
            relay.push_back(schedulers[nChild]->m_hActionEvent);
        }
        schedulers[i]->m_pThread->SetRelay(std::move(relay));
    }
    std::vector<HANDLE> roots;
    for (size_t i = 0; i < std::min(nCount, nFanOut); ++i) {
        roots.push_back(schedulers[i]->m_hActionEvent);
    }
    SetEvents(static_cast<DWORD>(roots.size()), roots.data());
}

size_t CScheduler::GetBatchDone() const {
    return m_pThread != nullptr ? m_pThread->GetBatchDone() : 0;
}

BOOL CScheduler::EndAction() {
    return m_pThread != nullptr && m_pThread->AwaitAction();
}

std::vector<BOOL> SendToEveryScheduler(const std::vector<CScheduler*>& schedulers, DWORD dwAction) {
    std::vector<BOOL> begun;
    begun.reserve(schedulers.size());
    std::vector<CScheduler*> staged;
    for (CScheduler* pScheduler : schedulers) {
        begun.push_back(pScheduler->StageAction(dwAction));
        if (begun.back()) {
            staged.push_back(pScheduler);
        }
    }
    const auto pCount = std::make_shared<CAcknowledgementCount>();
    for (CScheduler* pScheduler : staged) {
        pScheduler->CountAcknowledgementIn(pCount);
    }
    // START and STOP may find threads running, which take an action only between their passes:
    // each is signalled from here, so that none waits for another's pass.
    SignalStagedActions(staged,
                        dwAction != SCHEDULER_ACTION_START && dwAction != SCHEDULER_ACTION_STOP);
    std::vector<BOOL> results(schedulers.size(), FALSE);
    for (size_t i = 0; i < schedulers.size(); ++i) {
        results[i] = begun[i] && schedulers[i]->EndAction();
    }
    return results;
}

void CScheduler::CloseEvents() {
    for (HANDLE* phEvent : {&m_hActionEvent, &m_hDoneEvent}) {
        if (*phEvent != nullptr) {
            CloseHandle(std::exchange(*phEvent, nullptr));
        }
    }
    for (std::atomic<HANDLE>* phEvent : {&m_hParamEvent, &m_hCallbackEvent}) {
        HANDLE hEvent = phEvent->exchange(nullptr);
        if (hEvent != nullptr) {
            CloseHandle(hEvent);
        }
    }
}

// ---- Queues ------------------------------------------------------------------------------------

void CScheduler::QueueParamChange(std::unique_ptr<CParamChangeRecord> pRecord) {
    // Its waiter, if any, is told outside the lock.
    std::unique_ptr<CParamChangeRecord> pReplaced;
    {
        CAutoSync lock(&m_paramLock);
        if (!pRecord->IsCommand()) {
            for (auto it = m_paramQueue.begin(); it != m_paramQueue.end(); ++it) {
                const CParamChangeRecord& queued = **it;
                if (queued.pInstance == pRecord->pInstance &&
                    queued.nParamID == pRecord->nParamID && !queued.IsCommand()) {
                    pReplaced = std::move(*it);
                    m_paramQueue.erase(it);
                    break;
                }
            }
        }
        m_paramQueue.push_back(std::move(pRecord));
        m_bParamsQueued.store(true, std::memory_order_release);
    }
    // Before Create and after Destroy there is no thread to tell: the change waits in the queue.
    HANDLE hEvent = m_hParamEvent.load();
    if (hEvent != nullptr) {
        SetEvent(hEvent);
    }
}

void CScheduler::QueueParamChange(ISchedulerBlock* pInstance, int nParamID,
                                  const CParamValue& value) {
    auto pRecord = std::make_unique<CParamChangeRecord>();
    pRecord->pInstance = pInstance;
    pRecord->nParamID = nParamID;
    pRecord->value = value;
    QueueParamChange(std::move(pRecord));
}

void CScheduler::ApplyQueuedParamChanges() {
    // Every pass asks; the lock is taken only when something was queued.
    if (!m_bParamsQueued.load(std::memory_order_acquire)) {
        return;
    }
    for (;;) {
        std::unique_ptr<CParamChangeRecord> pRecord;
        {
            CAutoSync lock(&m_paramLock);
            if (m_paramQueue.empty()) {
                m_bParamsQueued.store(false, std::memory_order_release);
                return;
            }
            pRecord = std::move(m_paramQueue.front());
            m_paramQueue.pop_front();
        }
        const HRESULT hr = pRecord->pInstance->SetParam(pRecord->nParamID, pRecord->value);
        if (pRecord->onOutcome)
            std::exchange(pRecord->onOutcome, nullptr)(hr);
        if (!pRecord->IsCommand()) {
            CEngineBlockView* pView = pRecord->pInstance->GetBlockView();
            CEngineBlockDialog* pDialog = pView != nullptr ? pView->GetBlockDialog() : nullptr;
            if (pDialog != nullptr && pDialog->IsOpen()) {
                HWND hWnd = GetViewWindow(pRecord->pInstance);
                if (hWnd != nullptr) {
                    PostMessage(hWnd, WM_BLOCK_PARAMCHANGED, reinterpret_cast<WPARAM>(pView),
                                static_cast<LPARAM>(pRecord->nParamID));
                }
            }
        }
    }
}

void CScheduler::DiscardQueuedParamChanges() {
    std::deque<std::unique_ptr<CParamChangeRecord>> discarded;
    {
        CAutoSync lock(&m_paramLock);
        discarded.swap(m_paramQueue);
        m_bParamsQueued.store(false, std::memory_order_release);
    }
}

void CScheduler::QueueCallback(ZTR_SchedulerCallback pCB, DWORD_PTR dwUserData) {
    {
        CAutoSync lock(&m_callbackLock);
        m_callbackQueue.push_back({pCB, dwUserData});
    }
    HANDLE hEvent = m_hCallbackEvent.load();
    if (hEvent != nullptr) {
        SetEvent(hEvent);
    }
}

void CScheduler::RunQueuedCallbacks() {
    for (;;) {
        CSchedulerCallbackRecord record;
        {
            CAutoSync lock(&m_callbackLock);
            if (m_callbackQueue.empty()) {
                return;
            }
            record = m_callbackQueue.front();
            m_callbackQueue.pop_front();
        }
        if (record.pCB != nullptr) {
            record.pCB(record.dwUserData);
        }
    }
}

// ---- Requests ----------------------------------------------------------------------------------

void CScheduler::SetStartRequest() {
    m_bStopRequest.store(false);
    m_bStartRequest.store(true);
}

void CScheduler::SetStopRequest() {
    m_bStartRequest.store(false);
    m_bStopRequest.store(true);
}

BOOL CScheduler::IsInRunLoop() const {
    CSchedulerThread* pThread = m_pThread;
    return pThread != nullptr && pThread->IsInRunLoop();
}

// ---- Reports and notices -----------------------------------------------------------------------

void CScheduler::Report(ISchedulerBlock* pInstance, const char* pszText, int nLevel) const {
    CEngineBlockView* pView = pInstance != nullptr ? pInstance->GetBlockView() : nullptr;
    m_pServices->Message(reinterpret_cast<DWORD_PTR>(pView), pszText, nLevel);
}

HWND CScheduler::GetViewWindow(ISchedulerBlock* pInstance) {
    CEngineBlockView* pView = pInstance != nullptr ? pInstance->GetBlockView() : nullptr;
    CEnginePatchView* pPatchView = pView != nullptr ? pView->GetPatchView() : nullptr;
    return pPatchView != nullptr ? pPatchView->GetViewWindow() : nullptr;
}

void CScheduler::PostToView(UINT uMsg, WPARAM wParam, LPARAM lParam) const {
    HWND hWnd = GetViewWindow(GetActiveInstance());
    if (hWnd != nullptr) {
        PostMessage(hWnd, uMsg, wParam, lParam);
    }
}
