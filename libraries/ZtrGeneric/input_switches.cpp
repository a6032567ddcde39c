#include "input_switches.h"

#include <cstdio>
#include <cstring>

#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/sync.h"
#include "zontara/contract_ids.h"

namespace {

// Declares the any-datatype output 0 that every switch of this file has.
void DeclareOutput(CZtrBlock* pBlock, int iInPlace, int iAny) {
    pBlock->SetOutputInfo(0, "Output", CLSID_NULL, IID_IZontaraDatatype, iInPlace, iAny);
}

}  // namespace

// ---- CChoiceBlock -------------------------------------------------------------------------------

CChoiceBlock::~CChoiceBlock() {
    EmptyQueue();
    if (m_hWake != nullptr) {
        CloseHandle(m_hWake);
    }
}

void CChoiceBlock::DeclareChoices() {
    char label[32];
    for (int i = 0; i < NumChoices(); ++i) {
        std::snprintf(label, sizeof(label), "Input %d", i);
        SetInputInfo(FirstChoice() + i, label, CLSID_NULL, IID_IZontaraDatatype,
                     i == 0 ? kRequiredInput : 0);
    }
}

HRESULT CChoiceBlock::InitSelection(bool bActive, bool bReportFailure) {
    m_bActive = bActive;
    m_maker.Take(this, FirstChoice());
    if (!bActive) {
        return S_OK;
    }
    m_hWake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (m_hWake == nullptr) {
        if (bReportFailure) {
            PrintError("Failed to create the wake event\n");
        }
        return E_FAIL;
    }
    SetWakeEvent(m_hWake);
    for (int i = 0; i < NumChoices(); ++i) {
        SetInputCallback(FirstChoice() + i, OnInput, reinterpret_cast<DWORD_PTR>(this));
    }
    return S_OK;
}

HRESULT CChoiceBlock::CheckChoices(bool bOnlyWithInitData) {
    for (int i = 1; i < NumChoices(); ++i) {
        int pin = FirstChoice() + i;
        void* pData = GetInputInitData(pin);
        if (bOnlyWithInitData && pData == nullptr) {
            continue;
        }
        if (!IsEqualCLSID(GetInputCLSID(pin), m_maker.GetClass())) {
            ReportClassMismatch(i);
            return E_FAIL;
        }
        DWORD dwSize = m_maker.GetInitDataSize();
        // An input whose init data is shorter than the first one's differs: its bytes beyond its
        // own size are not there to compare.
        if (dwSize > 0 && (pData == nullptr || GetInputInitDataSize(pin) != dwSize ||
                           std::memcmp(pData, m_maker.GetInitData(), dwSize) != 0)) {
            ReportInitDataMismatch(i);
            return E_FAIL;
        }
    }
    return S_OK;
}

void CChoiceBlock::OnInput(int ID, DWORD_PTR dwUserData) {
    reinterpret_cast<CChoiceBlock*>(dwUserData)->TakeValue(ID);
}

void CChoiceBlock::TakeValue(int ID) {
    if (!TakesInput(ID)) {
        return;
    }
    auto* pIn = static_cast<IZontaraDatatype*>(LockInput(ID));
    {
        CZtrSingleLock lock(&QueueLock());
        if (!(DropsWhileBusy() && !m_queue.Empty()) && pIn != nullptr) {
            IZontaraDatatype* pCopy = m_maker.Create();
            if (pCopy != nullptr && SUCCEEDED(pCopy->CopyFrom(pIn))) {
                m_queue.Push(pCopy);
                SetEvent(m_hWake);
            } else {
                ReleaseValueCopy(pCopy);
            }
        }
    }
    UnlockInput(ID);
}

HRESULT CChoiceBlock::ExecuteQueued() {
    // Holding every choice input keeps the producers from publishing into them meanwhile.
    for (int i = 0; i < NumChoices(); ++i) {
        LockInput(FirstChoice() + i);
    }
    bool bMore = false;
    {
        CZtrSingleLock lock(&QueueLock());
        if (!m_queue.Empty()) {
            auto* pOut = static_cast<IZontaraDatatype*>(LockOutput(0));
            if (pOut != nullptr) {
                pOut->CopyFrom(m_queue.Front());
            }
            UnlockOutput(0);
            m_queue.DropFront();
        }
        bMore = !m_queue.Empty();
    }
    for (int i = 0; i < NumChoices(); ++i) {
        UnlockInput(FirstChoice() + i);
    }
    if (bMore) {
        SetEvent(m_hWake);
    }
    return S_OK;
}

HRESULT CChoiceBlock::CopyInputToOutput(int pin) {
    auto* pIn = static_cast<IZontaraDatatype*>(LockInput(pin));
    if (pIn != nullptr) {
        auto* pOut = static_cast<IZontaraDatatype*>(LockOutput(0));
        if (pOut != nullptr) {
            pOut->CopyFrom(pIn);
        }
        UnlockOutput(0);
    }
    UnlockInput(pin);
    return S_OK;
}

void CChoiceBlock::EmptyQueue() {
    CZtrSingleLock lock(&QueueLock());
    m_queue.Clear();
}

STDMETHODIMP CChoiceBlock::Stop() {
    if (m_bActive) {
        EmptyQueue();
    }
    return S_OK;
}

STDMETHODIMP CChoiceBlock::Done() {
    if (m_hWake != nullptr) {
        CloseHandle(m_hWake);
        m_hWake = nullptr;
    }
    m_maker.Clear();
    return S_OK;
}

// ---- CInputSwitch -------------------------------------------------------------------------------

CInputSwitch::CInputSwitch(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
    DeclarePins();
}

void CInputSwitch::DeclarePins() {
    SetNumInputs(m_iFirstChoice + m_nInputs);
    if (m_iMode == 1) {
        SetInputInfo(0, "Sync", CLSID_NULL, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION);
    }
    DeclareChoices();
    DeclareOutput(this, m_iMode == 2 ? -1 : m_iFirstChoice, m_iFirstChoice);
}

void CInputSwitch::DeclareMode() {
    m_iDeclaredMode = m_iMode;
    SetNumInputs(0);
    m_iFirstChoice = m_iMode == 1 ? 1 : 0;
    DeclarePins();
    if (m_iMode == 2) {
        SetActiveEvent();
    } else {
        SetPassive();
    }
    EnableParam(kCanLoseData, m_iMode == 2 ? TRUE : FALSE);
    NotifyBlockInfoChange();
}

HRESULT CInputSwitch::OnParamChanged(int ID) {
    switch (ID) {
        case kMode:
            if (m_iMode != m_iDeclaredMode) {
                DeclareMode();
            }
            break;
        case kNumInputs:
            // Below one choice the output would take its class from a pin that does not exist.
            m_nInputs = m_nInputs < 1 ? 1 : m_nInputs;
            SetIntegerMax(kActiveInput, m_nInputs - 1);
            if (m_iActiveInput > m_nInputs - 1) {
                m_iActiveInput = m_nInputs - 1;
            }
            if (GetNumInputs() == m_nInputs + m_iFirstChoice) {
                NotifyParamChange(kActiveInput);
            } else {
                SetNumInputs(m_nInputs + m_iFirstChoice);
                DeclareChoices();
                NotifyBlockInfoChange();
            }
            break;
        default:
            break;
    }
    return S_OK;
}

STDMETHODIMP CInputSwitch::Init() {
    HRESULT hr = InitSelection(m_iMode == 2, true);
    if (FAILED(hr)) {
        return hr;
    }
    if (m_iMode == 2) {
        SetOutputInitData(0, m_maker.GetInitData());
    }
    return S_OK;
}

STDMETHODIMP CInputSwitch::Check() {
    return CheckChoices(true);
}

STDMETHODIMP CInputSwitch::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    if (m_iMode == 2) {
        return ExecuteQueued();
    }
    if (m_iActiveInput == 0) {
        // The output is in place on the first choice: publishing it is the whole pass.
        LockOutput(0);
        UnlockOutput(0);
        return S_OK;
    }
    return CopyInputToOutput(m_iFirstChoice + m_iActiveInput);
}

void CInputSwitch::ReportClassMismatch(int choice) {
    PrintSevereError(
        "Input %d differs from input 0. All inputs must be of the same type to be connected to an "
        "InputSwitch block\n",
        choice);
}

void CInputSwitch::ReportInitDataMismatch(int choice) {
    PrintSevereError(
        "Input %d and input 0 are of the same type, but have been initialized with different "
        "values\n",
        choice);
}

// ---- CInputSwitchNto1 ---------------------------------------------------------------------------

STDMETHODIMP CInputSwitchNto1::Init() {
    HRESULT hr = InitSelection(Active(), false);
    if (FAILED(hr)) {
        return hr;
    }
    SetOutputInitData(0, m_maker.GetInitData());
    return S_OK;
}

STDMETHODIMP CInputSwitchNto1::Check() {
    return CheckChoices(false);
}

STDMETHODIMP CInputSwitchNto1::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    if (Active()) {
        return ExecuteQueued();
    }
    // A selector outside the inputs publishes nothing.
    if (m_iSel < 0 || m_iSel >= NumChoices()) {
        return S_OK;
    }
    return CopyInputToOutput(m_iSel);
}

void CInputSwitchNto1::ReportClassMismatch(int choice) {
    PrintSevereError(
        "Input %d differs from input %d. All inputs must be of the same type to be connected to "
        "an InputSwitch block\n",
        choice, 0);
}

void CInputSwitchNto1::ReportInitDataMismatch(int choice) {
    PrintSevereError(
        "Input %d and input %d are of the same type, but have been initialized with different "
        "values\n",
        0, choice);
}

// ---- CPiper -------------------------------------------------------------------------------------

STDMETHODIMP CPiper::Init() {
    HRESULT hr = InitSelection(true, false);
    if (FAILED(hr)) {
        return hr;
    }
    SetOutputInitData(0, m_maker.GetInitData());
    return S_OK;
}

STDMETHODIMP CPiper::Check() {
    return CheckChoices(false);
}

STDMETHODIMP CPiper::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    return ExecuteQueued();
}

void CPiper::ReportClassMismatch(int choice) {
    PrintSevereError(
        "Input %d differs from input %d. All inputs must be of the same type to be connected to "
        "an Piper block\n",
        choice, 0);
}

void CPiper::ReportInitDataMismatch(int choice) {
    PrintSevereError(
        "Input %d and input %d are of the same type, but have been initialized with different "
        "values\n",
        0, choice);
}

ZTR_DECLARED_COMPONENT(GenericInputSwitch, CInputSwitch);
ZTR_DECLARED_VARIANT(GenericSwitch4To1, CInputSwitchNto1);
ZTR_DECLARED_VARIANT(GenericSwitch3To1, CInputSwitchNto1);
ZTR_DECLARED_VARIANT(GenericSwitch2To1, CInputSwitchNto1);
ZTR_DECLARED_VARIANT(GenericSwitch4To1Sync, CInputSwitchNto1);
ZTR_DECLARED_VARIANT(GenericSwitch3To1Sync, CInputSwitchNto1);
ZTR_DECLARED_VARIANT(GenericSwitch2To1Sync, CInputSwitchNto1);

ZTR_DECLARED_VARIANT(GenericPiper41, CPiper);
ZTR_DECLARED_VARIANT(GenericPiper31, CPiper);
ZTR_DECLARED_VARIANT(GenericPiper21, CPiper);
