// A small host for blocks: a manager and a scheduler that implement the contract's host
// interfaces, record every call they receive (in order) and answer with a result the test sets.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "zontara/contract.h"

class CallLog {
public:
    void Add(std::string entry);
    std::vector<std::string> Entries() const;
    // The entries so far, leaving the log empty.
    std::vector<std::string> Take();

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_entries;
};

// Reference counting shared by the fakes: they live on the test's stack, so the count only tells
// whether every reference the block took was given back.
class FakeRefCount {
public:
    ULONG AddRefImpl() { return ++m_refs; }
    ULONG ReleaseImpl() { return --m_refs; }
    ULONG Refs() const { return m_refs; }

private:
    std::atomic<ULONG> m_refs{1};
};

class FakeManager : public IZontaraManager, public IZontaraManagerEx, public FakeRefCount {
public:
    // withEx: whether the manager answers IZontaraManagerEx; refuse: it answers neither interface.
    explicit FakeManager(DWORD_PTR cookie, bool withEx = true, bool refuse = false)
        : m_cookie(cookie), m_withEx(withEx), m_refuse(refuse) {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override { return AddRefImpl(); }
    STDMETHOD_(ULONG, Release)() override { return ReleaseImpl(); }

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

    STDMETHOD(SetBlockActivation)(DWORD_PTR dwCookie, BOOL bActive) override;
    STDMETHOD(GetBlockActivation)(DWORD_PTR dwCookie, BOOL* pbActive) override;
    STDMETHOD(IsParamEnabled)(DWORD_PTR dwCookie, int ID, BOOL* pbEnabled) override;

    CallLog log;
    std::atomic<HRESULT> result{S_OK};  // what every operation answers
    std::string label = "Block 1";
    HWND parent = nullptr;
    BOOL activation = TRUE;
    std::string lastMessage;

private:
    // Every call records its name; a call with another cookie than the block's is marked.
    HRESULT Record(DWORD_PTR dwCookie, std::string entry);

    DWORD_PTR m_cookie;
    bool m_withEx;
    bool m_refuse;
};

class FakeScheduler : public IZontaraScheduler, public IZontaraSchedulerEx, public FakeRefCount {
public:
    explicit FakeScheduler(DWORD_PTR cookie, bool withEx = true)
        : m_cookie(cookie), m_withEx(withEx) {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override { return AddRefImpl(); }
    STDMETHOD_(ULONG, Release)() override { return ReleaseImpl(); }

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

    STDMETHOD(IsBlockStarted)(DWORD_PTR dwCookie, BOOL* pb) override;
    STDMETHOD(SetSampledParamInfo)
    (DWORD_PTR dwCookie, DWORD dwParamID, DWORD dw1, DWORD dw2, DWORD dw3, DWORD dw4,
     DWORD dw5) override;
    STDMETHOD(GetSampledParamValue)
    (DWORD_PTR dwCookie, DWORD dwParamID, DWORD_PTR* pValue) override;

    // The datatype object handed out for a pin: the address of an int the fake owns.
    void* InputObject(int ID) { return &m_inputObjects[ID]; }
    void* OutputObject(int ID) { return &m_outputObjects[ID]; }

    CallLog log;
    std::atomic<HRESULT> result{S_OK};  // what every operation answers
    DWORD value = 0;                    // what the DWORD getters deliver
    DWORD_PTR sampledValue = 0;         // what GetSampledParamValue delivers

private:
    HRESULT Record(DWORD_PTR dwCookie, std::string entry);

    DWORD_PTR m_cookie;
    bool m_withEx;
    std::map<int, int> m_inputObjects;
    std::map<int, int> m_outputObjects;
};
