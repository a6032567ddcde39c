#include "gain_block.h"

#include <cstdlib>
#include <new>

#include "platform/com.h"
#include "platform/sync.h"
#include "sample_ids.h"
#include "sample_text.h"
#include "zontara/datatype.h"
#include "zontara/oldsdk/library.h"
#include "zontara/sdk/server_state.h"

HRESULT CGainBlock::CreateInstance(IUnknown** ppNewComponent) {
    auto* block = new (std::nothrow) CGainBlock;
    *ppNewComponent = static_cast<IZontaraBlock*>(block);
    return block != nullptr ? S_OK : E_OUTOFMEMORY;
}

CGainBlock::CGainBlock() {
    InterlockedIncrement(&g_cComponents);
    m_pManager = nullptr;
    m_pScheduler = nullptr;

    m_BlockInfo.dwBlockInfoSize = sizeof(ZTR_BLOCK_INFO);
    m_BlockInfo.hModule = ZtrOldGetInstanceHandle();
    m_BlockInfo.iNumInputs = 1;
    m_BlockInfo.iNumOutputs = 1;
    m_BlockInfo.iNumParams = 1;
    m_BlockInfo.iNumIcons = 0;
    m_BlockInfo.iMaxNumInstances = 0;
    m_BlockInfo.pchInfo = SampleCopyText("Multiplies its input by its factor.");

    m_BlockInfo.pInput = new ZTR_INPUT_INFO[1]{};
    ZTR_INPUT_INFO& in = m_BlockInfo.pInput[0];
    in.pchName = SampleCopyText("In");
    CLSIDFromString(kAnyDatatypeClassText, &in.clsidDataType);
    IIDFromString(kZontaraDatatypeIidText, &in.iidDataType);

    m_BlockInfo.pOutput = new ZTR_OUTPUT_INFO[1]{};
    ZTR_OUTPUT_INFO& out = m_BlockInfo.pOutput[0];
    out.pchName = SampleCopyText("Out");
    CLSIDFromString(kAnyDatatypeClassText, &out.clsidDataType);
    IIDFromString(kZontaraDatatypeIidText, &out.iidDataType);
    out.iInPlaceNdx = -1;
    out.iAnyNdx = 0;

    m_BlockInfo.pParam = new ZTR_PARAM_INFO[1]{};
    ZTR_PARAM_INFO& factor = m_BlockInfo.pParam[kParamFactor];
    factor.pchName = SampleCopyText("Factor");
    factor.type = ZTRP_DOUBLE_PARAM;
    factor.dwFlags = ZTRP_EXPORTED_FLAG | ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

    m_nInputsRequiredAtInit = 1;
    m_nInputsRequiredAtExec = 1;
    m_dwPrivateDataSize = 0;
    m_bCustomDialog = FALSE;
    m_bOwnerDrawn = FALSE;
    m_bActive = FALSE;
}

CGainBlock::~CGainBlock() {
    std::free(m_BlockInfo.pInput[0].pchName);
    delete[] m_BlockInfo.pInput;
    std::free(m_BlockInfo.pOutput[0].pchName);
    delete[] m_BlockInfo.pOutput;
    std::free(m_BlockInfo.pParam[kParamFactor].pchName);
    delete[] m_BlockInfo.pParam;
    std::free(m_BlockInfo.pchInfo);
    InterlockedDecrement(&g_cComponents);
}

STDMETHODIMP CGainBlock::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case kParamFactor:
            if (pValue->castType != ZTRP_DOUBLE_CAST)
                return E_INVALIDARG;
            m_csFactor.Lock();
            m_dFactor = pValue->value.d;
            m_csFactor.Unlock();
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP CGainBlock::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case kParamFactor:
            pValue->castType = ZTRP_DOUBLE_CAST;
            m_csFactor.Lock();
            pValue->value.d = m_dFactor;
            m_csFactor.Unlock();
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP CGainBlock::Init() {
    return S_OK;
}

STDMETHODIMP CGainBlock::Check() {
    return S_OK;
}

STDMETHODIMP CGainBlock::Start() {
    return S_OK;
}

STDMETHODIMP CGainBlock::Stop() {
    return S_OK;
}

STDMETHODIMP CGainBlock::Done() {
    return S_OK;
}

STDMETHODIMP CGainBlock::OpenCustomDlg(HWND* pWnd) {
    *pWnd = nullptr;
    return E_FAIL;
}

STDMETHODIMP CGainBlock::CloseCustomDlg() {
    return E_FAIL;
}

STDMETHODIMP CGainBlock::OnPaint(HDC /*hDC*/, RECT /*rect*/) {
    return E_FAIL;
}

STDMETHODIMP CGainBlock::SavePrivateData(void* /*pData*/) {
    return S_OK;
}

HRESULT CGainBlock::OnLoadPrivateData(void* /*pData*/) {
    return S_OK;
}

HRESULT CGainBlock::OnExecute() {
    void* pInput = nullptr;
    HRESULT hr = LockInput(0, &pInput);
    if (FAILED(hr))
        return hr;
    ZTR_PARAM_VALUE value{};
    hr = static_cast<IZontaraDatatype*>(pInput)->ConvertTo(ZTRP_DOUBLE_CAST, &value);
    UnlockInput(0);
    if (FAILED(hr))
        return hr;

    void* pOutput = nullptr;
    hr = LockOutput(0, &pOutput);
    if (FAILED(hr))
        return hr;
    value.castType = ZTRP_DOUBLE_CAST;
    m_csFactor.Lock();
    value.value.d *= m_dFactor;
    m_csFactor.Unlock();
    hr = static_cast<IZontaraDatatype*>(pOutput)->ConvertFrom(&value);
    UnlockOutput(0);
    return hr;
}
