// CZtrBlock: construction, reference counting, the connections and the contract's default bodies.
#include "zontara/sdk/block.h"

#include <cstdlib>
#include <cstring>

#include "about_dialog_calls.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "sdk_state.h"
#include "write_failure_registry.h"
#include "zontara/contract_ids.h"
#include "zontara/scheduler_pins.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

CZtrBlock::CZtrBlock(const CLSID* pCLSID, int nInputs, int nOutputs, int nParams)
    : m_clsid(pCLSID != nullptr ? *pCLSID : CLSID_NULL) {
    ZtrSdkEntryCheck();
    InterlockedIncrement(&g_cComponents);
    std::memset(&m_BlockInfo, 0, sizeof(m_BlockInfo));
    m_BlockInfo.dwBlockInfoSize = sizeof(ZTR_BLOCK_INFO);
    m_BlockInfo.dwVersion = 2;
    m_BlockInfo.hModule = s_hModule;
    SetNumInputs(nInputs);
    SetNumOutputs(nOutputs);
    SetNumParams(nParams);
    m_pSchedulerInfo = &m_BlockInfo;
    m_pManagerInfo = &m_BlockInfo;
}

CZtrBlock::~CZtrBlock() {
    ZtrSdkEntryCheck();
    InterlockedDecrement(&g_cComponents);
    ztr::sdk::ForgetSchedulerOutcome(this);
    // The block owns its about dialog: a dialog left open would outlive what it describes.
    if (m_pAboutDlg != nullptr) {
        ztr::sdk::CloseAboutDialog(m_pAboutDlg);
        m_pAboutDlg = nullptr;
    }
    SetNumInputs(0);
    SetNumOutputs(0);
    SetNumParams(0);
    SetNumIcons(0);
    std::free(m_BlockInfo.pchInfo);
    std::memset(&m_BlockInfo, 0, sizeof(m_BlockInfo));
}

// ---- IUnknown -------------------------------------------------------------------------------

STDMETHODIMP CZtrBlock::QueryInterface(REFIID riid, void** ppv) {
    ZtrSdkEntryCheck();
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IZontaraBlock) ||
        IsEqualIID(riid, IID_IZontaraBlockEx)) {
        *ppv = static_cast<IZontaraBlockEx*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CZtrBlock::AddRef() {
    ZtrSdkEntryCheck();
    return static_cast<ULONG>(InterlockedIncrement(&m_lRefCount));
}

STDMETHODIMP_(ULONG) CZtrBlock::Release() {
    ZtrSdkEntryCheck();
    const LONG count = InterlockedDecrement(&m_lRefCount);
    if (count == 0) {
        delete this;
    }
    return static_cast<ULONG>(count);
}

// ---- Connections ----------------------------------------------------------------------------

STDMETHODIMP CZtrBlock::ConnectToManager(IUnknown* pUnknown, DWORD_PTR dwCookie) {
    ZtrSdkEntryCheck();
    m_dwManagerCookie = dwCookie;
    const HRESULT hr =
        pUnknown->QueryInterface(IID_IZontaraManager, reinterpret_cast<void**>(&m_pManager));
    if (FAILED(hr)) {
        m_pManager = nullptr;
        return hr;
    }
    if (FAILED(pUnknown->QueryInterface(IID_IZontaraManagerEx,
                                        reinterpret_cast<void**>(&m_pManagerEx)))) {
        m_pManagerEx = nullptr;
    }
    // An icon chosen before the connection (or while disconnected) reaches the engine now.
    RestoreIcon();
    OnConnectToManager();
    return hr;
}

STDMETHODIMP CZtrBlock::DisconnectFromManager() {
    ZtrSdkEntryCheck();
    OnDisconnectFromManager();
    IZontaraManager* manager = m_pManager;
    m_pManager = nullptr;
    m_dwManagerCookie = 0;
    if (m_pManagerEx != nullptr) {
        m_pManagerEx->Release();
        m_pManagerEx = nullptr;
    }
    // Not connected: there is nothing to release.
    return manager != nullptr ? static_cast<HRESULT>(manager->Release()) : S_OK;
}

STDMETHODIMP CZtrBlock::ConnectToScheduler(IUnknown* pUnknown, DWORD_PTR dwCookie) {
    ZtrSdkEntryCheck();
    m_dwSchedulerCookie = dwCookie;
    m_dwSchedulerThreadId = GetCurrentThreadId();
    const HRESULT hr =
        pUnknown->QueryInterface(IID_IZontaraScheduler, reinterpret_cast<void**>(&m_pScheduler));
    if (FAILED(hr)) {
        m_pScheduler = nullptr;
        return hr;
    }
    if (FAILED(pUnknown->QueryInterface(IID_IZontaraSchedulerEx,
                                        reinterpret_cast<void**>(&m_pSchedulerEx)))) {
        m_pSchedulerEx = nullptr;
    }
    // The engine's pin table, when its scheduler interface offers one for this block.
    IZontaraSchedulerPins* pPins = nullptr;
    if (SUCCEEDED(m_pScheduler->QueryInterface(IID_IZontaraSchedulerPins,
                                               reinterpret_cast<void**>(&pPins)))) {
        if (FAILED(pPins->GetPinTable(dwCookie, &m_pPins)))
            m_pPins = nullptr;
        else
            pPins->SetHotPinsSlot(dwCookie, &m_hotPins);
        pPins->Release();
    }
    ztr::sdk::RememberSchedulerOutcome(this, m_pScheduler, dwCookie);
    OnConnectToScheduler();
    return hr;
}

STDMETHODIMP CZtrBlock::DisconnectFromScheduler() {
    ZtrSdkEntryCheck();
    OnDisconnectFromScheduler();
    ztr::sdk::ForgetSchedulerOutcome(this);
    m_dwSchedulerThreadId = 0;
    m_hotPins.store(nullptr, std::memory_order_release);
    m_pPins = nullptr;
    IZontaraScheduler* scheduler = m_pScheduler;
    m_pScheduler = nullptr;
    m_dwSchedulerCookie = 0;
    if (m_pSchedulerEx != nullptr) {
        m_pSchedulerEx->Release();
        m_pSchedulerEx = nullptr;
    }
    return scheduler != nullptr ? static_cast<HRESULT>(scheduler->Release()) : S_OK;
}

void CZtrBlock::OnConnectToManager() {
    ZtrSdkEntryCheck();
}

void CZtrBlock::OnDisconnectFromManager() {
    ZtrSdkEntryCheck();
}

void CZtrBlock::OnConnectToScheduler() {
    ZtrSdkEntryCheck();
}

void CZtrBlock::OnDisconnectFromScheduler() {
    ZtrSdkEntryCheck();
}

// ---- The contract's default bodies ----------------------------------------------------------

STDMETHODIMP CZtrBlock::GetBlockInfo(ZTR_BLOCK_INFO** ppInfo) {
    ZtrSdkEntryCheck();
    *ppInfo = &m_BlockInfo;
    return S_OK;
}

STDMETHODIMP CZtrBlock::SetParam(int /*ID*/, ZTR_PARAM_VALUE* /*pValue*/) {
    ZtrSdkEntryCheck();
    return E_FAIL;
}

STDMETHODIMP CZtrBlock::GetParam(int /*ID*/, ZTR_PARAM_VALUE* /*pValue*/) {
    ZtrSdkEntryCheck();
    return E_FAIL;
}

STDMETHODIMP CZtrBlock::Init() {
    ZtrSdkEntryCheck();
    return S_OK;
}

STDMETHODIMP CZtrBlock::Check() {
    ZtrSdkEntryCheck();
    return S_OK;
}

STDMETHODIMP CZtrBlock::Start() {
    ZtrSdkEntryCheck();
    return S_OK;
}

STDMETHODIMP CZtrBlock::Stop() {
    ZtrSdkEntryCheck();
    return S_OK;
}

STDMETHODIMP CZtrBlock::Done() {
    ZtrSdkEntryCheck();
    return S_OK;
}

STDMETHODIMP CZtrBlock::OpenCustomDlg(HWND* pWnd) {
    ZtrSdkEntryCheck();
    *pWnd = nullptr;
    return E_FAIL;
}

STDMETHODIMP CZtrBlock::CloseCustomDlg() {
    ZtrSdkEntryCheck();
    return E_FAIL;
}

STDMETHODIMP CZtrBlock::OpenAboutDlg(HWND* pWnd) {
    ZtrSdkEntryCheck();
    *pWnd = nullptr;
    if (m_pAboutDlg != nullptr || m_uAboutDlgResource == 0) {
        return E_FAIL;
    }
    m_pAboutDlg = ztr::sdk::OpenAboutDialog(s_hModule, m_uAboutDlgResource, pWnd);
    if (m_pAboutDlg == nullptr) {
        *pWnd = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CZtrBlock::CloseAboutDlg() {
    ZtrSdkEntryCheck();
    if (m_pAboutDlg == nullptr) {
        return E_FAIL;
    }
    ztr::sdk::CloseAboutDialog(m_pAboutDlg);
    m_pAboutDlg = nullptr;
    return S_OK;
}

STDMETHODIMP CZtrBlock::OnPaint(HDC /*hDC*/, RECT /*rect*/) {
    ZtrSdkEntryCheck();
    return E_FAIL;
}

STDMETHODIMP CZtrBlock::GetPrivateDataSize(DWORD* pdwSize) {
    *pdwSize = 0;
    return S_OK;
}

STDMETHODIMP CZtrBlock::SavePrivateData(void* /*pData*/) {
    ZtrSdkEntryCheck();
    return S_OK;
}

STDMETHODIMP CZtrBlock::LoadPrivateData(DWORD /*dwSize*/, void* /*pData*/) {
    ZtrSdkEntryCheck();
    return S_OK;
}

STDMETHODIMP CZtrBlock::OnActivationChange(BOOL /*bActive*/) {
    return S_OK;
}

STDMETHODIMP CZtrBlock::OnLabelChange() {
    return S_OK;
}

STDMETHODIMP CZtrBlock::ReservedCall(DWORD /*dw1*/, DWORD /*dw2*/, DWORD /*dw3*/) {
    return E_FAIL;
}
