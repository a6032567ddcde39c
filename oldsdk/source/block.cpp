#include "zontara/oldsdk/block.h"

#include <cstring>

#include "about_dialog_calls.h"
#include "platform/sync.h"
#include "zontara/contract_ids.h"
#include "zontara/oldsdk/library.h"

namespace {

// The version this generation writes into the record (the current SDK writes 2).
constexpr DWORD kBlockInfoVersion = 1;

}  // namespace

CZtrOldBlock::CZtrOldBlock()
    : m_lRefCount(0),
      m_BlockInfo{},
      m_nInputsRequiredAtInit(0),
      m_nInputsRequiredAtExec(0),
      m_dwPrivateDataSize(0),
      m_bCustomDialog(FALSE),
      m_bOwnerDrawn(FALSE),
      m_bActive(FALSE),
      m_uAboutDlgResource(0),
      m_pAboutDlg(nullptr) {}

CZtrOldBlock::~CZtrOldBlock() {
    // The block owns its about dialog: a dialog left open would outlive what it describes.
    if (m_pAboutDlg != nullptr) {
        ztr::sdk::CloseAboutDialog(m_pAboutDlg);
        m_pAboutDlg = nullptr;
    }
}

STDMETHODIMP CZtrOldBlock::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IZontaraBlock) {
        *ppv = static_cast<IZontaraBlock*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CZtrOldBlock::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_lRefCount));
}

STDMETHODIMP_(ULONG) CZtrOldBlock::Release() {
    const LONG count = InterlockedDecrement(&m_lRefCount);
    if (count == 0) {
        delete this;
        return 0;
    }
    return static_cast<ULONG>(count);
}

STDMETHODIMP CZtrOldBlock::ConnectToManager(IUnknown* pUnknown, DWORD_PTR dwCookie) {
    m_dwManagerCookie = dwCookie;
    return pUnknown->QueryInterface(IID_IZontaraManager, reinterpret_cast<void**>(&m_pManager));
}

STDMETHODIMP CZtrOldBlock::DisconnectFromManager() {
    if (m_pManager != nullptr)
        m_pManager->Release();
    m_pManager = nullptr;
    return S_OK;
}

STDMETHODIMP CZtrOldBlock::ConnectToScheduler(IUnknown* pUnknown, DWORD_PTR dwCookie) {
    m_dwSchedulerCookie = dwCookie;
    const HRESULT hr =
        pUnknown->QueryInterface(IID_IZontaraScheduler, reinterpret_cast<void**>(&m_pScheduler));
    // The engine's scheduler shows the block its pins while it runs it; any other host is served
    // through the interface alone.
    IZontaraSchedulerPins* pPins = nullptr;
    if (SUCCEEDED(hr) && SUCCEEDED(m_pScheduler->QueryInterface(
                             IID_IZontaraSchedulerPins, reinterpret_cast<void**>(&pPins)))) {
        pPins->SetHotPinsSlot(dwCookie, &m_hotPins);
        pPins->Release();
    }
    return hr;
}

STDMETHODIMP CZtrOldBlock::DisconnectFromScheduler() {
    m_hotPins.store(nullptr, std::memory_order_release);
    if (m_pScheduler != nullptr)
        m_pScheduler->Release();
    m_pScheduler = nullptr;
    return S_OK;
}

STDMETHODIMP CZtrOldBlock::GetBlockInfo(ZTR_BLOCK_INFO** ppInfo) {
    ZTR_BLOCK_INFO& info = m_BlockInfo;
    info.dwBlockInfoSize = sizeof(ZTR_BLOCK_INFO);
    info.dwVersion = kBlockInfoVersion;
    // Every active block of this generation may be woken by its event and by polling alike.
    info.dwExecutionFlags = m_bActive ? ZTREF_ACTIVE_EVENT | ZTREF_ACTIVE_POLLING : ZTREF_PASSIVE;
    info.dwExecutionParams = 0;
    info.dwExecutionFlagsEx = 0;
    info.dwGuiFlags = ZTRGF_ABOUT_DIALOG | (m_bCustomDialog ? ZTRGF_CUSTOM_DIALOG : 0) |
                      (m_bOwnerDrawn ? ZTRGF_OWNER_DRAWN : 0);
    info.dwGuiParams = 0;
    info.dwGuiFlagsEx = 0;
    info.dwSchedulerFlags = m_bActive ? ZTRSF_ACTIVE : ZTRSF_PASSIVE;
    info.dwSchedulerParams = 0;
    info.dwSchedulerFlagsEx = 0;
    info.dwReserved1 = 0;
    info.dwReserved2 = 0;
    info.dwReserved3 = 0;
    if (info.pParam != nullptr) {
        for (int i = 0; i < info.iNumParams; ++i)
            info.pParam[i].pchUnit = nullptr;
    }
    if (info.pInput != nullptr) {
        for (int i = 0; i < info.iNumInputs; ++i) {
            info.pInput[i].dwFlags =
                (i < m_nInputsRequiredAtInit ? ZTRIF_REQUIRED_INITIALIZATION : 0) |
                (i < m_nInputsRequiredAtExec ? ZTRIF_REQUIRED_EXECUTION : 0);
        }
    }
    if (info.pOutput != nullptr) {
        for (int i = 0; i < info.iNumOutputs; ++i)
            info.pOutput[i].dwFlags = 0;
    }
    *ppInfo = &info;
    return S_OK;
}

STDMETHODIMP CZtrOldBlock::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    return OnExecute();
}

STDMETHODIMP CZtrOldBlock::OpenAboutDlg(HWND* pWnd) {
    *pWnd = nullptr;
    if (m_pAboutDlg != nullptr)
        return E_FAIL;
    const UINT resource =
        m_uAboutDlgResource != 0 ? m_uAboutDlgResource : ZTR_OLD_DEFAULT_ABOUT_DIALOG;
    m_pAboutDlg = ztr::sdk::OpenAboutDialog(ZtrOldGetInstanceHandle(), resource, pWnd);
    if (m_pAboutDlg == nullptr) {
        *pWnd = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CZtrOldBlock::CloseAboutDlg() {
    if (m_pAboutDlg == nullptr)
        return E_FAIL;
    ztr::sdk::CloseAboutDialog(m_pAboutDlg);
    m_pAboutDlg = nullptr;
    return S_OK;
}

STDMETHODIMP CZtrOldBlock::GetPrivateDataSize(DWORD* pdwSize) {
    *pdwSize = m_dwPrivateDataSize;
    return S_OK;
}

STDMETHODIMP CZtrOldBlock::LoadPrivateData(DWORD dwSize, void* pData) {
    if (dwSize == m_dwPrivateDataSize)
        OnLoadPrivateData(pData);
    return S_OK;
}

void CZtrOldBlock::SetAboutDialogResourceID(UINT id) {
    m_uAboutDlgResource = id;
}
