// The signal-layer block base: the order of an FFT size, the silent error mode on the threads the
// block runs on, and the guard that turns a status the layer left behind into one message.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "block_test_host.h"
#include "platform/module.h"
#include "spl/vector.h"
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

// Execute makes the layer calls it is told to fail, then answers with its own error when asked.
class CLayerBlock : public SPLBlock {
public:
    CLayerBlock() : SPLBlock(nullptr) {}
    STDMETHOD(Execute)(DWORD, DWORD) override {
        CSPLErrorGuard guard(this);
        float value = 0.0f;
        if (badPointer) {
            nspsbSet(1.0f, nullptr, 4);
        }
        if (badLength) {
            nspsbSet(1.0f, &value, -1);
        }
        if (ownError) {
            PrintError("own error\n");
            return E_FAIL;
        }
        return S_OK;
    }
    bool badPointer = false;
    bool badLength = false;
    bool ownError = false;
};

// The status a refused call leaves, as the layer names it, with the guard's line feed.
std::string ReportOf(void (*call)()) {
    nspSetErrStatus(NSP_StsOk);
    call();
    const std::string text = std::string(nspErrorStr(nspGetErrStatus())) + "\n";
    nspSetErrStatus(NSP_StsOk);
    return text;
}

TEST(SPLBlock, OrderIsTheExactBaseTwoLogarithm) {
    const std::pair<int, int> cases[] = {{1024, 10}, {2, 1},  {1, 0},        {1000, 0},
                                         {0, 0},     {-2, 0}, {1 << 30, 30}, {3, 0}};
    for (const auto& [size, order] : cases) {
        EXPECT_EQ(SPLBlock::GetOrder(size), order) << size;
    }
}

struct GuardCase {
    const char* name;
    bool badPointer;
    bool badLength;
    bool ownError;
};

// One message per operation, at error level: the layer's text for the last status left behind,
// after the block's own message when it returns early; nothing when every call succeeded.
TEST(SPLErrorGuard, ReportsTheLastStatusOncePerOperation) {
    auto* created = new CLayerBlock;  // installs the silent mode on this thread
    created->AddRef();
    const std::string badPointer = ReportOf([] { nspsbSet(1.0f, nullptr, 4); });
    const std::string badLength = ReportOf([] {
        float value = 0.0f;
        nspsbSet(1.0f, &value, -1);
    });
    created->Release();
    ASSERT_NE(badPointer, badLength);

    const GuardCase cases[] = {{"no failure", false, false, false},
                               {"one failure", true, false, false},
                               {"two failures", true, true, false},
                               {"early return", true, false, true},
                               {"own error only", false, false, true}};
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        blockhost::RecordingManager manager;
        auto* block = new CLayerBlock;
        block->AddRef();
        ASSERT_EQ(block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1), S_OK);
        block->badPointer = c.badPointer;
        block->badLength = c.badLength;
        block->ownError = c.ownError;
        EXPECT_EQ(block->Execute(0, 0), c.ownError ? E_FAIL : S_OK);
        std::vector<std::string> expected;
        if (c.ownError) {
            expected.push_back("own error\n");
        }
        if (c.badLength) {
            expected.push_back(badLength);
        } else if (c.badPointer) {
            expected.push_back(badPointer);
        }
        EXPECT_EQ(manager.Texts(ZTRM_ERROR_LEVEL), expected);
        EXPECT_EQ(nspGetErrStatus(), NSP_StsOk);
        block->DisconnectFromManager();
        block->Release();
    }
}

TEST(SPLErrorGuard, WithoutABlockClearsTheStatusSilently) {
    auto* block = new CLayerBlock;  // the silent mode and the block's handler on this thread
    block->AddRef();
    {
        CSPLErrorGuard guard(nullptr);
        nspsbSet(1.0f, nullptr, 4);
        EXPECT_NE(nspGetErrStatus(), NSP_StsOk);
    }
    EXPECT_EQ(nspGetErrStatus(), NSP_StsOk);
    block->Release();
}

// The block's scheduler thread runs in the silent mode with the block's handler, whatever the
// thread had before; destroying the block gives the layer its own handling back.
TEST(SPLBlock, SilencesTheSchedulerThread) {
    auto* block = new CLayerBlock;
    block->AddRef();
    EXPECT_EQ(nspGetErrMode(), NSP_ErrModeSilent);
    blockhost::RecordingScheduler scheduler;
    std::thread([&] {
        EXPECT_NE(nspGetErrMode(), NSP_ErrModeSilent);
        ASSERT_EQ(block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 1), S_OK);
        EXPECT_EQ(nspGetErrMode(), NSP_ErrModeSilent);
        EXPECT_EQ(nspRedirectError(nullptr), &SPLBlock::SPLBlockErrorHandler);
        block->DisconnectFromScheduler();
    }).join();
    EXPECT_EQ(nspRedirectError(&SPLBlock::SPLBlockErrorHandler), &SPLBlock::SPLBlockErrorHandler);
    block->Release();
    EXPECT_NE(nspRedirectError(nullptr), &SPLBlock::SPLBlockErrorHandler);
}

}  // namespace
