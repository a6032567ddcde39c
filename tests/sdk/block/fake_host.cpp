#include "fake_host.h"

#include <cstring>
#include <utility>

void CallLog::Add(std::string entry) {
    std::lock_guard lock(m_lock);
    m_entries.push_back(std::move(entry));
}

std::vector<std::string> CallLog::Entries() const {
    std::lock_guard lock(m_lock);
    return m_entries;
}

std::vector<std::string> CallLog::Take() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_entries, {});
}

namespace {

std::string Call(const char* name, long long a) {
    return std::string(name) + "(" + std::to_string(a) + ")";
}

std::string Call(const char* name, long long a, long long b) {
    return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
}

}  // namespace

// ---- FakeManager ------------------------------------------------------------------------------

HRESULT FakeManager::Record(DWORD_PTR dwCookie, std::string entry) {
    if (dwCookie != m_cookie) {
        entry += " with a foreign cookie";
    }
    log.Add(std::move(entry));
    return result;
}

STDMETHODIMP FakeManager::QueryInterface(REFIID riid, void** ppv) {
    *ppv = nullptr;
    if (!m_refuse && (riid == IID_IUnknown || riid == IID_IZontaraManager)) {
        *ppv = static_cast<IZontaraManager*>(this);
    } else if (!m_refuse && m_withEx && riid == IID_IZontaraManagerEx) {
        *ppv = static_cast<IZontaraManagerEx*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRefImpl();
    return S_OK;
}

STDMETHODIMP FakeManager::Message(DWORD_PTR dwCookie, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) {
    lastMessage = lpMsg;
    return Record(dwCookie, Call("Message", std::strlen(lpMsg), eLevel));
}

STDMETHODIMP FakeManager::SetIcon(DWORD_PTR dwCookie, int iIconIndex) {
    return Record(dwCookie, Call("SetIcon", iIconIndex));
}

STDMETHODIMP FakeManager::GetLabel(DWORD_PTR dwCookie, char* pchLabel, int nMaxCount) {
    const std::string copied = label.substr(0, static_cast<size_t>(nMaxCount - 1));
    std::memcpy(pchLabel, copied.c_str(), copied.size() + 1);
    return Record(dwCookie, Call("GetLabel", nMaxCount));
}

STDMETHODIMP FakeManager::GetParentHWND(DWORD_PTR dwCookie, HWND* phWnd) {
    *phWnd = parent;
    return Record(dwCookie, "GetParentHWND");
}

STDMETHODIMP FakeManager::UpdatePaint(DWORD_PTR dwCookie) {
    return Record(dwCookie, "UpdatePaint");
}

STDMETHODIMP FakeManager::NotifyParamChange(DWORD_PTR dwCookie, int ID) {
    return Record(dwCookie, Call("NotifyParamChange", ID));
}

STDMETHODIMP FakeManager::NotifyPrivateDataChange(DWORD_PTR dwCookie) {
    return Record(dwCookie, "NotifyPrivateDataChange");
}

STDMETHODIMP FakeManager::NotifyBlockInfoChange(DWORD_PTR dwCookie) {
    return Record(dwCookie, "NotifyBlockInfoChange");
}

STDMETHODIMP FakeManager::NotifyCustomDlgChange(DWORD_PTR dwCookie) {
    return Record(dwCookie, "NotifyCustomDlgChange");
}

STDMETHODIMP FakeManager::EnableParam(DWORD_PTR dwCookie, int ID, BOOL bEnable) {
    return Record(dwCookie, Call("EnableParam", ID, bEnable));
}

STDMETHODIMP FakeManager::StopPatch(DWORD_PTR dwCookie) {
    return Record(dwCookie, "StopPatch");
}

STDMETHODIMP FakeManager::UnlockPatch(DWORD_PTR dwCookie) {
    return Record(dwCookie, "UnlockPatch");
}

STDMETHODIMP FakeManager::QuitZontara(DWORD_PTR dwCookie, DWORD dwFlags) {
    return Record(dwCookie, Call("QuitZontara", dwFlags));
}

STDMETHODIMP FakeManager::SetBlockActivation(DWORD_PTR dwCookie, BOOL bActive) {
    activation = bActive;
    return Record(dwCookie, Call("SetBlockActivation", bActive));
}

STDMETHODIMP FakeManager::GetBlockActivation(DWORD_PTR dwCookie, BOOL* pbActive) {
    *pbActive = activation;
    return Record(dwCookie, "GetBlockActivation");
}

STDMETHODIMP FakeManager::IsParamEnabled(DWORD_PTR dwCookie, int ID, BOOL* pbEnabled) {
    *pbEnabled = ID % 2 == 0;
    return Record(dwCookie, Call("IsParamEnabled", ID));
}

// ---- FakeScheduler ----------------------------------------------------------------------------

HRESULT FakeScheduler::Record(DWORD_PTR dwCookie, std::string entry) {
    if (dwCookie != m_cookie) {
        entry += " with a foreign cookie";
    }
    log.Add(std::move(entry));
    return result;
}

STDMETHODIMP FakeScheduler::QueryInterface(REFIID riid, void** ppv) {
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IZontaraScheduler) {
        *ppv = static_cast<IZontaraScheduler*>(this);
    } else if (m_withEx && riid == IID_IZontaraSchedulerEx) {
        *ppv = static_cast<IZontaraSchedulerEx*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRefImpl();
    return S_OK;
}

STDMETHODIMP FakeScheduler::SetWakeEvent(DWORD_PTR dwCookie, HANDLE /*hEvent*/) {
    return Record(dwCookie, "SetWakeEvent");
}

STDMETHODIMP FakeScheduler::SetPollingTime(DWORD_PTR dwCookie, DWORD dwMsecs) {
    return Record(dwCookie, Call("SetPollingTime", dwMsecs));
}

STDMETHODIMP FakeScheduler::SetMultimediaTimer(DWORD_PTR dwCookie, UINT uDelay,
                                               UINT /*uResolution*/,
                                               ZTR_TimerCallback /*lpTimerCallback*/,
                                               DWORD_PTR /*dwUser*/, UINT /*fuEvent*/,
                                               UINT /*uInitialDelay*/, UINT* puTimerId) {
    *puTimerId = 7;
    return Record(dwCookie, Call("SetMultimediaTimer", uDelay));
}

STDMETHODIMP FakeScheduler::ChangeMultimediaTimer(DWORD_PTR dwCookie, UINT uTimerId, UINT uDelay,
                                                  UINT /*uInitialDelay*/) {
    return Record(dwCookie, Call("ChangeMultimediaTimer", uTimerId, uDelay));
}

STDMETHODIMP FakeScheduler::KillMultimediaTimer(DWORD_PTR dwCookie, UINT uTimerId) {
    return Record(dwCookie, Call("KillMultimediaTimer", uTimerId));
}

STDMETHODIMP FakeScheduler::SetInputCallback(DWORD_PTR dwCookie, int ID,
                                             ZTR_InputCallback /*pNotifyFn*/,
                                             DWORD_PTR /*dwUserData*/) {
    return Record(dwCookie, Call("SetInputCallback", ID));
}

STDMETHODIMP FakeScheduler::GetInputInitData(DWORD_PTR dwCookie, int ID, void** ppInitData) {
    *ppInitData = InputObject(ID);
    return Record(dwCookie, Call("GetInputInitData", ID));
}

STDMETHODIMP FakeScheduler::GetInputInitDataSize(DWORD_PTR dwCookie, int ID,
                                                 DWORD* dwInitDataSize) {
    *dwInitDataSize = value;
    return Record(dwCookie, Call("GetInputInitDataSize", ID));
}

STDMETHODIMP FakeScheduler::GetInputCLSID(DWORD_PTR dwCookie, int ID, CLSID* pclsid) {
    *pclsid = IID_IZontaraDatatype;
    return Record(dwCookie, Call("GetInputCLSID", ID));
}

STDMETHODIMP FakeScheduler::SetOutputCLSID(DWORD_PTR dwCookie, int ID, CLSID /*clsid*/) {
    return Record(dwCookie, Call("SetOutputCLSID", ID));
}

STDMETHODIMP FakeScheduler::SetOutputIID(DWORD_PTR dwCookie, int ID, IID /*iid*/) {
    return Record(dwCookie, Call("SetOutputIID", ID));
}

STDMETHODIMP FakeScheduler::SetOutputInitData(DWORD_PTR dwCookie, int ID, void* /*pInitData*/) {
    return Record(dwCookie, Call("SetOutputInitData", ID));
}

STDMETHODIMP FakeScheduler::LockInput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    const HRESULT hr = Record(dwCookie, Call("LockInput", ID));
    *ppDatatype = SUCCEEDED(hr) ? InputObject(ID) : nullptr;
    return hr;
}

STDMETHODIMP FakeScheduler::UnlockInput(DWORD_PTR dwCookie, int ID) {
    return Record(dwCookie, Call("UnlockInput", ID));
}

STDMETHODIMP FakeScheduler::LockOutput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    const HRESULT hr = Record(dwCookie, Call("LockOutput", ID));
    *ppDatatype = SUCCEEDED(hr) ? OutputObject(ID) : nullptr;
    return hr;
}

STDMETHODIMP FakeScheduler::UnlockOutput(DWORD_PTR dwCookie, int ID) {
    return Record(dwCookie, Call("UnlockOutput", ID));
}

STDMETHODIMP FakeScheduler::SetOutputTimeStamp(DWORD_PTR dwCookie, int ID, DWORD dwTimeStamp) {
    return Record(dwCookie, Call("SetOutputTimeStamp", ID, dwTimeStamp));
}

STDMETHODIMP FakeScheduler::GetInputTimeStamp(DWORD_PTR dwCookie, int ID, DWORD* dwTimeStamp) {
    *dwTimeStamp = value;
    return Record(dwCookie, Call("GetInputTimeStamp", ID));
}

STDMETHODIMP FakeScheduler::SetOutputCounter(DWORD_PTR dwCookie, int ID, DWORD dwCounter) {
    return Record(dwCookie, Call("SetOutputCounter", ID, dwCounter));
}

STDMETHODIMP FakeScheduler::GetInputCounter(DWORD_PTR dwCookie, int ID, DWORD* dwCounter) {
    *dwCounter = value;
    return Record(dwCookie, Call("GetInputCounter", ID));
}

STDMETHODIMP FakeScheduler::GetSystemTimeStamp(DWORD_PTR dwCookie, DWORD* dwTimeStamp) {
    *dwTimeStamp = value;
    return Record(dwCookie, "GetSystemTimeStamp");
}

STDMETHODIMP FakeScheduler::InvokeGUICallback(DWORD_PTR dwCookie, ZTR_GUICallback /*pCB*/,
                                              DWORD_PTR /*dwUserData*/, DWORD dwFlags) {
    return Record(dwCookie, Call("InvokeGUICallback", dwFlags));
}

STDMETHODIMP FakeScheduler::InvokeSchedulerCallback(DWORD_PTR dwCookie,
                                                    ZTR_SchedulerCallback /*pCB*/,
                                                    DWORD_PTR /*dwUserData*/, DWORD dwFlags) {
    return Record(dwCookie, Call("InvokeSchedulerCallback", dwFlags));
}

STDMETHODIMP FakeScheduler::Stop(DWORD_PTR dwCookie) {
    return Record(dwCookie, "Stop");
}

STDMETHODIMP FakeScheduler::IsBlockStarted(DWORD_PTR dwCookie, BOOL* pb) {
    *pb = TRUE;
    return Record(dwCookie, "IsBlockStarted");
}

STDMETHODIMP FakeScheduler::SetSampledParamInfo(DWORD_PTR dwCookie, DWORD dwParamID, DWORD dw1,
                                                DWORD dw2, DWORD dw3, DWORD dw4, DWORD dw5) {
    return Record(dwCookie, "SetSampledParamInfo(" + std::to_string(dwParamID) + ":" +
                                std::to_string(dw1) + "," + std::to_string(dw2) + "," +
                                std::to_string(dw3) + "," + std::to_string(dw4) + "," +
                                std::to_string(dw5) + ")");
}

STDMETHODIMP FakeScheduler::GetSampledParamValue(DWORD_PTR dwCookie, DWORD dwParamID,
                                                 DWORD_PTR* pValue) {
    *pValue = sampledValue;
    return Record(dwCookie, Call("GetSampledParamValue", dwParamID));
}
