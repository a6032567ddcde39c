#include "zontara/core/scheduler_itf.h"

#include "platform/mmtimer.h"
#include "zontara/block_info.h"
#include "zontara/contract_ids.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_block.h"
#include "zontara/core/scheduler_services.h"

namespace {

ISchedulerBlock* Instance(DWORD_PTR dwCookie) {
    return reinterpret_cast<ISchedulerBlock*>(dwCookie);
}

bool IsActive(DWORD_PTR dwCookie) {
    return (Instance(dwCookie)->GetExecutionFlags() &
            (ZTREF_ACTIVE_EVENT | ZTREF_ACTIVE_POLLING)) != 0;
}

}  // namespace

// ---- IUnknown ----------------------------------------------------------------------------------

STDMETHODIMP CSchedulerItf::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IUnknown*>(m_pScheduler);
    } else if (IsEqualIID(riid, IID_IZontaraScheduler)) {
        *ppv = static_cast<IZontaraScheduler*>(this);
    } else if (IsEqualIID(riid, IID_IZontaraSchedulerEx)) {
        *ppv = static_cast<IZontaraSchedulerEx*>(this);
    } else if (IsEqualIID(riid, IID_IZontaraSchedulerPins)) {
        *ppv = static_cast<IZontaraSchedulerPins*>(this);
    } else if (IsEqualIID(riid, IID_IZontaraSchedulerOutcome)) {
        *ppv = static_cast<IZontaraSchedulerOutcome*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CSchedulerItf::AddRef() {
    m_pScheduler->m_lNotConnected.store(0);
    return m_pScheduler->AddRef();
}

STDMETHODIMP_(ULONG) CSchedulerItf::Release() {
    m_pScheduler->m_lNotConnected.store(0);
    // May delete this object.
    return m_pScheduler->Release();
}

// ---- Wake source and timers --------------------------------------------------------------------

STDMETHODIMP CSchedulerItf::SetWakeEvent(DWORD_PTR dwCookie, HANDLE hEvent) {
    if (!IsActive(dwCookie)) {
        return E_FAIL;
    }
    return m_pScheduler->SetWakeEvent(hEvent);
}

STDMETHODIMP CSchedulerItf::SetPollingTime(DWORD_PTR dwCookie, DWORD dwMsecs) {
    if (!IsActive(dwCookie)) {
        return E_FAIL;
    }
    return m_pScheduler->SetPollingTime(dwMsecs);
}

STDMETHODIMP CSchedulerItf::SetMultimediaTimer(DWORD_PTR dwCookie, UINT uDelay, UINT uResolution,
                                               ZTR_TimerCallback lpTimerCallback, DWORD_PTR dwUser,
                                               UINT fuEvent, UINT uInitialDelay, UINT* puTimerId) {
    if (puTimerId == nullptr) {
        return E_POINTER;
    }
    *puTimerId = 0;
    UINT uTimer = m_pScheduler->GetServices()->SetTimer(uDelay, uResolution, lpTimerCallback,
                                                        dwUser, fuEvent, uInitialDelay, dwCookie);
    if (uTimer == 0) {
        return E_FAIL;
    }
    *puTimerId = uTimer;
    return S_OK;
}

STDMETHODIMP CSchedulerItf::ChangeMultimediaTimer(DWORD_PTR /*dwCookie*/, UINT uTimerId,
                                                  UINT uDelay, UINT uInitialDelay) {
    UINT uResult = m_pScheduler->GetServices()->ChangeTimer(uTimerId, uDelay, uInitialDelay);
    return uResult == TIMERR_NOERROR ? S_OK : E_FAIL;
}

STDMETHODIMP CSchedulerItf::KillMultimediaTimer(DWORD_PTR /*dwCookie*/, UINT uTimerId) {
    UINT uResult = m_pScheduler->GetServices()->KillTimer(uTimerId);
    return uResult == TIMERR_NOERROR ? S_OK : E_FAIL;
}

// ---- Inputs and outputs ------------------------------------------------------------------------

STDMETHODIMP CSchedulerItf::SetInputCallback(DWORD_PTR dwCookie, int ID,
                                             ZTR_InputCallback pNotifyFn, DWORD_PTR dwUserData) {
    return Instance(dwCookie)->SetInputCallback(ID, pNotifyFn, dwUserData);
}

STDMETHODIMP CSchedulerItf::GetInputInitData(DWORD_PTR dwCookie, int ID, void** ppInitData) {
    return Instance(dwCookie)->GetInputInitData(ID, ppInitData);
}

STDMETHODIMP CSchedulerItf::GetInputInitDataSize(DWORD_PTR dwCookie, int ID,
                                                 DWORD* dwInitDataSize) {
    return Instance(dwCookie)->GetInputInitDataSize(ID, dwInitDataSize);
}

STDMETHODIMP CSchedulerItf::GetInputCLSID(DWORD_PTR dwCookie, int ID, CLSID* pclsid) {
    return Instance(dwCookie)->GetInputCLSID(ID, pclsid);
}

STDMETHODIMP CSchedulerItf::SetOutputCLSID(DWORD_PTR dwCookie, int ID, CLSID clsid) {
    return Instance(dwCookie)->SetOutputCLSID(ID, clsid);
}

STDMETHODIMP CSchedulerItf::SetOutputIID(DWORD_PTR dwCookie, int ID, IID iid) {
    return Instance(dwCookie)->SetOutputIID(ID, iid);
}

STDMETHODIMP CSchedulerItf::SetOutputInitData(DWORD_PTR dwCookie, int ID, void* pInitData) {
    return Instance(dwCookie)->SetOutputInitData(ID, pInitData);
}

STDMETHODIMP CSchedulerItf::LockInput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    void* pDatatype = Instance(dwCookie)->LockInput(ID);
    if (ppDatatype != nullptr) {
        *ppDatatype = pDatatype;
    }
    return S_OK;
}

STDMETHODIMP CSchedulerItf::UnlockInput(DWORD_PTR dwCookie, int ID) {
    Instance(dwCookie)->UnlockInput(ID);
    return S_OK;
}

STDMETHODIMP CSchedulerItf::LockOutput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    void* pDatatype = Instance(dwCookie)->LockOutput(ID);
    if (ppDatatype != nullptr) {
        *ppDatatype = pDatatype;
    }
    return S_OK;
}

STDMETHODIMP CSchedulerItf::UnlockOutput(DWORD_PTR dwCookie, int ID) {
    return Instance(dwCookie)->UnlockOutput(ID, m_pScheduler->GetCurrentTime());
}

STDMETHODIMP CSchedulerItf::SetOutputTimeStamp(DWORD_PTR dwCookie, int ID, DWORD dwTimeStamp) {
    Instance(dwCookie)->SetOutputTimeStamp(ID, dwTimeStamp);
    return S_OK;
}

STDMETHODIMP CSchedulerItf::GetInputTimeStamp(DWORD_PTR dwCookie, int ID, DWORD* dwTimeStamp) {
    if (dwTimeStamp == nullptr) {
        return E_POINTER;
    }
    *dwTimeStamp = Instance(dwCookie)->GetInputTimeStamp(ID);
    return S_OK;
}

STDMETHODIMP CSchedulerItf::SetOutputCounter(DWORD_PTR dwCookie, int ID, DWORD dwCounter) {
    Instance(dwCookie)->SetOutputCounter(ID, dwCounter);
    return S_OK;
}

STDMETHODIMP CSchedulerItf::GetInputCounter(DWORD_PTR dwCookie, int ID, DWORD* dwCounter) {
    if (dwCounter == nullptr) {
        return E_POINTER;
    }
    *dwCounter = Instance(dwCookie)->GetInputCounter(ID);
    return S_OK;
}

STDMETHODIMP CSchedulerItf::GetSystemTimeStamp(DWORD_PTR /*dwCookie*/, DWORD* dwTimeStamp) {
    if (dwTimeStamp == nullptr) {
        return E_POINTER;
    }
    *dwTimeStamp = m_pScheduler->GetServices()->GetTimeStamp();
    return S_OK;
}

// ---- Call-backs and stop -----------------------------------------------------------------------

STDMETHODIMP CSchedulerItf::InvokeSchedulerCallback(DWORD_PTR /*dwCookie*/,
                                                    ZTR_SchedulerCallback pCB, DWORD_PTR dwUserData,
                                                    DWORD /*dwFlags*/) {
    m_pScheduler->QueueCallback(pCB, dwUserData);
    return S_OK;
}

STDMETHODIMP CSchedulerItf::Stop(DWORD_PTR /*dwCookie*/) {
    if (m_pScheduler->IsInRunLoop()) {
        m_pScheduler->SetStopRequest();
    } else {
        m_pScheduler->SetStartRequest();
    }
    return S_OK;
}

// ---- IZontaraSchedulerEx -----------------------------------------------------------------------

STDMETHODIMP CSchedulerItf::IsBlockStarted(DWORD_PTR dwCookie, BOOL* pb) {
    if (pb == nullptr) {
        return E_POINTER;
    }
    *pb = Instance(dwCookie)->IsStarted();
    return S_OK;
}

STDMETHODIMP CSchedulerItf::SetSampledParamInfo(DWORD_PTR dwCookie, DWORD dwParamID, DWORD dw1,
                                                DWORD dw2, DWORD dw3, DWORD dw4, DWORD dw5) {
    return Instance(dwCookie)->SetSampledParamInfo(dwParamID, dw1, dw2, dw3, dw4, dw5);
}

STDMETHODIMP CSchedulerItf::GetSampledParamValue(DWORD_PTR dwCookie, DWORD dwParamID,
                                                 DWORD_PTR* pValue) {
    return Instance(dwCookie)->GetSampledParamValue(dwParamID, pValue);
}

// ---- IZontaraSchedulerPins ---------------------------------------------------------------------

STDMETHODIMP CSchedulerItf::GetPinTable(DWORD_PTR dwCookie, const ZtrPinTable** ppTable) {
    if (ppTable == nullptr) {
        return E_POINTER;
    }
    *ppTable = nullptr;
    ZtrPinTable* pTable = Instance(dwCookie)->GetPinTable();
    if (pTable == nullptr) {
        return E_NOTIMPL;
    }
    pTable->pCurrentTime = &m_pScheduler->m_dwCurrentTime;
    *ppTable = pTable;
    return S_OK;
}

STDMETHODIMP CSchedulerItf::SetHotPinsSlot(DWORD_PTR dwCookie,
                                           std::atomic<const ZtrHotPins*>* pSlot) {
    // Only a block with the engine's pins has hot pins to show.
    if (Instance(dwCookie)->GetPinTable() == nullptr) {
        return E_NOTIMPL;
    }
    Instance(dwCookie)->SetHotPinsSlot(pSlot);
    return S_OK;
}

// ---- IZontaraSchedulerOutcome ------------------------------------------------------------------

STDMETHODIMP CSchedulerItf::NoteOutputLost(DWORD_PTR /*dwCookie*/) {
    m_pScheduler->GetServices()->OnExecuteFailed();
    return S_OK;
}
