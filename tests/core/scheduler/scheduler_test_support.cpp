#include "scheduler_test_support.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <chrono>
#include <thread>

#include "platform/module.h"
#include "platform/sync.h"
#include "zontara/core/scheduler_records.h"
#include "zontara/core/view_notices.h"
#include "zontara/sdk/sdk_startup.h"

using namespace std::chrono_literals;

bool WaitUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(200us);
    }
    return true;
}

// ---- Services ----------------------------------------------------------------------------------

void CTestServices::Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) {
    std::lock_guard lock(m_mutex);
    m_messages.push_back({dwCookie, pszText, nLevel});
}

UINT CTestServices::SetTimer(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc,
                             DWORD_PTR dwUser, UINT fuEvent, UINT uInitialDelay,
                             DWORD_PTR dwOwner) {
    {
        std::lock_guard lock(m_mutex);
        m_periods.push_back(uDelay);
    }
    if (m_bRefuseTimers.load()) {
        return 0;
    }
    return GetDefaultSchedulerServices()->SetTimer(uDelay, uResolution, lpTimeProc, dwUser, fuEvent,
                                                   uInitialDelay, dwOwner);
}

UINT CTestServices::ChangeTimer(UINT uTimerId, UINT uDelay, UINT uInitialDelay) {
    {
        std::lock_guard lock(m_mutex);
        m_changes.push_back(uDelay);
    }
    return GetDefaultSchedulerServices()->ChangeTimer(uTimerId, uDelay, uInitialDelay);
}

UINT CTestServices::KillTimer(UINT uTimerId) {
    {
        std::lock_guard lock(m_mutex);
        ++m_nKilled;
    }
    return GetDefaultSchedulerServices()->KillTimer(uTimerId);
}

DWORD CTestServices::GetTimeStamp() {
    DWORD dwTime = m_dwTime.load();
    return dwTime != 0 ? dwTime : CSchedulerServices::GetTimeStamp();
}

std::vector<ReportedMessage> CTestServices::Messages() {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<UINT> CTestServices::TimerPeriods() {
    std::lock_guard lock(m_mutex);
    return m_periods;
}

int CTestServices::TimersKilled() {
    std::lock_guard lock(m_mutex);
    return m_nKilled;
}

std::vector<UINT> CTestServices::TimerChanges() {
    std::lock_guard lock(m_mutex);
    return m_changes;
}

// ---- View window -------------------------------------------------------------------------------

LRESULT CTestViewWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(m_mutex);
        m_notices.push_back({message, wParam, lParam});
    }
    if (message == WM_BLOCK_GUICALLBACK) {
        RunGuiCallbackRecord(wParam);
    }
    return 0;
}

std::vector<PostedNotice> CTestViewWindow::Notices() {
    std::lock_guard lock(m_mutex);
    return m_notices;
}

int CTestViewWindow::Count(UINT message) {
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const PostedNotice& notice : m_notices) {
        n += notice.message == message ? 1 : 0;
    }
    return n;
}

// ---- Blocks ------------------------------------------------------------------------------------

CTestBlock::CTestBlock(const BlockConfig& config)
    : CZtrBlock(nullptr, config.nInputs, config.nOutputs, 2),
      m_config(config),
      m_bPublish(config.bPublish) {
    switch (config.kind) {
        case Kind::ActiveEvent:
            SetActiveEvent();
            break;
        case Kind::ActivePolling:
            SetActivePolling();
            break;
        case Kind::Passive:
            SetPassive();
            break;
    }
    SetParamInfo(0, "Value", "", ZTRP_INTEGER_PARAM, 0);
    SetParamInfo(1, "Press", "", ZTRP_COMMAND_PARAM, 0);
}

CTestBlock::~CTestBlock() {
    if (m_hWakeEvent != nullptr) {
        CloseHandle(m_hWakeEvent);
    }
}

STDMETHODIMP CTestBlock::Init() {
    if (m_config.bOwnWakeEvent) {
        m_hWakeEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        CZtrSchedulerClient::SetWakeEvent(m_hWakeEvent);
    }
    if (m_config.dwPollingMs != 0) {
        SetPollingTime(m_config.dwPollingMs);
    }
    return S_OK;
}

STDMETHODIMP CTestBlock::Start() {
    ++m_nStarts;
    return m_config.bFailStart ? E_FAIL : S_OK;
}

STDMETHODIMP CTestBlock::Stop() {
    ++m_nStops;
    return S_OK;
}

STDMETHODIMP CTestBlock::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    const int n = ++m_nExecutions;
    if (GetNumInputs() > 0) {
        DWORD dwStamp = GetInputTimeStamp(0);
        std::lock_guard lock(m_mutex);
        m_inputTimeStamps.push_back(dwStamp);
    }
    if (m_bPublish.load()) {
        for (int ID = 0; ID < GetNumOutputs(); ++ID) {
            auto* pValue = static_cast<int*>(LockOutput(ID));
            if (pValue != nullptr) {
                ++*pValue;
            }
            UnlockOutput(ID);
        }
    }
    if (m_config.nGuiCallbackFlags >= 0) {
        CZtrSchedulerClient::InvokeGUICallback(OnGuiCallback, reinterpret_cast<DWORD_PTR>(this),
                                               static_cast<DWORD>(m_config.nGuiCallbackFlags));
        std::lock_guard lock(m_mutex);
        // The sync call returns only after the call-back ran: the count shows it.
        m_guiResults.push_back(m_nGuiCallbacks.load() >= n ? S_OK : S_FALSE);
    }
    if (n == m_config.nStopOnExecute) {
        StopScheduler();
    }
    return n == m_config.nFailOnExecute ? E_FAIL : S_OK;
}

void CTestBlock::OnGuiCallback(DWORD_PTR dwUserData) {
    ++reinterpret_cast<CTestBlock*>(dwUserData)->m_nGuiCallbacks;
}

STDMETHODIMP CTestBlock::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    std::lock_guard lock(m_mutex);
    m_params.push_back(
        {ID, pValue->castType, pValue->castType == ZTRP_INTEGER_CAST ? pValue->value.i : 0});
    return S_OK;
}

std::vector<HRESULT> CTestBlock::GuiResults() {
    std::lock_guard lock(m_mutex);
    return m_guiResults;
}

std::vector<ParamSet> CTestBlock::ParamLog() {
    std::lock_guard lock(m_mutex);
    return m_params;
}

std::vector<DWORD> CTestBlock::InputTimeStamps() {
    std::lock_guard lock(m_mutex);
    return m_inputTimeStamps;
}

// ---- Instances ---------------------------------------------------------------------------------

CTestInstance::CTestInstance(const BlockConfig& config, CEngineBlockView* pView)
    : m_pBlock(new CTestBlock(config)), m_pView(pView), m_bFailConnect(config.bFailConnect) {
    m_pBlock->AddRef();
    m_dwExecutionFlags = m_pBlock->GetExecutionFlags();
    for (int i = 0; i < config.nOutputs; ++i) {
        m_outputs.push_back(std::make_unique<TestOutput>());
    }
    for (int i = 0; i < config.nInputs; ++i) {
        m_inputs.push_back(std::make_unique<TestInput>());
    }
}

CTestInstance::~CTestInstance() {
    m_pBlock->Release();
}

void CTestInstance::Link(CTestInstance& producer, int nOut, CTestInstance& consumer, int nIn) {
    TestOutput& output = producer.Output(nOut);
    TestInput& input = *consumer.m_inputs[static_cast<size_t>(nIn)];
    input.pProducer = &output;
    output.consumers.push_back(&input);
}

HRESULT CTestInstance::ConnectToScheduler(IUnknown* pScheduler) {
    if (m_bFailConnect) {
        return E_FAIL;
    }
    HRESULT hr = m_pBlock->ConnectToScheduler(pScheduler, Cookie());
    m_bConnected.store(SUCCEEDED(hr));
    return hr;
}

CThreadProfileStats* CTestInstance::RenewProfileStats(BOOL bProfiling,
                                                      CThreadProfileStats* pThreadStats) {
    m_pProfileStats.reset();
    m_pThreadStats.reset();
    if (bProfiling) {
        if (pThreadStats == nullptr) {
            m_pThreadStats = std::make_unique<CThreadProfileStats>();
            pThreadStats = m_pThreadStats.get();
        }
        m_pProfileStats = std::make_unique<CProfileStats>(pThreadStats);
    }
    return m_pThreadStats.get();
}

HRESULT CTestInstance::DisconnectFromScheduler() {
    if (!m_bConnected.exchange(false)) {
        return E_FAIL;
    }
    return m_pBlock->DisconnectFromScheduler();
}

HRESULT CTestInstance::Start() {
    HRESULT hr = m_pBlock->Start();
    if (SUCCEEDED(hr)) {
        m_bStarted.store(true);
    }
    return hr;
}

HRESULT CTestInstance::Stop() {
    if (!m_bStarted.exchange(false)) {
        return S_OK;
    }
    return m_pBlock->Stop();
}

void CTestInstance::DescribeForPass(SchedulerPassState& state) const {
    state.dwExecutionFlags = m_dwExecutionFlags;
    state.pActivated = &m_bActivated;
    state.pMinInterval = &m_nMinInterval;
    if (!m_inputs.empty() && m_inputs[0]->pProducer != nullptr) {
        state.pMainInputNewData = &m_inputs[0]->bNewData;
        state.pMainInputTimeStamp = &m_inputs[0]->pProducer->dwTimeStamp;
    }
    state.pProfileStats = m_pProfileStats.get();
}

HRESULT CTestInstance::SetParam(int nParamID, const CParamValue& value) {
    ZTR_PARAM_VALUE record{};
    value.AssignTo(record);
    return m_pBlock->SetParam(nParamID, &record);
}

void CTestInstance::ResetOutputStamps() {
    for (auto& pOutput : m_outputs) {
        std::lock_guard lock(pOutput->lock);
        pOutput->dwTimeStamp.store(0);
        pOutput->dwCounter.store(0);
        pOutput->bTimeStampSet = false;
        pOutput->bCounterSet = false;
    }
}

void CTestInstance::SetOutputTimeStamps(DWORD dwTimeStamp) {
    for (auto& pOutput : m_outputs) {
        pOutput->dwTimeStamp.store(dwTimeStamp);
    }
}

void CTestInstance::ClearConsumersNewData() {
    for (auto& pOutput : m_outputs) {
        for (TestInput* pInput : pOutput->consumers) {
            pInput->bNewData.store(false);
        }
    }
    ++m_nPassesEnded;
}

HRESULT CTestInstance::SetInputCallback(int ID, ZTR_InputCallback pNotifyFn, DWORD_PTR dwUserData) {
    TestInput& input = *m_inputs[static_cast<size_t>(ID)];
    if (input.pProducer == nullptr) {
        return E_FAIL;
    }
    input.pNotify = pNotifyFn;
    input.dwUserData = dwUserData;
    return S_OK;
}

void* CTestInstance::LockInput(int ID) {
    TestOutput* pProducer = m_inputs[static_cast<size_t>(ID)]->pProducer;
    if (pProducer == nullptr) {
        return nullptr;
    }
    pProducer->lock.lock();
    return &pProducer->value;
}

void CTestInstance::UnlockInput(int ID) {
    TestOutput* pProducer = m_inputs[static_cast<size_t>(ID)]->pProducer;
    if (pProducer != nullptr) {
        pProducer->lock.unlock();
    }
}

void* CTestInstance::LockOutput(int ID) {
    TestOutput& output = Output(ID);
    output.lock.lock();
    output.bTimeStampSet = false;
    output.bCounterSet = false;
    return &output.value;
}

HRESULT CTestInstance::UnlockOutput(int ID, DWORD dwCurrentTime) {
    TestOutput& output = Output(ID);
    if (!output.bTimeStampSet) {
        output.dwTimeStamp.store(dwCurrentTime);
    }
    if (!output.bCounterSet) {
        output.dwCounter.store(output.dwCounter.load() + 1);
    }
    for (size_t i = 0; i < output.consumers.size(); ++i) {
        TestInput* pInput = output.consumers[i];
        pInput->bNewData.store(true);
        if (pInput->pNotify != nullptr) {
            pInput->pNotify(0, pInput->dwUserData);
        }
    }
    output.lock.unlock();
    return S_OK;
}

void CTestInstance::SetOutputTimeStamp(int ID, DWORD dwTimeStamp) {
    TestOutput& output = Output(ID);
    output.dwTimeStamp.store(dwTimeStamp);
    output.bTimeStampSet = true;
}

void CTestInstance::SetOutputCounter(int ID, DWORD dwCounter) {
    TestOutput& output = Output(ID);
    output.dwCounter.store(dwCounter);
    output.bCounterSet = true;
}

DWORD CTestInstance::GetInputTimeStamp(int ID) const {
    TestOutput* pProducer = m_inputs[static_cast<size_t>(ID)]->pProducer;
    return pProducer != nullptr ? pProducer->dwTimeStamp.load() : 0;
}

DWORD CTestInstance::GetInputCounter(int ID) const {
    TestOutput* pProducer = m_inputs[static_cast<size_t>(ID)]->pProducer;
    return pProducer != nullptr ? pProducer->dwCounter.load() : 0;
}

// ---- Run control -------------------------------------------------------------------------------

bool LockScheduler(CScheduler& scheduler, BOOL bProfiling) {
    if (!scheduler.Create(bProfiling) || !scheduler.Init()) {
        return false;
    }
    for (ISchedulerBlock* pInstance : scheduler.GetBlocks()) {
        if (!scheduler.InitBlock(pInstance)) {
            return false;
        }
    }
    if (!scheduler.Check()) {
        return false;
    }
    for (ISchedulerBlock* pInstance : scheduler.GetBlocks()) {
        if (!scheduler.CheckBlock(pInstance)) {
            return false;
        }
    }
    return scheduler.Prepare() != FALSE;
}

bool ReleaseScheduler(CScheduler& scheduler) {
    bool bOk = scheduler.Done() != FALSE;
    for (ISchedulerBlock* pInstance : scheduler.GetBlocks()) {
        bOk = scheduler.DoneBlock(pInstance) && bOk;
    }
    bOk = scheduler.Finish() && bOk;
    return scheduler.Destroy() && bOk;
}

// ---- Program -----------------------------------------------------------------------------------

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // The test program is the blocks' library: it starts the SDK as a plug-in does.
    ZtrInitSDK(ZTR_THIS_MODULE());
    int nResult = RUN_ALL_TESTS();
    ZtrDoneSDK();
    return nResult;
}
