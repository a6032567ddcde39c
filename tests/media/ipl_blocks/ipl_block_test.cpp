// The imaging block base: silent mode and the recording handler on the creating and the scheduler
// thread, one error-level message per watched operation with the text of the last status, and
// the guard that takes an image's region and mask out of force.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "block_test_host.h"
#include "test_block.h"

namespace {

// Calls that fail with a known status.
void FailNoHeader() {
    iplAdd(nullptr, nullptr, nullptr);
}

void FailBadDepth() {
    IplImage header{};
    header.nSize = sizeof(IplImage);
    header.depth = 12;
    header.nChannels = 1;
    header.width = 1;
    header.height = 1;
    iplSet(&header, 0);
}

class IplBlockTest : public testing::Test {
protected:
    void SetUp() override {
        block = new CIplTestBlock;  // deleted by its last Release
        block->AddRef();
        ASSERT_EQ(block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1), S_OK);
    }
    void TearDown() override {
        block->DisconnectFromManager();
        block->Release();
    }

    std::vector<std::string> Execute() {
        manager.ClearMessages();
        block->Execute(0, 0);
        return manager.Texts(ZTRM_ERROR_LEVEL);
    }

    blockhost::RecordingManager manager;
    CIplTestBlock* block = nullptr;
};

TEST_F(IplBlockTest, AFailingCallGivesOneMessageAndTheNextCleanPassNone) {
    const std::string noHeader = std::string(iplErrorStr(IPL_HeaderIsNull)) + "\n";
    const std::string badDepth = std::string(iplErrorStr(IPL_BadDepth)) + "\n";
    ASSERT_NE(noHeader, badDepth);
    struct Case {
        const char* name;
        std::vector<std::function<void()>> calls;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"clean", {}, {}},
        {"one failure", {FailNoHeader}, {noHeader}},
        {"two failures: the last status", {FailNoHeader, FailBadDepth}, {badDepth}},
        {"the other order", {FailBadDepth, FailNoHeader}, {noHeader}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block->calls = c.calls;
        EXPECT_EQ(Execute(), c.reported);
        block->calls.clear();
        EXPECT_TRUE(Execute().empty());
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(IplBlockTest, AnInnerCheckClearsWhatTheOuterHadPending) {
    block->calls = {FailNoHeader, [] { CIplErrorCheck inner(nullptr); }};
    EXPECT_TRUE(Execute().empty()) << "the inner check cleared the status without a report";

    block->calls = {FailNoHeader, [] { CIplErrorCheck inner(nullptr); }, FailBadDepth};
    EXPECT_EQ(Execute(), std::vector<std::string>{std::string(iplErrorStr(IPL_BadDepth)) + "\n"});
}

TEST_F(IplBlockTest, ACheckWithoutABlockOnlyClears) {
    FailNoHeader();
    { CIplErrorCheck check(nullptr); }
    FailNoHeader();
    ASSERT_EQ(iplGetErrStatus(), IPL_HeaderIsNull);
    { CIplErrorCheck check(nullptr); }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
    EXPECT_TRUE(manager.Messages().empty());
}

// The handler in force on the calling thread, left in force.
IPLErrorCallBack HandlerInForce() {
    const IPLErrorCallBack handler = iplRedirectError(nullptr);
    iplRedirectError(handler);
    return handler;
}

TEST(IplBlockThreads, TheSchedulerThreadGetsTheSilentModeAndTheHandlerAtConnection) {
    blockhost::RecordingScheduler scheduler;
    auto* block = new CIplTestBlock;
    block->AddRef();
    EXPECT_EQ(HandlerInForce(), &IPLBlock::IPLBlockErrorHandler) << "the creating thread";
    EXPECT_EQ(iplGetErrMode(), IPL_ErrModeSilent);

    IPLErrorCallBack before = nullptr;
    IPLErrorCallBack connected = nullptr;
    int mode = -1;
    IPLStatus recorded = IPL_StsOk;
    std::thread schedulerThread([&] {
        before = HandlerInForce();
        block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
        connected = HandlerInForce();
        mode = iplGetErrMode();
        FailNoHeader();
        recorded = iplGetErrStatus();
        block->DisconnectFromScheduler();
    });
    schedulerThread.join();
    EXPECT_NE(before, &IPLBlock::IPLBlockErrorHandler) << "a fresh thread has the operations' own";
    EXPECT_EQ(connected, &IPLBlock::IPLBlockErrorHandler);
    EXPECT_EQ(mode, IPL_ErrModeSilent);
    EXPECT_EQ(recorded, IPL_HeaderIsNull);

    block->Release();
    EXPECT_EQ(HandlerInForce(), before) << "the destroying thread has the operations' own again";
    EXPECT_EQ(iplGetErrMode(), IPL_ErrModeSilent);
}

TEST(IplBlockHandler, RecordsTheStatusAndReturnsIt) {
    iplSetErrStatus(IPL_StsOk);
    EXPECT_EQ(IPLBlock::IPLBlockErrorHandler(IPL_BadCOI, nullptr, "ctx", nullptr, 7), IPL_BadCOI);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadCOI);
    iplSetErrStatus(IPL_StsOk);
}

TEST(IplRoiGuard, TakesRegionAndMaskOutWhileOpenAndGivesBothBack) {
    IplROI roi{0, 1, 1, 2, 2};
    IplImage mask{};
    IplImage image{};
    image.roi = &roi;
    image.maskROI = &mask;
    {
        CIplRoiGuard guard(&image);
        EXPECT_EQ(image.roi, nullptr);
        EXPECT_EQ(image.maskROI, nullptr);
        IplROI own{0, 0, 0, 1, 1};
        image.roi = &own;  // a region of the block's own for one call
    }
    EXPECT_EQ(image.roi, &roi);
    EXPECT_EQ(image.maskROI, &mask);

    image.roi = nullptr;
    image.maskROI = nullptr;
    { CIplRoiGuard guard(&image); }
    EXPECT_EQ(image.roi, nullptr);
    EXPECT_EQ(image.maskROI, nullptr);

    CIplRoiGuard nothing(nullptr);  // nothing saved, nothing changed
}

}  // namespace
