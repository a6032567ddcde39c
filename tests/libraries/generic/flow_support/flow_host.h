// The generic host with what blocks that join data flows need of the engine: input call-backs
// that producers fire on their own threads, and pin locks that a block holds from its lock to its
// unlock (so a producer and the block's own pass really exclude each other). It serves the tests
// of any block library: the test program registers its own libraries (gentest::MakeEnvironment
// or its library's own set-up) and FlowHost creates blocks from the library set up there.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "generic_host.h"

namespace gentest {

class FlowScheduler : public GenericScheduler {
public:
    STDMETHOD(SetInputCallback)
    (DWORD_PTR dwCookie, int ID, ZTR_InputCallback pNotifyFn, DWORD_PTR dwUserData) override;
    STDMETHOD(LockInput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockInput)(DWORD_PTR dwCookie, int ID) override;

    // A producer publishes into input ID: fill changes the input's object under the pin's lock,
    // then the input's call-back (when the block registered one) runs on the calling thread.
    void Deliver(int ID, const std::function<void(IZontaraDatatype*)>& fill);
    void DeliverText(int ID, const std::string& text);
    bool HasCallback(int ID);
    // Whether the wake event was set, consuming the signal as the scheduler's wait does.
    bool TakeWake();

private:
    std::recursive_mutex& PinLock(int ID);

    std::mutex m_flowLock;
    std::map<int, std::pair<ZTR_InputCallback, DWORD_PTR>> m_callbacks;
    std::map<int, std::unique_ptr<std::recursive_mutex>> m_pinLocks;
};

// A block of the library with the flow host around it.
class FlowHost {
public:
    explicit FlowHost(REFCLSID clsid);
    ~FlowHost();
    FlowHost(const FlowHost&) = delete;
    FlowHost& operator=(const FlowHost&) = delete;

    IZontaraBlockEx* block() { return m_block.get(); }
    ZTR_BLOCK_INFO* Info();
    void Connect();

    HRESULT SetInt(int ID, int value);
    HRESULT Command(int ID);
    int GetInt(int ID);

    HRESULT Init() { return m_block->Init(); }
    HRESULT Check() { return m_block->Check(); }
    HRESULT Start() { return m_block->Start(); }
    HRESULT Execute() { return m_block->Execute(Info()->dwExecutionFlags, 0); }
    HRESULT Stop() { return m_block->Stop(); }
    HRESULT Done() { return m_block->Done(); }
    // Passes while the wake event is set, as the scheduler runs an event-driven block; returns
    // their number.
    int RunWoken();

    // The texts published on output ID so far.
    std::vector<std::string> Texts(int ID);

    GenericManager manager;
    FlowScheduler scheduler;

private:
    Ptr<IZontaraBlockEx> m_block;
    bool m_connected = false;
};

// Pin labels of the block's inputs and outputs.
std::vector<std::string> InputLabels(ZTR_BLOCK_INFO* info);
std::vector<std::string> OutputLabels(ZTR_BLOCK_INFO* info);

}  // namespace gentest
