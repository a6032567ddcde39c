#include "value_buffers.h"

#include "generic_block.h"
#include "generic_clsids.h"
#include "zontara/contract_ids.h"

// ---- CSnapshot ----------------------------------------------------------------------------------

CSnapshot::~CSnapshot() {
    ReleaseValueCopy(m_pBuffer);
}

HRESULT CSnapshot::OnParamChanged(int /*ID*/) {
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

CQueue::~CQueue() {
    ReleaseValueCopy(m_pSpare);
}

void CQueue::Trim() {
    while (m_held.Size() > static_cast<size_t>(m_iLength)) {
        m_held.DropFront();
    }
}

HRESULT CQueue::OnParamChanged(int /*ID*/) {
    if (IsConnectedToScheduler()) {
        Trim();
    }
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

HRESULT CVector::OnParamChanged(int ID) {
    switch (ID) {
        case kLength:
            m_iLength = m_iLength < 1 ? 1 : m_iLength;
            if (IsConnectedToScheduler()) {
                SizeSlots();
            }
            SetIntegerMax(kReadPosition, m_iLength - 1);
            SetIntegerMax(kWritePosition, m_iLength - 1);
            if (m_iReadPosition > m_iLength - 1) {
                m_iReadPosition = m_iLength - 1;
            }
            if (m_iWritePosition > m_iLength - 1) {
                m_iWritePosition = m_iLength - 1;
            }
            NotifyParamChange(kReadPosition);
            NotifyParamChange(kWritePosition);
            break;
        case kMode:
            SetIcon(m_iMode);
            break;
        default:
            break;
    }
    return S_OK;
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

ZTR_DECLARED_COMPONENT(GenericSnapshot, CSnapshot);
ZTR_DECLARED_COMPONENT(GenericCopier, CCopier);
ZTR_DECLARED_COMPONENT(GenericQueue, CQueue);
ZTR_DECLARED_COMPONENT(GenericVector, CVector);
