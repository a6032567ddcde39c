#include "fake_host.h"

#include <cstring>

#include "zontara/contract_ids.h"

namespace oldsdktest {

// ---- FakeNumber -------------------------------------------------------------------------------

FakeNumber::FakeNumber() : FakeComObject(IID_IZontaraDatatype) {}

STDMETHODIMP FakeNumber::Init(void*) {
    return S_OK;
}
STDMETHODIMP FakeNumber::Done() {
    return S_OK;
}
STDMETHODIMP FakeNumber::CopyFrom(IZontaraDatatype*) {
    return E_NOTIMPL;
}

STDMETHODIMP FakeNumber::ConvertTo(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) {
    const bool isInteger = value.castType == ZTRP_INTEGER_CAST;
    switch (eParamCast) {
        case ZTRP_INTEGER_CAST:
            pValue->castType = ZTRP_INTEGER_CAST;
            pValue->value.i = isInteger ? value.value.i : static_cast<int>(value.value.d);
            return S_OK;
        case ZTRP_DOUBLE_CAST:
            pValue->castType = ZTRP_DOUBLE_CAST;
            pValue->value.d = isInteger ? value.value.i : value.value.d;
            return S_OK;
        default:
            return E_FAIL;
    }
}

STDMETHODIMP FakeNumber::ConvertFrom(ZTR_PARAM_VALUE* pValue) {
    if (pValue->castType != ZTRP_INTEGER_CAST && pValue->castType != ZTRP_DOUBLE_CAST)
        return E_FAIL;
    value = *pValue;
    return S_OK;
}

STDMETHODIMP FakeNumber::Serialize(void*) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::Unserialize(DWORD, void*) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::GetInfoStr(unsigned char**) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::GetInitData(void**) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::GetInitDataSize(DWORD*) {
    return E_NOTIMPL;
}
STDMETHODIMP FakeNumber::GetSerializedSize(DWORD*) {
    return E_NOTIMPL;
}

// ---- FakeManager ------------------------------------------------------------------------------

FakeManager::FakeManager() : FakeComObject(IID_IZontaraManager) {}

HRESULT FakeManager::Record(const char* name, DWORD_PTR cookie, std::string args) {
    calls.push_back({name, cookie, std::move(args)});
    return result;
}

STDMETHODIMP FakeManager::Message(DWORD_PTR dwCookie, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) {
    return Record("Message", dwCookie, std::to_string(eLevel) + ":" + lpMsg);
}
STDMETHODIMP FakeManager::SetIcon(DWORD_PTR dwCookie, int iIconIndex) {
    return Record("SetIcon", dwCookie, std::to_string(iIconIndex));
}
STDMETHODIMP FakeManager::GetLabel(DWORD_PTR dwCookie, char* pchLabel, int nMaxCount) {
    std::strncpy(pchLabel, label.c_str(), static_cast<size_t>(nMaxCount) - 1);
    pchLabel[nMaxCount - 1] = '\0';
    return Record("GetLabel", dwCookie, std::to_string(nMaxCount));
}
STDMETHODIMP FakeManager::GetParentHWND(DWORD_PTR dwCookie, HWND* phWnd) {
    *phWnd = parent;
    return Record("GetParentHWND", dwCookie);
}
STDMETHODIMP FakeManager::UpdatePaint(DWORD_PTR dwCookie) {
    return Record("UpdatePaint", dwCookie);
}
STDMETHODIMP FakeManager::NotifyParamChange(DWORD_PTR dwCookie, int ID) {
    return Record("NotifyParamChange", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeManager::NotifyPrivateDataChange(DWORD_PTR dwCookie) {
    return Record("NotifyPrivateDataChange", dwCookie);
}
STDMETHODIMP FakeManager::NotifyBlockInfoChange(DWORD_PTR dwCookie) {
    return Record("NotifyBlockInfoChange", dwCookie);
}
STDMETHODIMP FakeManager::NotifyCustomDlgChange(DWORD_PTR dwCookie) {
    return Record("NotifyCustomDlgChange", dwCookie);
}
STDMETHODIMP FakeManager::EnableParam(DWORD_PTR dwCookie, int ID, BOOL bEnable) {
    return Record("EnableParam", dwCookie, std::to_string(ID) + "," + std::to_string(bEnable));
}
STDMETHODIMP FakeManager::StopPatch(DWORD_PTR dwCookie) {
    return Record("StopPatch", dwCookie);
}
STDMETHODIMP FakeManager::UnlockPatch(DWORD_PTR dwCookie) {
    return Record("UnlockPatch", dwCookie);
}
STDMETHODIMP FakeManager::QuitZontara(DWORD_PTR dwCookie, DWORD dwFlags) {
    return Record("QuitZontara", dwCookie, std::to_string(dwFlags));
}

// ---- FakeScheduler ----------------------------------------------------------------------------

FakeScheduler::FakeScheduler() : FakeComObject(IID_IZontaraScheduler) {}

HRESULT FakeScheduler::Record(const char* name, DWORD_PTR cookie, std::string args) {
    calls.push_back({name, cookie, std::move(args)});
    return result;
}

STDMETHODIMP FakeScheduler::SetWakeEvent(DWORD_PTR dwCookie, HANDLE hEvent) {
    return Record("SetWakeEvent", dwCookie, std::to_string(reinterpret_cast<DWORD_PTR>(hEvent)));
}
STDMETHODIMP FakeScheduler::SetPollingTime(DWORD_PTR dwCookie, DWORD dwMsecs) {
    return Record("SetPollingTime", dwCookie, std::to_string(dwMsecs));
}
STDMETHODIMP FakeScheduler::SetMultimediaTimer(DWORD_PTR dwCookie, UINT, UINT, ZTR_TimerCallback,
                                               DWORD_PTR, UINT, UINT, UINT*) {
    return Record("SetMultimediaTimer", dwCookie);
}
STDMETHODIMP FakeScheduler::ChangeMultimediaTimer(DWORD_PTR dwCookie, UINT, UINT, UINT) {
    return Record("ChangeMultimediaTimer", dwCookie);
}
STDMETHODIMP FakeScheduler::KillMultimediaTimer(DWORD_PTR dwCookie, UINT) {
    return Record("KillMultimediaTimer", dwCookie);
}
STDMETHODIMP FakeScheduler::SetInputCallback(DWORD_PTR dwCookie, int ID, ZTR_InputCallback,
                                             DWORD_PTR dwUserData) {
    return Record("SetInputCallback", dwCookie,
                  std::to_string(ID) + "," + std::to_string(dwUserData));
}
STDMETHODIMP FakeScheduler::GetInputInitData(DWORD_PTR dwCookie, int ID, void** ppInitData) {
    *ppInitData = &initDataSize;
    return Record("GetInputInitData", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::GetInputInitDataSize(DWORD_PTR dwCookie, int ID,
                                                 DWORD* dwInitDataSize) {
    *dwInitDataSize = initDataSize;
    return Record("GetInputInitDataSize", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::GetInputCLSID(DWORD_PTR dwCookie, int ID, CLSID* pclsid) {
    *pclsid = inputClass;
    return Record("GetInputCLSID", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::SetOutputCLSID(DWORD_PTR dwCookie, int ID, CLSID clsid) {
    return Record("SetOutputCLSID", dwCookie, std::to_string(ID) + "," + ztr::GuidToString(clsid));
}
STDMETHODIMP FakeScheduler::SetOutputIID(DWORD_PTR dwCookie, int ID, IID) {
    return Record("SetOutputIID", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::SetOutputInitData(DWORD_PTR dwCookie, int ID, void*) {
    return Record("SetOutputInitData", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::LockInput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    auto found = inputs.find(ID);
    *ppDatatype = found != inputs.end() ? static_cast<IZontaraDatatype*>(found->second) : nullptr;
    return Record("LockInput", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::UnlockInput(DWORD_PTR dwCookie, int ID) {
    return Record("UnlockInput", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::LockOutput(DWORD_PTR dwCookie, int ID, void** ppDatatype) {
    auto found = outputs.find(ID);
    *ppDatatype = found != outputs.end() ? static_cast<IZontaraDatatype*>(found->second) : nullptr;
    return Record("LockOutput", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::UnlockOutput(DWORD_PTR dwCookie, int ID) {
    return Record("UnlockOutput", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::SetOutputTimeStamp(DWORD_PTR dwCookie, int ID, DWORD dwTimeStamp) {
    return Record("SetOutputTimeStamp", dwCookie,
                  std::to_string(ID) + "," + std::to_string(dwTimeStamp));
}
STDMETHODIMP FakeScheduler::GetInputTimeStamp(DWORD_PTR dwCookie, int ID, DWORD* dwTimeStamp) {
    *dwTimeStamp = timeStamp;
    return Record("GetInputTimeStamp", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::SetOutputCounter(DWORD_PTR dwCookie, int ID, DWORD) {
    return Record("SetOutputCounter", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::GetInputCounter(DWORD_PTR dwCookie, int ID, DWORD* dwCounter) {
    *dwCounter = counter;
    return Record("GetInputCounter", dwCookie, std::to_string(ID));
}
STDMETHODIMP FakeScheduler::GetSystemTimeStamp(DWORD_PTR dwCookie, DWORD* dwTimeStamp) {
    *dwTimeStamp = timeStamp;
    return Record("GetSystemTimeStamp", dwCookie);
}
STDMETHODIMP FakeScheduler::InvokeGUICallback(DWORD_PTR dwCookie, ZTR_GUICallback,
                                              DWORD_PTR dwUserData, DWORD dwFlags) {
    // Recorded only, never run: whether the call-back reached the engine is what matters.
    return Record("InvokeGUICallback", dwCookie,
                  std::to_string(dwUserData) + "," + std::to_string(dwFlags));
}
STDMETHODIMP FakeScheduler::InvokeSchedulerCallback(DWORD_PTR dwCookie, ZTR_SchedulerCallback,
                                                    DWORD_PTR, DWORD) {
    return Record("InvokeSchedulerCallback", dwCookie);
}
STDMETHODIMP FakeScheduler::Stop(DWORD_PTR dwCookie) {
    return Record("Stop", dwCookie);
}

}  // namespace oldsdktest
