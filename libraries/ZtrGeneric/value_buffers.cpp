#include "value_buffers.h"

#include "generic_block.h"
#include "generic_clsids.h"
#include "zontara/contract_ids.h"

namespace {

// Input 0 "Input" and output 0 "Output" of any datatype; iInPlace 0 or -1.
void DeclarePins(CZtrBlock* pBlock, int iInPlace) {
    pBlock->SetInputInfo(0, "Input", CLSID_NULL, IID_IZontaraDatatype, kGenericRequired);
    pBlock->SetOutputInfo(0, "Output", CLSID_NULL, IID_IZontaraDatatype, iInPlace, 0);
}

void CommonSettings(CZtrBlock* pBlock, UINT description) {
    pBlock->SetPassive();
    pBlock->SetBlockDescription(description);
    pBlock->SetGuiFlags(ZTRGF_ABOUT_DIALOG);
    pBlock->SetAboutDialogResourceID(kGenericAboutDialog);
}

}  // namespace

// ---- CSnapshot ----------------------------------------------------------------------------------

CSnapshot::CSnapshot(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    CommonSettings(this, 1);
    SetParamInfo(0, "Load", nullptr, ZTRP_COMMAND_PARAM, ZTRP_EXPORTED_FLAG | kGenericDesignRun);
    DeclarePins(this, 0);
    SetIconResourceID(0, 22001);
}

CSnapshot::~CSnapshot() {
    ReleaseValueCopy(m_pBuffer);
}

STDMETHODIMP CSnapshot::SetParam(int ID, ZTR_PARAM_VALUE* /*pValue*/) {
    if (ID != 0) {
        return E_FAIL;
    }
    m_bLoadRequest = true;
    return S_OK;
}

STDMETHODIMP CSnapshot::Init() {
    CValueCopyMaker maker;
    HRESULT hr = maker.Take(this, 0);
    if (!maker.HasClass()) {
        return FAILED(hr) ? hr : E_FAIL;
    }
    ReleaseValueCopy(m_pBuffer);
    m_pBuffer = maker.Create();
    if (m_pBuffer == nullptr) {
        return E_FAIL;
    }
    m_bLoadRequest = false;
    return S_OK;
}

STDMETHODIMP CSnapshot::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    auto* pIn = static_cast<IZontaraDatatype*>(LockInput(0));
    auto* pOut = static_cast<IZontaraDatatype*>(LockOutput(0));
    if (m_bLoadRequest.exchange(false) && pIn != nullptr && m_pBuffer != nullptr) {
        m_pBuffer->CopyFrom(pIn);
    }
    UnlockInput(0);
    if (pOut != nullptr && m_pBuffer != nullptr) {
        pOut->CopyFrom(m_pBuffer);
    }
    UnlockOutput(0);
    return S_OK;
}

STDMETHODIMP CSnapshot::Done() {
    ReleaseValueCopy(m_pBuffer);
    m_pBuffer = nullptr;
    return S_OK;
}

// ---- CCopier ------------------------------------------------------------------------------------

CCopier::CCopier(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    CommonSettings(this, 13);
    DeclarePins(this, -1);
    SetIconResourceID(0, 28014);
}

STDMETHODIMP CCopier::Init() {
    SetOutputInitData(0, GetInputInitData(0));
    return S_OK;
}

STDMETHODIMP CCopier::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    auto* pIn = static_cast<IZontaraDatatype*>(LockInput(0));
    auto* pOut = static_cast<IZontaraDatatype*>(LockOutput(0));
    if (pIn != nullptr && pOut != nullptr) {
        pOut->CopyFrom(pIn);
    }
    UnlockInput(0);
    UnlockOutput(0);
    return S_OK;
}

// ---- CQueue -------------------------------------------------------------------------------------

CQueue::CQueue(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    CommonSettings(this, 5);
    SetParamInfo(0, "Length", nullptr, ZTRP_INTEGER_PARAM,
                 ZTRP_EXPORTED_FLAG | kGenericDesignRun | ZTRP_HASMIN_FLAG);
    SetIntegerMin(0, 0);
    DeclarePins(this, 0);
    SetIconResourceID(0, 22003);
}

CQueue::~CQueue() {
    ReleaseValueCopy(m_pSpare);
}

void CQueue::Trim() {
    while (m_held.Size() > static_cast<size_t>(m_iLength)) {
        m_held.DropFront();
    }
}

STDMETHODIMP CQueue::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (ID != 0) {
        return E_FAIL;
    }
    m_iLength = pValue->value.i < 0 ? 0 : pValue->value.i;
    if (IsConnectedToScheduler()) {
        Trim();
    }
    return S_OK;
}

STDMETHODIMP CQueue::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    if (ID != 0) {
        return E_FAIL;
    }
    pValue->value.i = m_iLength;
    return S_OK;
}

STDMETHODIMP CQueue::Init() {
    m_maker.Take(this, 0);
    if (!m_maker.HasClass()) {
        return E_FAIL;
    }
    ReleaseValueCopy(m_pSpare);
    m_pSpare = m_maker.Create();
    m_held.Clear();
    return S_OK;
}

STDMETHODIMP CQueue::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    auto* pIn = static_cast<IZontaraDatatype*>(LockInput(0));
    if (m_iLength == 0) {
        // The output is in place on the input: the value passes unchanged.
        LockOutput(0);
        UnlockOutput(0);
        UnlockInput(0);
        return S_OK;
    }
    if (m_pSpare == nullptr) {
        m_pSpare = m_maker.Create();
    }
    if (pIn == nullptr || m_pSpare == nullptr) {
        UnlockInput(0);
        return pIn == nullptr ? S_OK : E_FAIL;
    }
    m_pSpare->CopyFrom(pIn);
    IZontaraDatatype* pNewSpare = nullptr;
    if (m_held.Size() >= static_cast<size_t>(m_iLength)) {
        auto* pOut = static_cast<IZontaraDatatype*>(LockOutput(0));
        if (pOut != nullptr) {
            pOut->CopyFrom(m_held.Front());
        }
        UnlockOutput(0);
        pNewSpare = m_held.TakeFront();
    } else {
        pNewSpare = m_maker.Create();
        if (pNewSpare == nullptr) {
            UnlockInput(0);
            return E_FAIL;
        }
    }
    m_held.Push(m_pSpare);
    m_pSpare = pNewSpare;
    UnlockInput(0);
    return S_OK;
}

STDMETHODIMP CQueue::Done() {
    m_held.Clear();
    ReleaseValueCopy(m_pSpare);
    m_pSpare = nullptr;
    m_maker.Clear();
    return S_OK;
}

// ---- CVector ------------------------------------------------------------------------------------

CVector::CVector(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
    CommonSettings(this, 5);
    SetParamInfo(0, "Length", nullptr, ZTRP_INTEGER_PARAM,
                 ZTRP_EXPORTED_FLAG | kGenericDesignRun | ZTRP_HASMIN_FLAG);
    SetIntegerMin(0, 1);
    SetParamInfo(1, "Mode", nullptr, ZTRP_COMBO_PARAM, kGenericDesignRun);
    SetComboItemLabel(1, 0, "Read & write");
    SetComboItemLabel(1, 1, "Read only");
    SetComboItemLabel(1, 2, "Write only");
    const DWORD positionFlags =
        ZTRP_EXPORTED_FLAG | kGenericDesignRun | ZTRP_HASMIN_FLAG | ZTRP_HASMAX_FLAG;
    SetParamInfo(2, "Read position", nullptr, ZTRP_INTEGER_PARAM, positionFlags);
    SetParamInfo(3, "Write position", nullptr, ZTRP_INTEGER_PARAM, positionFlags);
    for (int ID = 2; ID <= 3; ++ID) {
        SetIntegerMin(ID, 0);
        SetIntegerMax(ID, m_iLength - 1);
    }
    SetParamInfo(4, "Read-write mode", nullptr, ZTRP_COMBO_PARAM, kGenericDesignRun);
    SetComboItemLabel(4, 0, "Read first");
    SetComboItemLabel(4, 1, "Write first");
    DeclarePins(this, -1);
    SetIconResourceID(0, 28032);
    SetIconResourceID(1, 28030);
    SetIconResourceID(2, 28031);
}

CVector::~CVector() {
    ReleaseSlots();
}

bool CVector::SizeSlots() {
    while (m_slots.size() > static_cast<size_t>(m_iLength)) {
        ReleaseValueCopy(m_slots.back());
        m_slots.pop_back();
    }
    bool bAll = true;
    while (m_slots.size() < static_cast<size_t>(m_iLength)) {
        IZontaraDatatype* pSlot = m_maker.Create();
        bAll = bAll && pSlot != nullptr;
        m_slots.push_back(pSlot);
    }
    return bAll;
}

void CVector::ReleaseSlots() {
    for (IZontaraDatatype* pSlot : m_slots) {
        ReleaseValueCopy(pSlot);
    }
    m_slots.clear();
}

IZontaraDatatype* CVector::Slot(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= m_slots.size()) {
        return nullptr;
    }
    return m_slots[static_cast<size_t>(position)];
}

STDMETHODIMP CVector::SetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case 0:
            m_iLength = pValue->value.i < 1 ? 1 : pValue->value.i;
            if (IsConnectedToScheduler()) {
                SizeSlots();
            }
            SetIntegerMax(2, m_iLength - 1);
            SetIntegerMax(3, m_iLength - 1);
            if (m_iReadPosition > m_iLength - 1) {
                m_iReadPosition = m_iLength - 1;
            }
            if (m_iWritePosition > m_iLength - 1) {
                m_iWritePosition = m_iLength - 1;
            }
            NotifyParamChange(2);
            NotifyParamChange(3);
            return S_OK;
        case 1:
            m_iMode = pValue->value.i;
            SetIcon(m_iMode);
            return S_OK;
        case 2:
            m_iReadPosition = pValue->value.i;
            return S_OK;
        case 3:
            m_iWritePosition = pValue->value.i;
            return S_OK;
        case 4:
            m_iReadWriteMode = pValue->value.i;
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP CVector::GetParam(int ID, ZTR_PARAM_VALUE* pValue) {
    switch (ID) {
        case 0:
            pValue->value.i = m_iLength;
            return S_OK;
        case 1:
            pValue->value.i = m_iMode;
            return S_OK;
        case 2:
            pValue->value.i = m_iReadPosition;
            return S_OK;
        case 3:
            pValue->value.i = m_iWritePosition;
            return S_OK;
        case 4:
            pValue->value.i = m_iReadWriteMode;
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP CVector::Init() {
    m_maker.Take(this, 0);
    if (!m_maker.HasClass()) {
        return E_FAIL;
    }
    SetOutputInitData(0, m_maker.GetInitData());
    ReleaseSlots();
    return SizeSlots() ? S_OK : E_FAIL;
}

void CVector::Read() {
    IZontaraDatatype* pSlot = Slot(m_iReadPosition);
    if (pSlot == nullptr) {
        return;
    }
    auto* pOut = static_cast<IZontaraDatatype*>(LockOutput(0));
    if (pOut != nullptr) {
        pOut->CopyFrom(pSlot);
    }
    UnlockOutput(0);
}

void CVector::Write() {
    IZontaraDatatype* pSlot = Slot(m_iWritePosition);
    if (pSlot == nullptr) {
        return;
    }
    auto* pIn = static_cast<IZontaraDatatype*>(LockInput(0));
    if (pIn != nullptr) {
        pSlot->CopyFrom(pIn);
    }
    UnlockInput(0);
}

STDMETHODIMP CVector::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    bool bRead = m_iMode == 0 || m_iMode == 1;
    bool bWrite = m_iMode == 0 || m_iMode == 2;
    if (m_iReadWriteMode == 1) {
        if (bWrite) {
            Write();
        }
        if (bRead) {
            Read();
        }
    } else {
        if (bRead) {
            Read();
        }
        if (bWrite) {
            Write();
        }
    }
    return S_OK;
}

STDMETHODIMP CVector::Done() {
    ReleaseSlots();
    m_maker.Clear();
    return S_OK;
}

ZTR_COMPONENT(GenericSnapshot, CSnapshot,
              {&CLSID_GenericSnapshot, "Snapshot", "Kelvora", "2.2", "Generic", true});

ZTR_COMPONENT(GenericCopier, CCopier,
              {&CLSID_GenericCopier, "Copier", "Kelvora", "2.2", "Unsupported.Generic", true});

ZTR_COMPONENT(GenericQueue, CQueue,
              {&CLSID_GenericQueue, "Queue", "Kelvora", "2.2", "Generic", true});

ZTR_COMPONENT(GenericVector, CVector,
              {&CLSID_GenericVector, "Vector", "Kelvora", "1.0", "Generic", true});
