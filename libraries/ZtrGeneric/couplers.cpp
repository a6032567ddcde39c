#include "couplers.h"

#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/sync.h"
#include "zontara/contract_ids.h"

// ---- CDecoupler ---------------------------------------------------------------------------------

CDecoupler::~CDecoupler() {
    EmptyQueue();
    if (m_hWake != nullptr) {
        CloseHandle(m_hWake);
    }
}

HRESULT CDecoupler::OnParamChanged(int /*ID*/) {
    SetIcon(m_bCanLoseData ? 0 : 1);
    if (m_bCanLoseData) {
        EmptyQueue();
    }
    return S_OK;
}

STDMETHODIMP CDecoupler::Init() {
    m_hWake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (m_hWake == nullptr) {
        PrintSevereError("Failed to create the wake event\n");
        return E_FAIL;
    }
    SetWakeEvent(m_hWake);
    SetInputCallback(0, OnInput, reinterpret_cast<DWORD_PTR>(this));
    m_maker.Take(this, 0);
    SetOutputInitData(0, m_maker.GetInitData());
    return S_OK;
}

STDMETHODIMP CDecoupler::Start() {
    SetEvent(m_hWake);
    return S_OK;
}

void CDecoupler::OnInput(int /*ID*/, DWORD_PTR dwUserData) {
    reinterpret_cast<CDecoupler*>(dwUserData)->TakeValue();
}

void CDecoupler::TakeValue() {
    auto* pIn = static_cast<IZontaraDatatype*>(LockInput(0));
    {
        CZtrSingleLock lock(&QueueLock());
        if (pIn != nullptr) {
            // While a value waits and data may be lost, the newest value takes its place.
            if (m_queue.Empty() || !m_bCanLoseData) {
                IZontaraDatatype* pCopy = m_maker.Create();
                if (pCopy != nullptr) {
                    m_queue.Push(pCopy);
                }
            }
            if (!m_queue.Empty() && SUCCEEDED(m_queue.Back()->CopyFrom(pIn))) {
                SetEvent(m_hWake);
            }
        }
    }
    UnlockInput(0);
}

STDMETHODIMP CDecoupler::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    LockInput(0);
    bool bMore = false;
    {
        // The input lock serialises with the call-back; the section also keeps a run-time
        // "Can lose data" change from emptying the list under this pass.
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
    UnlockInput(0);
    if (bMore) {
        SetEvent(m_hWake);
    }
    return S_OK;
}

void CDecoupler::EmptyQueue() {
    CZtrSingleLock lock(&QueueLock());
    m_queue.Clear();
}

STDMETHODIMP CDecoupler::Stop() {
    EmptyQueue();
    return S_OK;
}

STDMETHODIMP CDecoupler::Done() {
    m_maker.Clear();
    if (m_hWake != nullptr) {
        CloseHandle(m_hWake);
        m_hWake = nullptr;
    }
    return S_OK;
}

// ---- CCoupler -----------------------------------------------------------------------------------

CCoupler::~CCoupler() {
    if (m_hWake != nullptr) {
        CloseHandle(m_hWake);
    }
}

STDMETHODIMP CCoupler::Init() {
    m_hWake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (m_hWake == nullptr) {
        PrintSevereError("Failed to create the wake event\n");
        return E_FAIL;
    }
    SetWakeEvent(m_hWake);
    m_bArrived1 = false;
    SetInputCallback(0, OnInput, reinterpret_cast<DWORD_PTR>(this));
    SetInputCallback(1, OnInput, reinterpret_cast<DWORD_PTR>(this));
    return S_OK;
}

void CCoupler::OnInput(int ID, DWORD_PTR dwUserData) {
    auto* pThis = reinterpret_cast<CCoupler*>(dwUserData);
    if (ID == 1) {
        pThis->m_bArrived1 = true;
    }
    SetEvent(pThis->m_hWake);
}

STDMETHODIMP CCoupler::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    // Output 0 is in place on input 0: publishing it hands input 0's value on from this block's
    // scheduler, whichever input woke the pass. Output 1 follows input 1 only when it arrived.
    LockOutput(0);
    UnlockOutput(0);
    if (m_bArrived1.exchange(false)) {
        LockOutput(1);
        UnlockOutput(1);
    }
    return S_OK;
}

STDMETHODIMP CCoupler::Done() {
    if (m_hWake != nullptr) {
        CloseHandle(m_hWake);
        m_hWake = nullptr;
    }
    return S_OK;
}

ZTR_DECLARED_COMPONENT(GenericDecoupler, CDecoupler);
ZTR_DECLARED_COMPONENT(GenericCoupler, CCoupler);
