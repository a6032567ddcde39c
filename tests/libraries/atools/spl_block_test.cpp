// The signal-operation error guard: an error raised inside a guarded stretch is reported once,
// at error level, when the stretch ends; the first error of the stretch is the one reported, and
// a stretch without errors reports nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_test_host.h"
#include "platform/module.h"
#include "spl_block.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

// The test program is the library: it starts the SDK as a plug-in does when it loads.
class SdkEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ZtrInitSDK(ZTR_THIS_MODULE()); }
    void TearDown() override { ZtrDoneSDK(); }
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new SdkEnvironment);

class CGuardedBlock : public SPLBlock {
public:
    CGuardedBlock() : SPLBlock(nullptr) {}
    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }
};

struct GuardCase {
    const char* name;
    std::vector<const char*> raised;  // in the stretch, in order
    std::vector<std::string> reported;
};

TEST(SPLErrorGuard, ReportsTheFirstErrorOfAStretchWhenItEnds) {
    const GuardCase cases[] = {
        {"no error", {}, {}},
        {"one error", {"Memory allocation failure"}, {"Memory allocation failure\n"}},
        {"two errors", {"Bad argument", "Memory allocation failure"}, {"Bad argument\n"}},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        blockhost::RecordingManager manager;
        auto* block = new CGuardedBlock;  // deleted by its last Release
        block->AddRef();
        ASSERT_EQ(block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1), S_OK);
        {
            CSPLErrorGuard guard(block);
            for (const char* text : c.raised) {
                block->RaiseSPLError(SPLBlock::kStatusNoMemory, text);
            }
            EXPECT_TRUE(manager.Messages().empty());
        }
        EXPECT_EQ(manager.Texts(ZTRM_ERROR_LEVEL), c.reported);
        // The status is cleared: the next stretch starts clean.
        { CSPLErrorGuard guard(block); }
        EXPECT_EQ(manager.Messages().size(), c.reported.size());
        block->DisconnectFromManager();
        block->Release();
    }
}

}  // namespace

const char* g_szLibName = "SPLTest";
