// A small host for blocks of the older SDK generation: a manager and a scheduler that record every
// call (with the cookie it carried) and answer with a result the test chooses, and a number
// datatype for the pins.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "zontara/datatype.h"
#include "zontara/manager.h"
#include "zontara/scheduler.h"

namespace oldsdktest {

// Counts its references without ever deleting itself: the objects live on the test's stack.
template <typename Interface>
class FakeComObject : public Interface {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        if (refuseQuery || !(riid == IID_IUnknown || riid == interfaceId)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs); }
    STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--refs); }

    explicit FakeComObject(const IID& iid) : interfaceId(iid) {}

    IID interfaceId;
    int refs = 0;
    bool refuseQuery = false;
};

// A number on a pin: keeps the value last set with ConvertFrom, gives it in the cast asked for.
class FakeNumber : public FakeComObject<IZontaraDatatype> {
public:
    FakeNumber();

    STDMETHOD(Init)(void* pInitData) override;
    STDMETHOD(Done)() override;
    STDMETHOD(CopyFrom)(IZontaraDatatype* pDatatype) override;
    STDMETHOD(ConvertTo)(ZTR_PARAM_CAST eParamCast, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(ConvertFrom)(ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Serialize)(void* pStream) override;
    STDMETHOD(Unserialize)(DWORD dwSize, void* pStream) override;
    STDMETHOD(GetInfoStr)(unsigned char** ppchInfo) override;
    STDMETHOD(GetInitData)(void** ppInitData) override;
    STDMETHOD(GetInitDataSize)(DWORD* pdwSize) override;
    STDMETHOD(GetSerializedSize)(DWORD* pdwSize) override;

    ZTR_PARAM_VALUE value{};
};

// One recorded call: its name, the cookie it carried and its further arguments as text.
struct Call {
    std::string name;
    DWORD_PTR cookie;
    std::string args;
};

class FakeManager : public FakeComObject<IZontaraManager> {
public:
    FakeManager();

    STDMETHOD(Message)(DWORD_PTR dwCookie, LPSTR lpMsg, ZTR_ERROR_LEVEL eLevel) override;
    STDMETHOD(SetIcon)(DWORD_PTR dwCookie, int iIconIndex) override;
    STDMETHOD(GetLabel)(DWORD_PTR dwCookie, char* pchLabel, int nMaxCount) override;
    STDMETHOD(GetParentHWND)(DWORD_PTR dwCookie, HWND* phWnd) override;
    STDMETHOD(UpdatePaint)(DWORD_PTR dwCookie) override;
    STDMETHOD(NotifyParamChange)(DWORD_PTR dwCookie, int ID) override;
    STDMETHOD(NotifyPrivateDataChange)(DWORD_PTR dwCookie) override;
    STDMETHOD(NotifyBlockInfoChange)(DWORD_PTR dwCookie) override;
    STDMETHOD(NotifyCustomDlgChange)(DWORD_PTR dwCookie) override;
    STDMETHOD(EnableParam)(DWORD_PTR dwCookie, int ID, BOOL bEnable) override;
    STDMETHOD(StopPatch)(DWORD_PTR dwCookie) override;
    STDMETHOD(UnlockPatch)(DWORD_PTR dwCookie) override;
    STDMETHOD(QuitZontara)(DWORD_PTR dwCookie, DWORD dwFlags) override;

    // Every operation answers this.
    HRESULT result = S_OK;
    std::vector<Call> calls;
    // What GetLabel copies and GetParentHWND delivers.
    std::string label = "Counter #1";
    HWND parent = reinterpret_cast<HWND>(static_cast<DWORD_PTR>(0x5150));

private:
    HRESULT Record(const char* name, DWORD_PTR cookie, std::string args = {});
};

class FakeScheduler : public FakeComObject<IZontaraScheduler> {
public:
    FakeScheduler();

    STDMETHOD(SetWakeEvent)(DWORD_PTR dwCookie, HANDLE hEvent) override;
    STDMETHOD(SetPollingTime)(DWORD_PTR dwCookie, DWORD dwMsecs) override;
    STDMETHOD(SetMultimediaTimer)
    (DWORD_PTR dwCookie, UINT uDelay, UINT uResolution, ZTR_TimerCallback lpTimerCallback,
     DWORD_PTR dwUser, UINT fuEvent, UINT uInitialDelay, UINT* puTimerId) override;
    STDMETHOD(ChangeMultimediaTimer)
    (DWORD_PTR dwCookie, UINT uTimerId, UINT uDelay, UINT uInitialDelay) override;
    STDMETHOD(KillMultimediaTimer)(DWORD_PTR dwCookie, UINT uTimerId) override;
    STDMETHOD(SetInputCallback)
    (DWORD_PTR dwCookie, int ID, ZTR_InputCallback pNotifyFn, DWORD_PTR dwUserData) override;
    STDMETHOD(GetInputInitData)(DWORD_PTR dwCookie, int ID, void** ppInitData) override;
    STDMETHOD(GetInputInitDataSize)(DWORD_PTR dwCookie, int ID, DWORD* dwInitDataSize) override;
    STDMETHOD(GetInputCLSID)(DWORD_PTR dwCookie, int ID, CLSID* pclsid) override;
    STDMETHOD(SetOutputCLSID)(DWORD_PTR dwCookie, int ID, CLSID clsid) override;
    STDMETHOD(SetOutputIID)(DWORD_PTR dwCookie, int ID, IID iid) override;
    STDMETHOD(SetOutputInitData)(DWORD_PTR dwCookie, int ID, void* pInitData) override;
    STDMETHOD(LockInput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockInput)(DWORD_PTR dwCookie, int ID) override;
    STDMETHOD(LockOutput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockOutput)(DWORD_PTR dwCookie, int ID) override;
    STDMETHOD(SetOutputTimeStamp)(DWORD_PTR dwCookie, int ID, DWORD dwTimeStamp) override;
    STDMETHOD(GetInputTimeStamp)(DWORD_PTR dwCookie, int ID, DWORD* dwTimeStamp) override;
    STDMETHOD(SetOutputCounter)(DWORD_PTR dwCookie, int ID, DWORD dwCounter) override;
    STDMETHOD(GetInputCounter)(DWORD_PTR dwCookie, int ID, DWORD* dwCounter) override;
    STDMETHOD(GetSystemTimeStamp)(DWORD_PTR dwCookie, DWORD* dwTimeStamp) override;
    STDMETHOD(InvokeGUICallback)
    (DWORD_PTR dwCookie, ZTR_GUICallback pCB, DWORD_PTR dwUserData, DWORD dwFlags) override;
    STDMETHOD(InvokeSchedulerCallback)
    (DWORD_PTR dwCookie, ZTR_SchedulerCallback pCB, DWORD_PTR dwUserData, DWORD dwFlags) override;
    STDMETHOD(Stop)(DWORD_PTR dwCookie) override;

    // Every operation answers this.
    HRESULT result = S_OK;
    std::vector<Call> calls;
    // The datatype objects of the pins; a pin without one locks to NULL.
    std::map<int, FakeNumber*> inputs;
    std::map<int, FakeNumber*> outputs;
    // What the getters deliver.
    DWORD timeStamp = 4711;
    DWORD counter = 17;
    CLSID inputClass = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
    DWORD initDataSize = 12;

private:
    HRESULT Record(const char* name, DWORD_PTR cookie, std::string args = {});
};

}  // namespace oldsdktest
