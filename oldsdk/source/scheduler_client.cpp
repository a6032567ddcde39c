#include "zontara/oldsdk/scheduler_client.h"

CZtrOldSchedulerClient::~CZtrOldSchedulerClient() {
    m_pScheduler = nullptr;
}

HRESULT CZtrOldSchedulerClient::SetWakeEvent(HANDLE hEvent) {
    return m_pScheduler != nullptr ? m_pScheduler->SetWakeEvent(m_dwSchedulerCookie, hEvent)
                                   : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::SetPollingTime(DWORD dwMsecs) {
    return m_pScheduler != nullptr ? m_pScheduler->SetPollingTime(m_dwSchedulerCookie, dwMsecs)
                                   : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::SetInputCallback(int ID, ZTR_InputCallback pfn,
                                                 DWORD_PTR dwUserData) {
    return m_pScheduler != nullptr
               ? m_pScheduler->SetInputCallback(m_dwSchedulerCookie, ID, pfn, dwUserData)
               : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::GetInputInitData(int ID, void** ppInitData) {
    return m_pScheduler != nullptr
               ? m_pScheduler->GetInputInitData(m_dwSchedulerCookie, ID, ppInitData)
               : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::GetInputInitDataSize(int ID, DWORD* pdwSize) {
    return m_pScheduler != nullptr
               ? m_pScheduler->GetInputInitDataSize(m_dwSchedulerCookie, ID, pdwSize)
               : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::GetInputCLSID(int ID, CLSID* pclsid) {
    return m_pScheduler != nullptr ? m_pScheduler->GetInputCLSID(m_dwSchedulerCookie, ID, pclsid)
                                   : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::SetOutputCLSID(int ID, CLSID clsid) {
    return m_pScheduler != nullptr ? m_pScheduler->SetOutputCLSID(m_dwSchedulerCookie, ID, clsid)
                                   : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::SetOutputInitData(int ID, void* pInitData) {
    return m_pScheduler != nullptr
               ? m_pScheduler->SetOutputInitData(m_dwSchedulerCookie, ID, pInitData)
               : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::LockInputByCall(int ID, void** ppDatatype) {
    return m_pScheduler != nullptr ? m_pScheduler->LockInput(m_dwSchedulerCookie, ID, ppDatatype)
                                   : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::UnlockInputByCall(int ID) {
    return m_pScheduler != nullptr ? m_pScheduler->UnlockInput(m_dwSchedulerCookie, ID) : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::LockOutputByCall(int ID, void** ppDatatype) {
    return m_pScheduler != nullptr ? m_pScheduler->LockOutput(m_dwSchedulerCookie, ID, ppDatatype)
                                   : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::UnlockOutputByCall(int ID) {
    return m_pScheduler != nullptr ? m_pScheduler->UnlockOutput(m_dwSchedulerCookie, ID) : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::SetOutputTimeStamp(int ID, DWORD dwTimeStamp) {
    return m_pScheduler != nullptr
               ? m_pScheduler->SetOutputTimeStamp(m_dwSchedulerCookie, ID, dwTimeStamp)
               : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::GetInputTimeStamp(int ID, DWORD* pdwTimeStamp) {
    return m_pScheduler != nullptr
               ? m_pScheduler->GetInputTimeStamp(m_dwSchedulerCookie, ID, pdwTimeStamp)
               : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::GetInputCounter(int ID, DWORD* pdwCounter) {
    return m_pScheduler != nullptr
               ? m_pScheduler->GetInputCounter(m_dwSchedulerCookie, ID, pdwCounter)
               : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::GetSystemTimeStamp(DWORD* pdwTimeStamp) {
    return m_pScheduler != nullptr
               ? m_pScheduler->GetSystemTimeStamp(m_dwSchedulerCookie, pdwTimeStamp)
               : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::InvokeGUICallback(ZTR_GUICallback pfn, DWORD_PTR dwUserData,
                                                  DWORD dwFlags) {
    return m_pScheduler != nullptr
               ? m_pScheduler->InvokeGUICallback(m_dwSchedulerCookie, pfn, dwUserData, dwFlags)
               : E_FAIL;
}

HRESULT CZtrOldSchedulerClient::Stop() {
    return m_pScheduler != nullptr ? m_pScheduler->Stop(m_dwSchedulerCookie) : E_FAIL;
}
