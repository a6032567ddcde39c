#include "block_test_host.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/guid.h"
#include "zontara/contract_ids.h"

namespace blockhost {

namespace {

template <typename T>
std::string Text(T value) {
    return std::to_string(value);
}

std::string Text(HANDLE handle) {
    return std::to_string(reinterpret_cast<DWORD_PTR>(handle));
}

}  // namespace

// ---- Record -----------------------------------------------------------------------------------

void CallRecord::Add(HostCall call) {
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(call));
}

std::vector<HostCall> CallRecord::Entries() const {
    std::lock_guard lock(m_lock);
    return m_calls;
}

std::vector<HostCall> CallRecord::Take() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_calls, {});
}

void CallRecord::Clear() {
    std::lock_guard lock(m_lock);
    m_calls.clear();
}

std::vector<std::string> Pick(const std::vector<std::string>& args, const std::vector<size_t>& at) {
    std::vector<std::string> picked;
    for (size_t i : at) {
        if (i < args.size())
            picked.push_back(args[i]);
    }
    return picked;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

HRESULT HostRecorder::Note(const char* name, DWORD_PTR cookie, std::vector<std::string> args) {
    HostCall call{name, cookie, std::move(args), m_cookie.has_value() && cookie != *m_cookie};
    return Record(std::move(call));
}

HRESULT HostRecorder::Record(HostCall call) {
    const HRESULT answer = ResultFor(call);
    record.Add(std::move(call));
    return answer;
}

HRESULT HostRecorder::Answer(REFIID riid, void** ppv, REFIID baseId, void* base, REFIID exId,
                             void* ex) {
    *ppv = nullptr;
    if (!refuseQuery && (riid == IID_IUnknown || riid == baseId)) {
        *ppv = base;
    } else if (!refuseQuery && answersEx && riid == exId) {
        *ppv = ex;
    } else {
        return E_NOINTERFACE;
    }
    return S_OK;
}

// ---- Manager ----------------------------------------------------------------------------------

STDMETHODIMP RecordingManager::QueryInterface(REFIID riid, void** ppv) {
    const HRESULT hr = Answer(riid, ppv, IID_IZontaraManager, static_cast<IZontaraManager*>(this),
                              IID_IZontaraManagerEx, static_cast<IZontaraManagerEx*>(&m_ex));
    if (SUCCEEDED(hr))
        AddRef();
    return hr;
}

STDMETHODIMP RecordingManager::Message(DWORD_PTR dwCookie, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) {
    const std::string text = lpMsg != nullptr ? lpMsg : "";
    {
        std::lock_guard lock(m_messageLock);
        m_messages.push_back({text, eLevel});
    }
    return Note("Message", dwCookie, {text, Text(eLevel)});
}

STDMETHODIMP RecordingManager::SetIcon(DWORD_PTR dwCookie, int iIconIndex) {
    return Note("SetIcon", dwCookie, {Text(iIconIndex)});
}

STDMETHODIMP RecordingManager::GetLabel(DWORD_PTR dwCookie, char* pchLabel, int nMaxCount) {
    if (pchLabel != nullptr && nMaxCount > 0) {
        const size_t length = std::min(label.size(), static_cast<size_t>(nMaxCount) - 1);
        std::memcpy(pchLabel, label.data(), length);
        pchLabel[length] = '\0';
    }
    return Note("GetLabel", dwCookie, {Text(nMaxCount)});
}

STDMETHODIMP RecordingManager::GetParentHWND(DWORD_PTR dwCookie, HWND* phWnd) {
    *phWnd = parent;
    return Note("GetParentHWND", dwCookie);
}

STDMETHODIMP RecordingManager::UpdatePaint(DWORD_PTR dwCookie) {
    return Note("UpdatePaint", dwCookie);
}

STDMETHODIMP RecordingManager::NotifyParamChange(DWORD_PTR dwCookie, int ID) {
    return Note("NotifyParamChange", dwCookie, {Text(ID)});
}

STDMETHODIMP RecordingManager::NotifyPrivateDataChange(DWORD_PTR dwCookie) {
    return Note("NotifyPrivateDataChange", dwCookie);
}

STDMETHODIMP RecordingManager::NotifyBlockInfoChange(DWORD_PTR dwCookie) {
    return Note("NotifyBlockInfoChange", dwCookie);
}

STDMETHODIMP RecordingManager::NotifyCustomDlgChange(DWORD_PTR dwCookie) {
    return Note("NotifyCustomDlgChange", dwCookie);
}

STDMETHODIMP RecordingManager::EnableParam(DWORD_PTR dwCookie, int ID, BOOL bEnable) {
    return Note("EnableParam", dwCookie, {Text(ID), Text(bEnable)});
}

STDMETHODIMP RecordingManager::StopPatch(DWORD_PTR dwCookie) {
    return Note("StopPatch", dwCookie);
}

STDMETHODIMP RecordingManager::UnlockPatch(DWORD_PTR dwCookie) {
    return Note("UnlockPatch", dwCookie);
}

STDMETHODIMP RecordingManager::QuitZontara(DWORD_PTR dwCookie, DWORD dwFlags) {
    return Note("QuitZontara", dwCookie, {Text(dwFlags)});
}

HRESULT RecordingManager::SetBlockActivation(DWORD_PTR dwCookie, BOOL bActive) {
    activation = bActive;
    return Note("SetBlockActivation", dwCookie, {Text(bActive)});
}

HRESULT RecordingManager::GetBlockActivation(DWORD_PTR dwCookie, BOOL* pbActive) {
    *pbActive = activation;
    return Note("GetBlockActivation", dwCookie);
}

HRESULT RecordingManager::IsParamEnabled(DWORD_PTR dwCookie, int ID, BOOL* pbEnabled) {
    *pbEnabled = ParamEnabled(ID);
    return Note("IsParamEnabled", dwCookie, {Text(ID)});
}

std::vector<HostMessage> RecordingManager::Messages() const {
    std::lock_guard lock(m_messageLock);
    return m_messages;
}

std::vector<std::string> RecordingManager::Texts(ZTR_ERROR_LEVEL level) const {
    std::lock_guard lock(m_messageLock);
    std::vector<std::string> texts;
    for (const HostMessage& message : m_messages) {
        if (message.level == level)
            texts.push_back(message.text);
    }
    return texts;
}

void RecordingManager::ClearMessages() {
    std::lock_guard lock(m_messageLock);
    m_messages.clear();
}

// ---- Scheduler --------------------------------------------------------------------------------

STDMETHODIMP RecordingScheduler::QueryInterface(REFIID riid, void** ppv) {
    const HRESULT hr =
        Answer(riid, ppv, IID_IZontaraScheduler, static_cast<IZontaraScheduler*>(this),
               IID_IZontaraSchedulerEx, static_cast<IZontaraSchedulerEx*>(&m_ex));
    if (SUCCEEDED(hr))
        AddRef();
    return hr;
}

STDMETHODIMP RecordingScheduler::SetWakeEvent(DWORD_PTR dwCookie, HANDLE hEvent) {
    m_wakeEvent = hEvent;
    return Note("SetWakeEvent", dwCookie, {Text(hEvent)});
}

STDMETHODIMP RecordingScheduler::SetPollingTime(DWORD_PTR dwCookie, DWORD dwMsecs) {
    return Note("SetPollingTime", dwCookie, {Text(dwMsecs)});
}

STDMETHODIMP RecordingScheduler::SetMultimediaTimer(DWORD_PTR dwCookie, UINT uDelay,
                                                    UINT uResolution,
                                                    ZTR_TimerCallback /*lpTimerCallback*/,
                                                    DWORD_PTR dwUser, UINT fuEvent,
                                                    UINT uInitialDelay, UINT* puTimerId) {
    if (puTimerId != nullptr)
        *puTimerId = timerId;
    return Note(
        "SetMultimediaTimer", dwCookie,
        {Text(uDelay), Text(uResolution), Text(dwUser), Text(fuEvent), Text(uInitialDelay)});
}

STDMETHODIMP RecordingScheduler::ChangeMultimediaTimer(DWORD_PTR dwCookie, UINT uTimerId,
                                                       UINT uDelay, UINT uInitialDelay) {
    return Note("ChangeMultimediaTimer", dwCookie,
                {Text(uTimerId), Text(uDelay), Text(uInitialDelay)});
}

STDMETHODIMP RecordingScheduler::KillMultimediaTimer(DWORD_PTR dwCookie, UINT uTimerId) {
    return Note("KillMultimediaTimer", dwCookie, {Text(uTimerId)});
}

STDMETHODIMP RecordingScheduler::SetInputCallback(DWORD_PTR dwCookie, int ID,
                                                  ZTR_InputCallback pNotifyFn,
                                                  DWORD_PTR dwUserData) {
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        m_inputCallbacks.push_back({ID, {pNotifyFn, dwUserData}});
    }
    return Note("SetInputCallback", dwCookie, {Text(ID), Text(dwUserData)});
}

bool RecordingScheduler::RunInputCallback(int ID) {
    std::pair<ZTR_InputCallback, DWORD_PTR> callback{nullptr, 0};
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        for (const auto& [input, set] : m_inputCallbacks) {
            if (input == ID) {
                callback = set;
            }
        }
    }
    if (callback.first == nullptr) {
        return false;
    }
    callback.first(ID, callback.second);
    return true;
}

STDMETHODIMP RecordingScheduler::GetInputInitData(DWORD_PTR dwCookie, int ID, void** ppInitData) {
    *ppInitData = InputObject(ID);
    return Note("GetInputInitData", dwCookie, {Text(ID)});
}

STDMETHODIMP RecordingScheduler::GetInputInitDataSize(DWORD_PTR dwCookie, int ID,
                                                      DWORD* dwInitDataSize) {
    *dwInitDataSize = InputInitDataSize(ID);
    return Note("GetInputInitDataSize", dwCookie, {Text(ID)});
}

STDMETHODIMP RecordingScheduler::GetInputCLSID(DWORD_PTR dwCookie, int ID, CLSID* pclsid) {
    *pclsid = inputClass;
    return Note("GetInputCLSID", dwCookie, {Text(ID)});
}

STDMETHODIMP RecordingScheduler::SetOutputCLSID(DWORD_PTR dwCookie, int ID, CLSID clsid) {
    return Note("SetOutputCLSID", dwCookie, {Text(ID), ztr::GuidToString(clsid)});
}

STDMETHODIMP RecordingScheduler::SetOutputIID(DWORD_PTR dwCookie, int ID, IID iid) {
    return Note("SetOutputIID", dwCookie, {Text(ID), ztr::GuidToString(iid)});
}

STDMETHODIMP RecordingScheduler::SetOutputInitData(DWORD_PTR dwCookie, int ID,
                                                   void* /*pInitData*/) {
    return Note("SetOutputInitData", dwCookie, {Text(ID)});
}

STDMETHODIMP RecordingScheduler::LockInput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    const HRESULT hr = Note("LockInput", dwCookie, {Text(ID)});
    *ppDatatype = SUCCEEDED(hr) ? InputObject(ID) : nullptr;
    return hr;
}

STDMETHODIMP RecordingScheduler::UnlockInput(DWORD_PTR dwCookie, int ID) {
    return Note("UnlockInput", dwCookie, {Text(ID)});
}

STDMETHODIMP RecordingScheduler::LockOutput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    const HRESULT hr = Note("LockOutput", dwCookie, {Text(ID)});
    *ppDatatype = SUCCEEDED(hr) ? OutputObject(ID) : nullptr;
    return hr;
}

STDMETHODIMP RecordingScheduler::UnlockOutput(DWORD_PTR dwCookie, int ID) {
    return Note("UnlockOutput", dwCookie, {Text(ID)});
}

STDMETHODIMP RecordingScheduler::SetOutputTimeStamp(DWORD_PTR dwCookie, int ID, DWORD dwTimeStamp) {
    return Note("SetOutputTimeStamp", dwCookie, {Text(ID), Text(dwTimeStamp)});
}

STDMETHODIMP RecordingScheduler::GetInputTimeStamp(DWORD_PTR dwCookie, int ID, DWORD* dwTimeStamp) {
    *dwTimeStamp = InputTimeStamp(ID);
    return Note("GetInputTimeStamp", dwCookie, {Text(ID)});
}

STDMETHODIMP RecordingScheduler::SetOutputCounter(DWORD_PTR dwCookie, int ID, DWORD dwCounter) {
    return Note("SetOutputCounter", dwCookie, {Text(ID), Text(dwCounter)});
}

STDMETHODIMP RecordingScheduler::GetInputCounter(DWORD_PTR dwCookie, int ID, DWORD* dwCounter) {
    *dwCounter = InputCounter(ID);
    return Note("GetInputCounter", dwCookie, {Text(ID)});
}

STDMETHODIMP RecordingScheduler::GetSystemTimeStamp(DWORD_PTR dwCookie, DWORD* dwTimeStamp) {
    *dwTimeStamp = SystemTimeStamp();
    return Note("GetSystemTimeStamp", dwCookie);
}

STDMETHODIMP RecordingScheduler::InvokeGUICallback(DWORD_PTR dwCookie, ZTR_GUICallback pCB,
                                                   DWORD_PTR dwUserData, DWORD dwFlags) {
    if (runsCallbacks && pCB != nullptr)
        pCB(dwUserData);
    return Note("InvokeGUICallback", dwCookie, {Text(dwUserData), Text(dwFlags)});
}

STDMETHODIMP RecordingScheduler::InvokeSchedulerCallback(DWORD_PTR dwCookie,
                                                         ZTR_SchedulerCallback pCB,
                                                         DWORD_PTR dwUserData, DWORD dwFlags) {
    if (runsCallbacks && pCB != nullptr)
        pCB(dwUserData);
    return Note("InvokeSchedulerCallback", dwCookie, {Text(dwUserData), Text(dwFlags)});
}

STDMETHODIMP RecordingScheduler::Stop(DWORD_PTR dwCookie) {
    return Note("Stop", dwCookie);
}

HRESULT RecordingScheduler::IsBlockStarted(DWORD_PTR dwCookie, BOOL* pb) {
    *pb = TRUE;
    return Note("IsBlockStarted", dwCookie);
}

HRESULT RecordingScheduler::SetSampledParamInfo(DWORD_PTR dwCookie, DWORD dwParamID, DWORD dw1,
                                                DWORD dw2, DWORD dw3, DWORD dw4, DWORD dw5) {
    return Note("SetSampledParamInfo", dwCookie,
                {Text(dwParamID), Text(dw1), Text(dw2), Text(dw3), Text(dw4), Text(dw5)});
}

HRESULT RecordingScheduler::GetSampledParamValue(DWORD_PTR dwCookie, DWORD dwParamID,
                                                 DWORD_PTR* pValue) {
    *pValue = sampledValue;
    return Note("GetSampledParamValue", dwCookie, {Text(dwParamID)});
}

std::vector<DWORD> RecordingScheduler::PollingTimes() const {
    std::vector<DWORD> times;
    for (const HostCall& call : record.Entries()) {
        if (call.name == "SetPollingTime")
            times.push_back(static_cast<DWORD>(std::stoul(call.args.at(0))));
    }
    return times;
}

int RecordingScheduler::CountOf(const std::string& name) const {
    const std::vector<HostCall> calls = record.Entries();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const HostCall& c) { return c.name == name; }));
}

}  // namespace blockhost
