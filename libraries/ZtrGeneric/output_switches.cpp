#include "output_switches.h"

#include <cstdio>
#include <cstring>

#include "generic_block.h"
#include "generic_clsids.h"
#include "value_copies.h"
#include "zontara/contract_ids.h"

namespace {

// Outputs 0 .. n-1, each in place on the input.
void DeclareNumberedOutputs(CZtrBlock* pBlock, int n) {
    char label[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(label, sizeof(label), "Output %d", i);
        pBlock->SetOutputInfo(i, label, CLSID_NULL, IID_IZontaraDatatype, 0, 0);
    }
}

// Publishes output ID, which is in place on the input.
void Publish(CZtrBlock* pBlock, int ID) {
    pBlock->LockOutput(ID);
    pBlock->UnlockOutput(ID);
}

}  // namespace

// ---- COutputSwitch ------------------------------------------------------------------------------

COutputSwitch::COutputSwitch(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
    DeclareOutputs();
}

void COutputSwitch::DeclareOutputs() {
    SetNumOutputs(m_nOutputs);
    DeclareNumberedOutputs(this, m_nOutputs);
    SetIntegerMax(kActiveOutput, m_nOutputs - 1);
}

HRESULT COutputSwitch::OnParamChanged(int ID) {
    if (ID == kNumOutputs) {
        // A switch without outputs would have nothing to publish.
        m_nOutputs = m_nOutputs < 1 ? 1 : m_nOutputs;
        DeclareOutputs();
        if (m_iActiveOutput > m_nOutputs - 1) {
            m_iActiveOutput = m_nOutputs - 1;
        }
        NotifyBlockInfoChange();
    }
    return S_OK;
}

STDMETHODIMP COutputSwitch::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    Publish(this, m_iActiveOutput);
    return S_OK;
}

// ---- COutputSwitch1toN --------------------------------------------------------------------------

STDMETHODIMP COutputSwitch1toN::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    Publish(this, m_iSelector);
    return S_OK;
}

// ---- CSwitch ------------------------------------------------------------------------------------

void CSwitch::ShowState() {
    SetIcon((m_iMode == 1 ? 2 : 0) + (m_bOpen ? 0 : 1));
}

HRESULT CSwitch::OnParamChanged(int ID) {
    switch (ID) {
        case kToggle:
            m_bOpen = !m_bOpen;
            ShowState();
            NotifyParamChange(kOnOff);
            break;
        case kMode:
            ShowState();
            SetParamLabel(kToggle, m_iMode == 1 ? "Trigger" : "Switch");
            NotifyParamChange(kToggle);
            break;
        default:
            ShowState();
            break;
    }
    return S_OK;
}

STDMETHODIMP CSwitch::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    if (!m_bOpen) {
        return S_OK;
    }
    Publish(this, 0);
    if (m_iMode == 1) {
        m_bOpen = false;
        SetIcon(3);
        NotifyParamChange(kOnOff);
    }
    return S_OK;
}

STDMETHODIMP CSwitch::GetPrivateDataSize(DWORD* pdwSize) {
    *pdwSize = 1;
    return S_OK;
}

STDMETHODIMP CSwitch::SavePrivateData(void* pData) {
    *static_cast<unsigned char*>(pData) = m_bOpen ? 1 : 0;
    return S_OK;
}

STDMETHODIMP CSwitch::LoadPrivateData(DWORD dwSize, void* pData) {
    if (dwSize != 1 || pData == nullptr) {
        return E_FAIL;
    }
    m_bOpen = *static_cast<const unsigned char*>(pData) != 0;
    ShowState();
    return S_OK;
}

// ---- CInverter ----------------------------------------------------------------------------------

HRESULT CInverter::OnParamChanged(int /*ID*/) {
    SetIcon(m_bInvert ? 0 : 1);
    return S_OK;
}

STDMETHODIMP CInverter::Init() {
    void* pInitData = GetInputInitData(0);
    SetOutputInitData(0, pInitData);
    SetOutputInitData(1, pInitData);
    return S_OK;
}

STDMETHODIMP CInverter::Check() {
    if (!IsEqualCLSID(GetInputCLSID(0), GetInputCLSID(1))) {
        PrintSevereError("Inputs differ (CLSID mismatch)\n");
        return E_FAIL;
    }
    DWORD dwSize = GetInputInitDataSize(0);
    if (dwSize != GetInputInitDataSize(1)) {
        PrintSevereError("Inputs initialization data differ (size mismatch)\n");
        return E_FAIL;
    }
    if (dwSize == 0) {
        return S_OK;
    }
    void* pA = GetInputInitData(0);
    void* pB = GetInputInitData(1);
    if (pA == nullptr || pB == nullptr) {
        PrintSevereError("Cannot access input init data, GetInputInitData() returned NULL\n");
        return E_FAIL;
    }
    if (std::memcmp(pA, pB, dwSize) != 0) {
        PrintSevereError("Inputs initialization data differ (values are different)\n");
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CInverter::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    auto* pInA = static_cast<IZontaraDatatype*>(LockInput(0));
    auto* pInB = static_cast<IZontaraDatatype*>(LockInput(1));
    auto* pOutA = static_cast<IZontaraDatatype*>(LockOutput(0));
    auto* pOutB = static_cast<IZontaraDatatype*>(LockOutput(1));
    HRESULT hr = S_OK;
    if (pInA != nullptr && pInB != nullptr && pOutA != nullptr && pOutB != nullptr) {
        bool bInvert = m_bInvert;
        pOutA->CopyFrom(bInvert ? pInB : pInA);
        pOutB->CopyFrom(bInvert ? pInA : pInB);
    } else {
        PrintSevereError("Failed to get a pointer to the inputs/outputs\n");
        hr = E_FAIL;
    }
    UnlockOutput(0);
    UnlockOutput(1);
    UnlockInput(0);
    UnlockInput(1);
    return hr;
}

ZTR_DECLARED_COMPONENT(GenericOutputSwitch, COutputSwitch);
ZTR_DECLARED_VARIANT(GenericSwitch1To4, COutputSwitch1toN);
ZTR_DECLARED_VARIANT(GenericSwitch1To3, COutputSwitch1toN);
ZTR_DECLARED_VARIANT(GenericSwitch1To2, COutputSwitch1toN);

ZTR_DECLARED_COMPONENT(GenericSwitch, CSwitch);
ZTR_DECLARED_COMPONENT(GenericInverter, CInverter);
