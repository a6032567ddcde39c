// The block instance's wrappers of the block's life cycle, dialogs, painting and private data.
#include <cstdio>

#include "zontara/core/block_instance.h"
#include "zontara/core/channel.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/core/datatype_object.h"
#include "zontara/core/message_levels.h"

HRESULT CBlockInstance::ConnectToManager(CManager* pManager, IUnknown* pManagerUnknown) {
    const HRESULT hr = m_pBlock->ConnectToManager(pManagerUnknown, GetCookie());
    if (SUCCEEDED(hr)) {
        m_bConnectedToManager = 1;
        m_pManager = pManager;
    }
    return hr;
}

HRESULT CBlockInstance::DisconnectFromManager() {
    if (!m_bConnectedToManager)
        return E_FAIL;
    m_bConnectedToManager = 0;
    m_pManager = nullptr;
    return m_pBlock->DisconnectFromManager();
}

HRESULT CBlockInstance::ConnectToScheduler(IUnknown* pScheduler) {
    const HRESULT hr = m_pBlock->ConnectToScheduler(pScheduler, GetSchedulerCookie());
    if (SUCCEEDED(hr))
        m_bConnectedToScheduler = 1;
    else
        SetHotPinsSlot(nullptr);  // a block that refused may still have asked for its pins
    return hr;
}

HRESULT CBlockInstance::DisconnectFromScheduler() {
    if (!m_bConnectedToScheduler)
        return E_FAIL;
    m_bConnectedToScheduler = 0;
    // The scheduler's records and pass number go with it.
    SetHotPinsSlot(nullptr);
    BindPublications(nullptr);
    return m_pBlock->DisconnectFromScheduler();
}

HRESULT CBlockInstance::Init() {
    m_bInitCalled = 1;
    HRESULT hr = m_pBlock->Init();
    if (FAILED(hr))
        return hr;
    // The outputs the block did not make itself (SetOutputInitData) are made now: an output that
    // works in place on an input with that input's init data, any other with none.
    for (int i = 0; i < GetNumOutputs(); ++i) {
        CChannel* pChannel = m_outputChannels[i];
        const CDatatypeObject* pObject = pChannel->GetDatatypeObject();
        if (pChannel->IsCreated() && pObject != nullptr && pObject->IsInitialized())
            continue;
        void* pInitData = nullptr;
        const int nInPlace = GetOutputInfo(i)->iInPlaceNdx;
        const CChannelConsumer* pInput = GetInputConnection(nInPlace);
        if (pInput != nullptr && pInput->GetDatatypeObject() != nullptr &&
            pInput->GetDatatypeObject()->GetDatatype() != nullptr)
            pInput->GetDatatypeObject()->GetDatatype()->GetInitData(&pInitData);
        if (!pChannel->Init(pInitData)) {
            char szText[128];
            std::snprintf(szText, sizeof szText,
                          "Can't initialize the datatype on the output #%d.\n", i);
            Report(szText, MESSAGE_LEVEL_WARNING, TRUE);
            hr = E_FAIL;
        }
    }
    return hr;
}

HRESULT CBlockInstance::Check() {
    return m_pBlock->Check();
}

HRESULT CBlockInstance::Start() {
    for (CChannel* pChannel : m_outputChannels)
        pChannel->ResetCounter();
    ResetSampledParams();
    const HRESULT hr = m_pBlock->Start();
    m_bStarted.store(SUCCEEDED(hr), std::memory_order_release);
    m_dwLastExecutionTime = 0;
    return hr;
}

HRESULT CBlockInstance::Stop() {
    if (!IsStarted())
        return S_OK;
    const HRESULT hr = m_pBlock->Stop();
    m_bStarted.store(false, std::memory_order_release);
    return hr;
}

HRESULT CBlockInstance::Done() {
    HRESULT hr = S_OK;
    if (m_bInitCalled) {
        hr = m_pBlock->Done();
        m_bInitCalled = 0;
    }
    for (CChannel* pChannel : m_outputChannels)
        pChannel->Release();
    {
        CAutoSync lock(&m_samplerLock);
        for (auto& pRecord : m_sampled)
            pRecord.reset();
        m_nActiveSampled.store(0, std::memory_order_release);
    }
    // The thread's figures first: a block's share is taken from its thread's finalised mean.
    if (m_pThreadStats)
        m_pThreadStats->Finalize();
    if (m_pProfileStats)
        m_pProfileStats->Finalize();
    return hr;
}

HRESULT CBlockInstance::OpenCustomDlg(HWND* pWnd) {
    HWND hWnd = nullptr;
    const HRESULT hr = m_pBlock->OpenCustomDlg(&hWnd);
    m_bHasCustomDialog = hWnd != nullptr ? 1 : 0;
    if (pWnd != nullptr)
        *pWnd = hWnd;
    return hr;
}

HRESULT CBlockInstance::CloseCustomDlg() {
    return m_pBlock->CloseCustomDlg();
}

HRESULT CBlockInstance::OpenAboutDlg(HWND* pWnd) {
    HWND hWnd = nullptr;
    const HRESULT hr = m_pBlock->OpenAboutDlg(&hWnd);
    m_bHasAboutDialog = hWnd != nullptr ? 1 : 0;
    if (pWnd != nullptr)
        *pWnd = hWnd;
    return hr;
}

HRESULT CBlockInstance::CloseAboutDlg() {
    return m_pBlock->CloseAboutDlg();
}

HRESULT CBlockInstance::OnPaint(HDC hDC, RECT rect) {
    return m_pBlock->OnPaint(hDC, rect);
}

HRESULT CBlockInstance::GetPrivateDataSize(DWORD* pdwSize) {
    return m_pBlock->GetPrivateDataSize(pdwSize);
}

HRESULT CBlockInstance::SavePrivateData(void* pData) {
    return m_pBlock->SavePrivateData(pData);
}

HRESULT CBlockInstance::LoadPrivateData(DWORD dwSize, void* pData) {
    return m_pBlock->LoadPrivateData(dwSize, pData);
}

CThreadProfileStats* CBlockInstance::RenewProfileStats(BOOL bProfiling,
                                                       CThreadProfileStats* pThreadStats) {
    DeleteProfileStats();
    if (bProfiling) {
        if (pThreadStats == nullptr) {
            m_pThreadStats = std::make_unique<CThreadProfileStats>();
            pThreadStats = m_pThreadStats.get();
        }
        m_pProfileStats = std::make_unique<CProfileStats>(pThreadStats);
    }
    return m_pThreadStats.get();
}

void CBlockInstance::DeleteProfileStats() {
    m_pProfileStats.reset();
    m_pThreadStats.reset();
}
