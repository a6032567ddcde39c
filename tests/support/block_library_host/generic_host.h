// A small host for the generic blocks: a manager and a scheduler implementing the contract's host
// interfaces, which hand the block real datatype objects on its pins and record what the block
// asks of them. The engine's pin rules are kept where the blocks rely on them: an output takes its
// class from SetOutputCLSID, else from its declaration, else from its any-index input; it is
// created and initialised when the block sets its init data (or at its first lock without one);
// an in-place output is its input's object.
//
// The calls run on whatever thread the test (or the block) makes them; every record is guarded.
// Derive from the fakes to answer more (their operations are virtual).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "block_test_host.h"
#include "generic_environment.h"
#include "zontara/contract.h"

namespace gentest {

using Message = blockhost::HostMessage;

// The shared recording manager; its record read as the generic tests compare it.
class GenericManager : public blockhost::RecordingManager {
public:
    // The calls other than Message and the getters, in order: "SetIcon 2", "EnableParam 1 0",
    // "NotifyParamChange 0", "NotifyBlockInfoChange", "NotifyPrivateDataChange",
    // "QuitZontara 42", "UnlockPatch", "StopPatch", "SetBlockActivation 0".
    std::vector<std::string> Calls() const;
    void ClearCalls() { record.Clear(); }
};

// What one UnlockOutput published.
struct Publication {
    Bytes serialized;  // the object's serialised form at the unlock
    DWORD counter;     // set by the block with SetOutputCounter since the lock, else 0
    DWORD timeStamp;   // likewise with SetOutputTimeStamp
};

// The shared recording scheduler with real datatype objects on the pins. It answers the timer,
// input call-back and sampled parameter operations with E_NOTIMPL and runs GUI and scheduler
// call-backs on the calling thread.
class GenericScheduler : public blockhost::RecordingScheduler {
public:
    GenericScheduler() { runsCallbacks = true; }

    STDMETHOD(GetInputInitData)(DWORD_PTR dwCookie, int ID, void** ppInitData) override;
    STDMETHOD(GetInputInitDataSize)(DWORD_PTR dwCookie, int ID, DWORD* dwInitDataSize) override;
    STDMETHOD(GetInputCLSID)(DWORD_PTR dwCookie, int ID, CLSID* pclsid) override;
    STDMETHOD(SetOutputCLSID)(DWORD_PTR dwCookie, int ID, CLSID clsid) override;
    STDMETHOD(SetOutputInitData)(DWORD_PTR dwCookie, int ID, void* pInitData) override;
    STDMETHOD(LockInput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockInput)(DWORD_PTR dwCookie, int ID) override;
    STDMETHOD(LockOutput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockOutput)(DWORD_PTR dwCookie, int ID) override;
    STDMETHOD(SetOutputTimeStamp)(DWORD_PTR dwCookie, int ID, DWORD dwTimeStamp) override;
    STDMETHOD(SetOutputCounter)(DWORD_PTR dwCookie, int ID, DWORD dwCounter) override;

    // The block whose pin tables the scheduler follows (set by GenericHost).
    void SetBlock(IZontaraBlockEx* block) { m_block = block; }

    // Input ID gets a new object of clsid initialised with initData; its counter and time stamp
    // start at 0. The object (its IZontaraDatatype) stays the scheduler's.
    IZontaraDatatype* SetInput(int ID, REFCLSID clsid, const Bytes& initData = {});
    IZontaraDatatype* Input(int ID);
    void SetInputStamp(int ID, DWORD counter, DWORD timeStamp);
    // The output's object; NULL before it was made.
    IZontaraDatatype* Output(int ID);
    CLSID OutputClass(int ID);
    // The output's init data as its object hands it out.
    Bytes OutputInitData(int ID);
    std::vector<Publication> Published(int ID);
    // Forgets the outputs (their objects and publications), as a new initialisation does.
    void ResetOutputs();

    // How often the block stopped the scheduler.
    int StopCount() const { return CountOf("Stop"); }
    // Locks not given back (lock minus unlock counts over all pins).
    int OpenLocks();

    DWORD systemTime = 0;  // what GetSystemTimeStamp answers

protected:
    HRESULT ResultFor(const blockhost::HostCall& call) override;
    DWORD InputTimeStamp(int ID) override;
    DWORD InputCounter(int ID) override;
    DWORD SystemTimeStamp() override { return systemTime; }

private:
    struct Pin {
        std::shared_ptr<IZontaraDatatype> object;
        CLSID clsid{};
        bool classSet = false;
        DWORD counter = 0;
        DWORD timeStamp = 0;
        std::vector<Publication> published;
    };

    ZTR_BLOCK_INFO* Info();
    IZontaraDatatype* MakeOutput(int ID, void* pInitData);
    void* AsDeclared(IZontaraDatatype* object, REFIID iid);

    std::recursive_mutex m_lock;
    IZontaraBlockEx* m_block = nullptr;
    std::map<int, Pin> m_inputs;
    std::map<int, Pin> m_outputs;
    int m_openLocks = 0;
};

// A block of the library with the fake host around it.
class GenericHost {
public:
    explicit GenericHost(REFCLSID clsid);
    // A block another library's class factory made (the fake host serves any block).
    explicit GenericHost(Ptr<IZontaraBlockEx> block);
    ~GenericHost();
    GenericHost(const GenericHost&) = delete;
    GenericHost& operator=(const GenericHost&) = delete;

    IZontaraBlockEx* block() { return m_block.get(); }
    ZTR_BLOCK_INFO* Info();

    // Leaves the manager's call record empty.
    void ConnectManager();
    void ConnectScheduler();
    // Both.
    void Connect();
    void Disconnect();

    HRESULT SetInt(int ID, int value);
    HRESULT SetDouble(int ID, double value);
    HRESULT SetText(int ID, const std::string& text);
    HRESULT Command(int ID);
    int GetInt(int ID);
    std::string GetText(int ID);

    // The patch life cycle as the engine runs it on the block.
    HRESULT Init() { return m_block->Init(); }
    HRESULT Check() { return m_block->Check(); }
    HRESULT Start() { return m_block->Start(); }
    HRESULT Execute() { return m_block->Execute(Info()->dwExecutionFlags, 0); }
    HRESULT Stop() { return m_block->Stop(); }
    HRESULT Done() { return m_block->Done(); }

    GenericManager manager;
    GenericScheduler scheduler;

private:
    Ptr<IZontaraBlockEx> m_block;
    bool m_managerConnected = false;
    bool m_schedulerConnected = false;
};

// The text of a string object (empty for NULL).
std::string StringValue(IZontaraDatatype* string);
void SetStringValue(IZontaraDatatype* string, const std::string& text);
// The text a string publication carries.
std::string TextOf(const Publication& publication);

// The list init-data block of the given items (class, init data).
Bytes ListInitData(const std::vector<std::pair<CLSID, Bytes>>& items);
// A scalar init record.
Bytes ScalarInitData(bool isFloat);

}  // namespace gentest
