#include "output_switches.h"

#include <cstdio>
#include <cstring>

#include "generic_block.h"
#include "generic_clsids.h"
#include "value_copies.h"
#include "zontara/contract_ids.h"

namespace {

constexpr DWORD kBounded = ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG;
constexpr UINT kSwitchAboutDialog = 1006;

struct SelectorVariant {
    CLSID clsid;
    int nOutputs;
    DWORD icons[4];
};

// "1 to 4", "1 to 3", "1 to 2".
constexpr SelectorVariant kSelectorVariants[] = {
    {CLSID_GenericSwitch1To4, 4, {22020, 22019, 22018, 22017}},
    {CLSID_GenericSwitch1To3, 3, {28015, 28016, 28017, 0}},
    {CLSID_GenericSwitch1To2, 2, {22022, 22021, 0, 0}},
};

void DeclareInput(CZtrBlock* pBlock) {
    pBlock->SetInputInfo(0, "Input", CLSID_NULL, IID_IZontaraDatatype, kGenericRequired);
}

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

COutputSwitch::COutputSwitch(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    SetPassive();
    SetBlockDescription(7u);
    SetGuiFlags(ZTRGF_ABOUT_DIALOG);
    SetParamInfo(0, "Num Outputs", nullptr, ZTRP_INTEGER_PARAM,
                 ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
    SetIntegerMin(0, 1);
    SetParamInfo(1, "Active output", nullptr, ZTRP_INTEGER_PARAM,
                 ZTRP_EXPORTED_FLAG | kGenericDesignRun | kBounded);
    SetIntegerMin(1, 0);
    DeclareInput(this);
    DeclareOutputs();
    SetIconResourceID(0, 28049);
    SetAboutDialogResourceID(kGenericAboutDialog);
}

void COutputSwitch::DeclareOutputs() {
    SetNumOutputs(m_nOutputs);
    DeclareNumberedOutputs(this, m_nOutputs);
    SetIntegerMax(1, m_nOutputs - 1);
}

STDMETHODIMP COutputSwitch::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case 0:
            // A switch without outputs would have nothing to publish.
            m_nOutputs = pValue->value.i < 1 ? 1 : pValue->value.i;
            DeclareOutputs();
            if (m_iActiveOutput > m_nOutputs - 1) {
                m_iActiveOutput = m_nOutputs - 1;
            }
            NotifyBlockInfoChange();
            return S_OK;
        case 1:
            m_iActiveOutput = pValue->value.i;
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP COutputSwitch::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case 0:
            pValue->value.i = m_nOutputs;
            return S_OK;
        case 1:
            pValue->value.i = m_iActiveOutput;
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP COutputSwitch::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    Publish(this, m_iActiveOutput);
    return S_OK;
}

// ---- COutputSwitch1toN --------------------------------------------------------------------------

COutputSwitch1toN::COutputSwitch1toN(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    const SelectorVariant& variant = FindVariant(kSelectorVariants, pCLSID);
    SetPassive();
    SetBlockDescription(25u);
    SetGuiFlags(ZTRGF_ABOUT_DIALOG);
    SetParamInfo(0, "Selector", nullptr, ZTRP_INTEGER_PARAM,
                 ZTRP_EXPORTED_FLAG | kGenericDesignRun | kBounded);
    SetIntegerMin(0, 0);
    SetIntegerMax(0, variant.nOutputs - 1);
    DeclareInput(this);
    DeclareNumberedOutputs(this, variant.nOutputs);
    for (int i = 0; i < variant.nOutputs; ++i) {
        SetIconResourceID(i, variant.icons[i]);
    }
    SetAboutDialogResourceID(kSwitchAboutDialog);
}

STDMETHODIMP COutputSwitch1toN::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (ID != 0) {
        return E_FAIL;
    }
    m_iSelector = pValue->value.i;
    SetIcon(pValue->value.i);
    return S_OK;
}

STDMETHODIMP COutputSwitch1toN::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (ID != 0) {
        return E_FAIL;
    }
    pValue->value.i = m_iSelector;
    return S_OK;
}

STDMETHODIMP COutputSwitch1toN::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    Publish(this, m_iSelector);
    return S_OK;
}

// ---- CSwitch ------------------------------------------------------------------------------------

CSwitch::CSwitch(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    SetPassive();
    SetBlockDescription(4u);
    SetGuiFlags(ZTRGF_ABOUT_DIALOG);
    SetParamInfo(0, "Switch", nullptr, ZTRP_COMMAND_PARAM, ZTRP_EXPORTED_FLAG | kGenericDesignRun);
    SetParamInfo(1, "Mode", nullptr, ZTRP_COMBO_PARAM, kGenericDesignRun);
    SetComboItemLabel(1, 0, "Switch");
    SetComboItemLabel(1, 1, "Trigger");
    SetParamInfo(2, "On/Off", nullptr, ZTRP_BOOLEAN_PARAM, ZTRP_EXPORTED_FLAG | kGenericDesignRun);
    DeclareInput(this);
    SetOutputInfo(0, "Output", CLSID_NULL, IID_IZontaraDatatype, 0, 0);
    SetIconResourceID(0, 22007);
    SetIconResourceID(1, 22006);
    SetIconResourceID(2, 28013);
    SetIconResourceID(3, 28012);
    SetAboutDialogResourceID(kGenericAboutDialog);
}

void CSwitch::ShowState() {
    SetIcon((m_iMode == 1 ? 2 : 0) + (m_bOpen ? 0 : 1));
}

STDMETHODIMP CSwitch::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case 0:
            m_bOpen = !m_bOpen;
            ShowState();
            NotifyParamChange(2);
            return S_OK;
        case 1:
            m_iMode = pValue->value.i;
            ShowState();
            SetParamLabel(0, m_iMode == 1 ? "Trigger" : "Switch");
            NotifyParamChange(0);
            return S_OK;
        case 2:
            m_bOpen = pValue->value.i != 0;
            ShowState();
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP CSwitch::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case 1:
            pValue->value.i = m_iMode;
            return S_OK;
        case 2:
            pValue->value.i = m_bOpen ? 1 : 0;
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP CSwitch::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    if (!m_bOpen) {
        return S_OK;
    }
    Publish(this, 0);
    if (m_iMode == 1) {
        m_bOpen = false;
        SetIcon(3);
        NotifyParamChange(2);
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

CInverter::CInverter(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    SetPassive();
    SetBlockDescription(10u);
    SetGuiFlags(ZTRGF_ABOUT_DIALOG);
    SetParamInfo(0, "Invert", nullptr, ZTRP_BOOLEAN_PARAM, ZTRP_EXPORTED_FLAG | kGenericDesignRun);
    SetInputInfo(0, "INPUT_A", CLSID_NULL, IID_IZontaraDatatype, kGenericRequired);
    SetInputInfo(1, "INPUT_B", CLSID_NULL, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION);
    SetOutputInfo(0, "OUTPUT_A", CLSID_NULL, IID_IZontaraDatatype, -1, 0);
    SetOutputInfo(1, "OUTPUT_B", CLSID_NULL, IID_IZontaraDatatype, -1, 0);
    SetIconResourceID(0, 1004);
    SetIconResourceID(1, 1005);
    SetAboutDialogResourceID(kGenericAboutDialog);
}

STDMETHODIMP CInverter::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (ID != 0) {
        return E_FAIL;
    }
    m_bInvert = pValue->value.i != 0;
    SetIcon(m_bInvert ? 0 : 1);
    return S_OK;
}

STDMETHODIMP CInverter::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (ID != 0) {
        return E_FAIL;
    }
    pValue->value.i = m_bInvert ? 1 : 0;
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

ZTR_COMPONENT(GenericOutputSwitch, COutputSwitch,
              {&CLSID_GenericOutputSwitch, "OutputSwitch", "Kelvora", "3.2", "Generic", true});

ZTR_COMPONENT(GenericSwitch1To4, COutputSwitch1toN,
              {&CLSID_GenericSwitch1To4, "1 to 4", "Kelvora", "2.2",
               "Unsupported.Generic.OutputSwitch", true});
ZTR_COMPONENT(GenericSwitch1To3, COutputSwitch1toN,
              {&CLSID_GenericSwitch1To3, "1 to 3", "Kelvora", "2.2",
               "Unsupported.Generic.OutputSwitch", true});
ZTR_COMPONENT(GenericSwitch1To2, COutputSwitch1toN,
              {&CLSID_GenericSwitch1To2, "1 to 2", "Kelvora", "2.2",
               "Unsupported.Generic.OutputSwitch", true});

ZTR_COMPONENT(GenericSwitch, CSwitch,
              {&CLSID_GenericSwitch, "Switch", "Kelvora", "2.2", "Generic", true});

ZTR_COMPONENT(GenericInverter, CInverter,
              {&CLSID_GenericInverter, "Inverter", "QARN_KELVORA", "2.2", "Generic", true});
