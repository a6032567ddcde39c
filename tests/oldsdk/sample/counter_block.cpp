#include "counter_block.h"

#include <cstdlib>
#include <new>

#include "platform/com.h"
#include "platform/sync.h"
#include "sample_ids.h"
#include "sample_text.h"
#include "zontara/datatype.h"
#include "zontara/oldsdk/library.h"
#include "zontara/sdk/server_state.h"

namespace {

constexpr DWORD kPollingMsecs = 10;
constexpr DWORD kPrivateDataSize = 4;

}  // namespace

HRESULT CCounterBlock::CreateInstance(IUnknown** ppNewComponent) {
    auto* block = new (std::nothrow) CCounterBlock;
    *ppNewComponent = static_cast<IZontaraBlock*>(block);
    return block != nullptr ? S_OK : E_OUTOFMEMORY;
}

CCounterBlock::CCounterBlock() {
    InterlockedIncrement(&g_cComponents);
    m_pManager = nullptr;
    m_pScheduler = nullptr;

    m_BlockInfo.dwBlockInfoSize = sizeof(ZTR_BLOCK_INFO);
    m_BlockInfo.hModule = ZtrOldGetInstanceHandle();
    m_BlockInfo.iNumInputs = 0;
    m_BlockInfo.iNumOutputs = 1;
    m_BlockInfo.iNumParams = 1;
    m_BlockInfo.iNumIcons = 0;
    m_BlockInfo.iMaxNumInstances = 0;
    m_BlockInfo.pchInfo = SampleCopyText("Adds its step to a running count on every pass.");

    m_BlockInfo.pOutput = new ZTR_OUTPUT_INFO[1]{};
    ZTR_OUTPUT_INFO& out = m_BlockInfo.pOutput[0];
    out.pchName = SampleCopyText("Count");
    CLSIDFromString(kSampleNumberClassText, &out.clsidDataType);
    IIDFromString(kZontaraDatatypeIidText, &out.iidDataType);
    out.iInPlaceNdx = -1;
    out.iAnyNdx = -1;

    m_BlockInfo.pParam = new ZTR_PARAM_INFO[1]{};
    ZTR_PARAM_INFO& step = m_BlockInfo.pParam[kParamStep];
    step.pchName = SampleCopyText("Step");
    step.type = ZTRP_INTEGER_PARAM;
    step.dwFlags = ZTRP_EXPORTED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG | ZTRP_HASMIN_FLAG;
    step.dMin = 1;

    m_nInputsRequiredAtInit = 0;
    m_nInputsRequiredAtExec = 0;
    m_dwPrivateDataSize = kPrivateDataSize;
    m_bCustomDialog = FALSE;
    m_bOwnerDrawn = FALSE;
    m_bActive = TRUE;
}

CCounterBlock::~CCounterBlock() {
    std::free(m_BlockInfo.pOutput[0].pchName);
    delete[] m_BlockInfo.pOutput;
    std::free(m_BlockInfo.pParam[kParamStep].pchName);
    delete[] m_BlockInfo.pParam;
    std::free(m_BlockInfo.pchInfo);
    InterlockedDecrement(&g_cComponents);
}

STDMETHODIMP CCounterBlock::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case kParamStep:
            if (pValue->castType != ZTRP_INTEGER_CAST || pValue->value.i < 1)
                return E_INVALIDARG;
            m_iStep = pValue->value.i;
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP CCounterBlock::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case kParamStep:
            pValue->castType = ZTRP_INTEGER_CAST;
            pValue->value.i = m_iStep;
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP CCounterBlock::Init() {
    m_iCount = m_iStartValue;
    Printf(ZTRM_MESSAGE_LEVEL, "Counter starts at %d", m_iStartValue);
    return SetPollingTime(kPollingMsecs);
}

STDMETHODIMP CCounterBlock::Check() {
    return S_OK;
}

STDMETHODIMP CCounterBlock::Start() {
    return S_OK;
}

STDMETHODIMP CCounterBlock::Stop() {
    return S_OK;
}

STDMETHODIMP CCounterBlock::Done() {
    return S_OK;
}

STDMETHODIMP CCounterBlock::OpenCustomDlg(HWND* pWnd) {
    *pWnd = nullptr;
    return E_FAIL;
}

STDMETHODIMP CCounterBlock::CloseCustomDlg() {
    return E_FAIL;
}

STDMETHODIMP CCounterBlock::OnPaint(HDC /*hDC*/, RECT /*rect*/) {
    return E_FAIL;
}

STDMETHODIMP CCounterBlock::SavePrivateData(void* pData) {
    auto* bytes = static_cast<BYTE*>(pData);
    const auto value = static_cast<DWORD>(m_iStartValue);
    for (DWORD i = 0; i < kPrivateDataSize; ++i)
        bytes[i] = static_cast<BYTE>(value >> (8 * i));
    return S_OK;
}

HRESULT CCounterBlock::OnLoadPrivateData(void* pData) {
    const auto* bytes = static_cast<const BYTE*>(pData);
    DWORD value = 0;
    for (DWORD i = 0; i < kPrivateDataSize; ++i)
        value |= static_cast<DWORD>(bytes[i]) << (8 * i);
    m_iStartValue = static_cast<int>(value);
    return S_OK;
}

HRESULT CCounterBlock::OnExecute() {
    m_iCount += m_iStep;
    void* pOutput = nullptr;
    HRESULT hr = LockOutput(0, &pOutput);
    if (FAILED(hr))
        return hr;
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_INTEGER_CAST;
    value.value.i = m_iCount;
    hr = static_cast<IZontaraDatatype*>(pOutput)->ConvertFrom(&value);
    UnlockOutput(0);
    return hr;
}
