// What the patch tests share: a block class on the SDK's block base class whose pins are real
// scalars and whose behaviour each test sets before making it, a journal of the life-cycle calls
// every block receives, stand-ins for the editor's views, and a fixture holding a started manager,
// the block type and one patch.
#pragma once

#include <gtest/gtest.h>
#include "engine_fakes.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"
#include "zontara/core/patch_data.h"
#include "zontara/sdk/block.h"

namespace patchtest {

// {6B1E2F3A-4C5D-4E6F-8071-92A3B4C5D6E7}
inline constexpr CLSID CLSID_PatchTestBlock = {
    0x6B1E2F3A, 0x4C5D, 0x4E6F, {0x80, 0x71, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7}};

struct BlockSpec {
    std::string name;
    bool active = false;
    // One real scalar input per entry, with these ZTRIF_* flags.
    std::vector<DWORD> inputs;
    bool output = true;
    // ConnectToScheduler fails.
    bool refuseScheduler = false;
};

// What one Execute read and wrote.
struct Execution {
    std::vector<double> inputs;  // 0 for an input that is not linked
    double value = 0.0;
};

// An active block writes 1, 2, 3 ... on its output, one per pass; a passive block writes the sum
// of its inputs plus one. Every life-cycle call goes to the journal as "name:Call".
class CPatchTestBlock : public CZtrBlock {
public:
    explicit CPatchTestBlock(BlockSpec spec);

    STDMETHOD(ConnectToScheduler)(IUnknown* pUnknown, DWORD_PTR dwCookie) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

    // The block lowers its own input count, as a block does when a parameter says how many.
    void KeepInputs(int nInputs) { SetNumInputs(nInputs); }

    std::vector<Execution> Executions() const;
    size_t CountExecutions() const;

    std::atomic<HRESULT> initResult{S_OK};
    std::atomic<HRESULT> checkResult{S_OK};
    std::atomic<HRESULT> startResult{S_OK};

private:
    void Note(const char* pszCall) const;

    BlockSpec m_spec;
    int m_nPasses = 0;
    mutable std::mutex m_lock;
    std::vector<Execution> m_executions;
};

// The life-cycle calls of every block since the last take, in order.
std::vector<std::string> TakeJournal();
// Only the calls of one block, from a journal.
std::vector<std::string> CallsOf(const std::vector<std::string>& journal, const std::string& name);

// The lines the manager shows (each write completed to whole lines), and the blocks it points the
// view at.
class SinkLog : public enginefakes::MessageLog {
public:
    SinkLog() : MessageLog(true) {}
};

using FakePatchView = enginefakes::PatchView;

using FakeBlockView = enginefakes::BlockView;

class PatchTest : public ::testing::Test {
protected:
    PatchTest();
    // Unlocks a patch a test left locked, then takes the blocks apart.
    ~PatchTest() override;

    // A block made from that description, added to the patch under its name.
    CBlockInstance* Add(const BlockSpec& spec);
    // Output 0 of the producer into an input of the consumer.
    void Link(CBlockInstance* pProducer, CBlockInstance* pConsumer, int nInput);
    static CPatchTestBlock& Block(const CBlockInstance* pInstance);
    // Waits (on real threads) until the condition holds; false if it never does in 20 s.
    static bool WaitUntil(const std::function<bool()>& condition);
    // The blocks of the instance's scheduler, by name, in execution order.
    static std::vector<std::string> SchedulerOrder(const CBlockInstance* pActive);
    static DWORD_PTR CookieOf(const CBlockInstance* pInstance) { return pInstance->GetCookie(); }

    SinkLog sink;
    CManager manager;
    std::unique_ptr<CBlockType> type;
    FakePatchView patchView;
    std::deque<FakeBlockView> views;
    std::unique_ptr<CPatchData> patch;
};

// The texts appear in this order in the log (each a whole line's text without its tag).
::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& texts);

}  // namespace patchtest
