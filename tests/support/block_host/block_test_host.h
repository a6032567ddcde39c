// A recording engine host for block tests: a manager and a scheduler that implement the contract's
// host interfaces, note every call they receive (with the cookie it carried and its arguments as
// text), answer with a result the test sets and deliver values the test chooses. They live on the
// test's stack: reference counting only tells whether the block gave back what it took.
//
// Every operation is virtual and goes through a few hooks (Record, ResultFor, the value getters
// below), so a suite derives to keep its own record form or to hand out real pin objects.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zontara/manager.h"
#include "zontara/scheduler.h"

namespace blockhost {

// One call the host received. args: the call's further arguments as text, in the interface's
// order; out-pointers and call-back addresses are left out, BOOLs and handles are numbers, class
// ids are in registry form.
struct HostCall {
    std::string name;
    DWORD_PTR cookie = 0;
    std::vector<std::string> args;
    bool foreignCookie = false;  // the host expected another cookie
};

// The calls in order; blocks call from any thread.
class CallRecord {
public:
    void Add(HostCall call);
    std::vector<HostCall> Entries() const;
    // The calls so far, leaving the record empty.
    std::vector<HostCall> Take();
    void Clear();

private:
    mutable std::mutex m_lock;
    std::vector<HostCall> m_calls;
};

// The args at the given positions, in that order.
std::vector<std::string> Pick(const std::vector<std::string>& args, const std::vector<size_t>& at);
std::string Join(const std::vector<std::string>& parts, const std::string& separator);

// What manager and scheduler share: the cookie check, the answer, references and the record.
class HostRecorder {
public:
    // cookie: the one the block was given; calls with another are marked foreign.
    explicit HostRecorder(std::optional<DWORD_PTR> cookie) : m_cookie(cookie) {}
    virtual ~HostRecorder() = default;

    ULONG Refs() const { return static_cast<ULONG>(refs.load()); }

    CallRecord record;
    std::atomic<HRESULT> result{S_OK};  // what every operation answers (see ResultFor)
    std::atomic<int> refs{0};
    bool refuseQuery = false;  // QueryInterface answers no interface at all
    bool answersEx = true;     // QueryInterface answers the extended interface

protected:
    // Builds the call (marking a foreign cookie) and hands it to Record.
    HRESULT Note(const char* name, DWORD_PTR cookie, std::vector<std::string> args = {});
    // Keeps the call and answers it; derive to keep another record form.
    virtual HRESULT Record(HostCall call);
    virtual HRESULT ResultFor(const HostCall&) { return result; }
    // The interface QueryInterface hands out (base or extended, per the flags above), without
    // taking a reference.
    HRESULT Answer(REFIID riid, void** ppv, REFIID baseId, void* base, REFIID exId, void* ex);

private:
    std::optional<DWORD_PTR> m_cookie;
};

struct HostMessage {
    std::string text;
    ZTR_ERROR_LEVEL level;
};

// The extended interfaces are separate parts of the fake (reached by QueryInterface only), so that
// the fake has one IUnknown and converts to it as an engine object does.
class RecordingManager : public IZontaraManager, public HostRecorder {
public:
    explicit RecordingManager(std::optional<DWORD_PTR> cookie = std::nullopt)
        : HostRecorder(cookie) {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs); }
    STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--refs); }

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

    // IZontaraManagerEx.
    virtual HRESULT SetBlockActivation(DWORD_PTR dwCookie, BOOL bActive);
    virtual HRESULT GetBlockActivation(DWORD_PTR dwCookie, BOOL* pbActive);
    virtual HRESULT IsParamEnabled(DWORD_PTR dwCookie, int ID, BOOL* pbEnabled);

    // The messages the block sent, in order.
    std::vector<HostMessage> Messages() const;
    // The texts of the messages at `level`.
    std::vector<std::string> Texts(ZTR_ERROR_LEVEL level) const;
    void ClearMessages();

    std::string label = "Block";  // what GetLabel copies (cut to the caller's buffer)
    HWND parent = nullptr;        // what GetParentHWND delivers
    BOOL activation = TRUE;       // set by SetBlockActivation, delivered by GetBlockActivation

protected:
    // What IsParamEnabled delivers.
    virtual BOOL ParamEnabled(int /*ID*/) { return TRUE; }

private:
    class ExPart : public IZontaraManagerEx {
    public:
        explicit ExPart(RecordingManager& owner) : m_owner(owner) {}
        STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
            return m_owner.QueryInterface(riid, ppv);
        }
        STDMETHOD_(ULONG, AddRef)() override { return m_owner.AddRef(); }
        STDMETHOD_(ULONG, Release)() override { return m_owner.Release(); }
        STDMETHOD(SetBlockActivation)(DWORD_PTR dwCookie, BOOL bActive) override {
            return m_owner.SetBlockActivation(dwCookie, bActive);
        }
        STDMETHOD(GetBlockActivation)(DWORD_PTR dwCookie, BOOL* pbActive) override {
            return m_owner.GetBlockActivation(dwCookie, pbActive);
        }
        STDMETHOD(IsParamEnabled)(DWORD_PTR dwCookie, int ID, BOOL* pbEnabled) override {
            return m_owner.IsParamEnabled(dwCookie, ID, pbEnabled);
        }

    private:
        RecordingManager& m_owner;
    };

    ExPart m_ex{*this};
    mutable std::mutex m_messageLock;
    std::vector<HostMessage> m_messages;
};

class RecordingScheduler : public IZontaraScheduler, public HostRecorder {
public:
    explicit RecordingScheduler(std::optional<DWORD_PTR> cookie = std::nullopt)
        : HostRecorder(cookie) {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs); }
    STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--refs); }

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

    // IZontaraSchedulerEx.
    virtual HRESULT IsBlockStarted(DWORD_PTR dwCookie, BOOL* pb);
    virtual HRESULT SetSampledParamInfo(DWORD_PTR dwCookie, DWORD dwParamID, DWORD dw1, DWORD dw2,
                                        DWORD dw3, DWORD dw4, DWORD dw5);
    virtual HRESULT GetSampledParamValue(DWORD_PTR dwCookie, DWORD dwParamID, DWORD_PTR* pValue);

    // The pin objects a successful lock hands out (NULL: none); GetInputInitData hands out the
    // input's.
    virtual void* InputObject(int /*ID*/) { return nullptr; }
    virtual void* OutputObject(int /*ID*/) { return nullptr; }

    // The last event SetWakeEvent gave.
    HANDLE WakeEvent() const { return m_wakeEvent.load(); }
    // The arguments of SetPollingTime, in order.
    std::vector<DWORD> PollingTimes() const;
    // Runs the call-back the block last set on input ID, as the producer's unlock would; false
    // when it set none.
    bool RunInputCallback(int ID);
    // How often the block called the named operation.
    int CountOf(const std::string& name) const;

    // What the getters deliver (see the value hooks below).
    DWORD timeStamp = 0;  // GetInputTimeStamp and GetSystemTimeStamp
    DWORD counter = 0;
    DWORD initDataSize = 0;
    CLSID inputClass{};
    DWORD_PTR sampledValue = 0;
    UINT timerId = 0;  // what SetMultimediaTimer delivers
    // Whether InvokeGUICallback and InvokeSchedulerCallback run the call-back on the calling
    // thread (else they only record it).
    bool runsCallbacks = false;

protected:
    virtual DWORD InputTimeStamp(int /*ID*/) { return timeStamp; }
    virtual DWORD InputCounter(int /*ID*/) { return counter; }
    virtual DWORD InputInitDataSize(int /*ID*/) { return initDataSize; }
    virtual DWORD SystemTimeStamp() { return timeStamp; }

private:
    class ExPart : public IZontaraSchedulerEx {
    public:
        explicit ExPart(RecordingScheduler& owner) : m_owner(owner) {}
        STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
            return m_owner.QueryInterface(riid, ppv);
        }
        STDMETHOD_(ULONG, AddRef)() override { return m_owner.AddRef(); }
        STDMETHOD_(ULONG, Release)() override { return m_owner.Release(); }
        STDMETHOD(IsBlockStarted)(DWORD_PTR dwCookie, BOOL* pb) override {
            return m_owner.IsBlockStarted(dwCookie, pb);
        }
        STDMETHOD(SetSampledParamInfo)
        (DWORD_PTR dwCookie, DWORD dwParamID, DWORD dw1, DWORD dw2, DWORD dw3, DWORD dw4,
         DWORD dw5) override {
            return m_owner.SetSampledParamInfo(dwCookie, dwParamID, dw1, dw2, dw3, dw4, dw5);
        }
        STDMETHOD(GetSampledParamValue)
        (DWORD_PTR dwCookie, DWORD dwParamID, DWORD_PTR* pValue) override {
            return m_owner.GetSampledParamValue(dwCookie, dwParamID, pValue);
        }

    private:
        RecordingScheduler& m_owner;
    };

    ExPart m_ex{*this};
    std::atomic<HANDLE> m_wakeEvent{nullptr};
    std::mutex m_callbackLock;
    std::vector<std::pair<int, std::pair<ZTR_InputCallback, DWORD_PTR>>> m_inputCallbacks;
};

}  // namespace blockhost
