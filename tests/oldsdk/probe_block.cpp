#include "probe_block.h"

#include <cstdlib>
#include <cstring>

#include "platform/sync.h"
#include "zontara/oldsdk/library.h"
#include "zontara/sdk/server_state.h"

namespace oldsdktest {

namespace {

char* Copy(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

ProbeBlock::ProbeBlock(const ProbeShape& shape, bool* destroyed) : m_pDestroyed(destroyed) {
    InterlockedIncrement(&g_cComponents);
    m_pManager = nullptr;
    m_pScheduler = nullptr;
    m_BlockInfo.hModule = ZtrOldGetInstanceHandle();
    m_BlockInfo.iNumInputs = shape.inputs;
    m_BlockInfo.iNumOutputs = shape.outputs;
    m_BlockInfo.iNumParams = shape.params;
    m_BlockInfo.pchInfo = Copy("A probe.");
    if (shape.inputs > 0) {
        m_BlockInfo.pInput = new ZTR_INPUT_INFO[shape.inputs]{};
        for (int i = 0; i < shape.inputs; ++i)
            m_BlockInfo.pInput[i].pchName = Copy("In");
    }
    if (shape.outputs > 0) {
        m_BlockInfo.pOutput = new ZTR_OUTPUT_INFO[shape.outputs]{};
        for (int i = 0; i < shape.outputs; ++i) {
            m_BlockInfo.pOutput[i].pchName = Copy("Out");
            m_BlockInfo.pOutput[i].iInPlaceNdx = -1;
            m_BlockInfo.pOutput[i].iAnyNdx = -1;
        }
    }
    if (shape.params > 0) {
        m_BlockInfo.pParam = new ZTR_PARAM_INFO[shape.params]{};
        for (int i = 0; i < shape.params; ++i)
            m_BlockInfo.pParam[i].pchName = Copy("Param");
    }
    m_nInputsRequiredAtInit = shape.requiredAtInit;
    m_nInputsRequiredAtExec = shape.requiredAtExec;
    m_dwPrivateDataSize = shape.privateDataSize;
    m_bCustomDialog = shape.customDialog ? TRUE : FALSE;
    m_bOwnerDrawn = shape.ownerDrawn ? TRUE : FALSE;
    m_bActive = shape.active ? TRUE : FALSE;
}

ProbeBlock::~ProbeBlock() {
    for (int i = 0; i < m_BlockInfo.iNumInputs; ++i)
        std::free(m_BlockInfo.pInput[i].pchName);
    for (int i = 0; i < m_BlockInfo.iNumOutputs; ++i)
        std::free(m_BlockInfo.pOutput[i].pchName);
    for (int i = 0; i < m_BlockInfo.iNumParams; ++i)
        std::free(m_BlockInfo.pParam[i].pchName);
    delete[] m_BlockInfo.pInput;
    delete[] m_BlockInfo.pOutput;
    delete[] m_BlockInfo.pParam;
    std::free(m_BlockInfo.pchInfo);
    InterlockedDecrement(&g_cComponents);
    if (m_pDestroyed != nullptr)
        *m_pDestroyed = true;
}

STDMETHODIMP ProbeBlock::SetParam(int, ZTR_PARAM_VALUE*) {
    return E_FAIL;
}
STDMETHODIMP ProbeBlock::GetParam(int, ZTR_PARAM_VALUE*) {
    return E_FAIL;
}
STDMETHODIMP ProbeBlock::Init() {
    return S_OK;
}
STDMETHODIMP ProbeBlock::Check() {
    return S_OK;
}
STDMETHODIMP ProbeBlock::Start() {
    return S_OK;
}
STDMETHODIMP ProbeBlock::Stop() {
    return S_OK;
}
STDMETHODIMP ProbeBlock::Done() {
    return S_OK;
}
STDMETHODIMP ProbeBlock::OpenCustomDlg(HWND* pWnd) {
    *pWnd = nullptr;
    return E_FAIL;
}
STDMETHODIMP ProbeBlock::CloseCustomDlg() {
    return E_FAIL;
}
STDMETHODIMP ProbeBlock::OnPaint(HDC, RECT) {
    return E_FAIL;
}
STDMETHODIMP ProbeBlock::SavePrivateData(void*) {
    return S_OK;
}

HRESULT ProbeBlock::OnExecute() {
    ++executeCalls;
    return executeResult;
}

HRESULT ProbeBlock::OnLoadPrivateData(void* pData) {
    loadedData.push_back(pData);
    return loadResult;
}

}  // namespace oldsdktest
