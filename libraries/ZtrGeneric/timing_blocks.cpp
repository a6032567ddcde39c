#include "timing_blocks.h"

#include <cstdint>

#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/sync.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"

namespace {

constexpr DWORD kFirstPollingTime = 10000;
constexpr DWORD kIdlePollingTime = 5000;

// How far time a lies after time b, across the wrap of the clock.
int32_t Since(DWORD a, DWORD b) {
    return static_cast<int32_t>(a - b);
}

}  // namespace

// ---- CAsyncBang ---------------------------------------------------------------------------------

CAsyncBang::~CAsyncBang() {
    Done();
}

HRESULT CAsyncBang::OnParamChanged(int /*ID*/) {
    HANDLE hWake = m_hWake;
    if (hWake != nullptr) {
        SetEvent(hWake);
    }
    return S_OK;
}

STDMETHODIMP CAsyncBang::Init() {
    HANDLE hWake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (hWake == nullptr) {
        PrintError("Midi.BangGenerator::Init -- Faile to create the wakeup event\n");
        return E_FAIL;
    }
    m_hWake = hWake;
    SetWakeEvent(hWake);
    return S_OK;
}

STDMETHODIMP CAsyncBang::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    LockOutput(0);
    UnlockOutput(0);
    return S_OK;
}

STDMETHODIMP CAsyncBang::Done() {
    HANDLE hWake = m_hWake.exchange(nullptr);
    if (hWake != nullptr) {
        CloseHandle(hWake);
    }
    return S_OK;
}

// ---- CPeriodicBang ------------------------------------------------------------------------------

HRESULT CPeriodicBang::OnParamChanged(int /*ID*/) {
    if (IsConnectedToScheduler()) {
        SetPollingTime(static_cast<DWORD>(m_iPeriod));
    }
    return S_OK;
}

STDMETHODIMP CPeriodicBang::Init() {
    SetPollingTime(static_cast<DWORD>(m_iPeriod));
    return S_OK;
}

STDMETHODIMP CPeriodicBang::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    void* pBang = LockOutput(0);
    UnlockOutput(0);
    return pBang != nullptr ? S_OK : E_FAIL;
}

// ---- CTimeDelay ---------------------------------------------------------------------------------

CTimeDelay::~CTimeDelay() {
    EmptyPending();
}

STDMETHODIMP CTimeDelay::Init() {
    m_dwPollingTime = kFirstPollingTime;
    SetPollingTime(m_dwPollingTime);
    SetInputCallback(0, OnInput, reinterpret_cast<DWORD_PTR>(this));
    m_maker.Take(this, 0);
    SetOutputInitData(0, m_maker.GetInitData());
    return S_OK;
}

STDMETHODIMP CTimeDelay::Start() {
    CZtrSingleLock lock(&QueueLock());
    DWORD dwNow = GetSystemTimeStamp();
    m_dwLastPass = dwNow;
    m_dwNextWake = dwNow + m_dwPollingTime;
    return S_OK;
}

void CTimeDelay::Purge(DWORD dwNow) {
    if (m_bLoseAfterMaxDelay) {
        m_pending.DropLate(dwNow, m_iMaxDelay, ReleaseValueCopy);
    }
}

void CTimeDelay::PlanWake(DWORD dwPollingTime, DWORD dwFrom) {
    m_dwPollingTime = dwPollingTime;
    SetPollingTime(dwPollingTime);
    m_dwNextWake = dwFrom + dwPollingTime;
}

void CTimeDelay::OnInput(int /*ID*/, DWORD_PTR dwUserData) {
    reinterpret_cast<CTimeDelay*>(dwUserData)->TakeValue();
}

void CTimeDelay::TakeValue() {
    auto* pIn = static_cast<IZontaraDatatype*>(LockInput(0));
    {
        CZtrSingleLock lock(&QueueLock());
        if (pIn != nullptr) {
            DWORD dwNow = GetSystemTimeStamp();
            Purge(dwNow);
            IZontaraDatatype* pCopy = m_maker.Create();
            if (pCopy != nullptr) {
                pCopy->CopyFrom(pIn);
                DWORD dwDue = dwNow + static_cast<DWORD>(static_cast<int>(m_iDelay));
                m_pending.Push(pCopy, dwDue);
                // Wake the scheduler in time for this value when it is due before the planned
                // wake.
                if (Since(dwDue, m_dwNextWake) < 0 && Since(dwDue, m_dwLastPass) > 0) {
                    PlanWake(dwDue - m_dwLastPass, m_dwLastPass);
                }
            }
        }
    }
    UnlockInput(0);
}

STDMETHODIMP CTimeDelay::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    LockInput(0);
    {
        CZtrSingleLock lock(&QueueLock());
        DWORD dwNow = GetSystemTimeStamp();
        m_dwLastPass = dwNow;
        Purge(dwNow);
        if (IZontaraDatatype* pDue = m_pending.PopDue(dwNow)) {
            auto* pOut = static_cast<IZontaraDatatype*>(LockOutput(0));
            if (pOut != nullptr) {
                pOut->CopyFrom(pDue);
            }
            UnlockOutput(0);
            ReleaseValueCopy(pDue);
        }
        const DWORD dwPollingTime =
            m_pending.empty() ? kIdlePollingTime : m_pending.UntilFirstDue(dwNow);
        PlanWake(dwPollingTime, dwNow);
    }
    UnlockInput(0);
    return S_OK;
}

void CTimeDelay::EmptyPending() {
    CZtrSingleLock lock(&QueueLock());
    m_pending.Clear(ReleaseValueCopy);
}

STDMETHODIMP CTimeDelay::Stop() {
    EmptyPending();
    return S_OK;
}

STDMETHODIMP CTimeDelay::Done() {
    m_maker.Clear();
    return S_OK;
}

// ---- CTimingInfo --------------------------------------------------------------------------------

HRESULT CTimingInfo::OnParamChanged(int /*ID*/) {
    SetIcon(m_iType);
    return S_OK;
}

STDMETHODIMP CTimingInfo::Init() {
    m_outputInitData.bIsFloat = m_iType == 2 ? 1 : 0;
    SetOutputInitData(0, &m_outputInitData);
    return S_OK;
}

STDMETHODIMP CTimingInfo::Start() {
    m_dwLastTime = GetSystemTimeStamp();
    m_dwLastCounter = 0;
    return S_OK;
}

STDMETHODIMP CTimingInfo::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    LockInput(0);
    DWORD dwTime = GetInputTimeStamp(0);
    DWORD dwCounter = GetInputCounter(0);
    UnlockInput(0);
    int32_t iElapsed = Since(dwTime, m_dwLastTime);
    DWORD dwDelta = static_cast<DWORD>(iElapsed < 0 ? -static_cast<int64_t>(iElapsed) : iElapsed);
    auto* pOut = static_cast<IDTScalar*>(LockOutput(0));
    if (pOut != nullptr) {
        switch (m_iType) {
            case 0:
                pOut->SetIntValue(static_cast<int>(dwDelta));
                break;
            case 1:
                pOut->SetIntValue(static_cast<int>(dwTime));
                break;
            case 2:
                pOut->SetDoubleValue(1000.0 / (dwDelta == 0 ? 1.0 : static_cast<double>(dwDelta)));
                break;
            default:
                pOut->SetIntValue(static_cast<int>(dwCounter));
                break;
        }
    }
    UnlockOutput(0);
    m_dwLastTime = dwTime;
    m_dwLastCounter = dwCounter;
    return S_OK;
}

ZTR_DECLARED_COMPONENT(GenericAsyncBang, CAsyncBang);
ZTR_DECLARED_COMPONENT(GenericPeriodicBang, CPeriodicBang);
ZTR_DECLARED_COMPONENT(GenericTimeDelay, CTimeDelay);
ZTR_DECLARED_COMPONENT(GenericTimingInfo, CTimingInfo);
