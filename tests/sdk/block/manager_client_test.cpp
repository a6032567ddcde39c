// The manager client: every wrapper passes the block's cookie, keeps the engine's result as the
// calling thread's error code, and refuses calls it cannot make.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "fake_host.h"
#include "sdk_test_support.h"
#include "zontara/sdk/sdk_startup.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Pointer-sized: the upper half must survive the trip.
constexpr DWORD_PTR kViewCookie = 0x00001234'5678ABCDull;
constexpr HRESULT kHostFailure = static_cast<HRESULT>(0x8004ABCD);

constexpr char kNotConnected[] =
    "Block has not yet been connected to manager!\n"
    "CManagerClient methods cannot be called when the manager has not yet been connected,\n"
    "unless differently stated in the reference manual!\n"
    "Did you call one of the CManagerClients methods in the constructor of the block?";

class ManagerClientTest : public ::testing::Test {
protected:
    void SetUp() override { TakeReports(); }
    void TearDown() override { EXPECT_THAT(TakeReports(), IsEmpty()); }

    void Connect(PlainBlock& block, FakeManager& manager) {
        ASSERT_EQ(block.ConnectToManager(static_cast<IZontaraManager*>(&manager), kViewCookie),
                  S_OK);
    }
};

struct WrapperCase {
    const char* entry;  // what the engine receives
    std::function<void(PlainBlock&)> call;
};

std::vector<WrapperCase> ManagerWrappers() {
    return {
        {"NotifyParamChange(3)", [](PlainBlock& b) { b.NotifyParamChange(3); }},
        {"NotifyBlockInfoChange", [](PlainBlock& b) { b.NotifyBlockInfoChange(); }},
        {"NotifyPrivateDataChange", [](PlainBlock& b) { b.NotifyPrivateDataChange(); }},
        {"NotifyCustomDlgChange", [](PlainBlock& b) { b.NotifyCustomDlgChange(); }},
        {"Message(5,3)", [](PlainBlock& b) { b.Printf(ZTRM_ERROR_LEVEL, "%s", "hello"); }},
        {"GetLabel(1023)", [](PlainBlock& b) { b.GetLabel(); }},
        {"GetParentHWND", [](PlainBlock& b) { b.GetParentHWND(); }},
        {"UpdatePaint", [](PlainBlock& b) { b.UpdatePaint(); }},
        {"EnableParam(-1,0)", [](PlainBlock& b) { b.EnableParam(-1, FALSE); }},
        {"StopPatch", [](PlainBlock& b) { b.StopPatch(); }},
        {"UnlockPatch", [](PlainBlock& b) { b.UnlockPatch(); }},
        {"QuitZontara(2)", [](PlainBlock& b) { b.QuitZontara(2); }},
        {"SetBlockActivation(1)", [](PlainBlock& b) { b.SetBlockActivation(TRUE); }},
        {"GetBlockActivation", [](PlainBlock& b) { b.GetBlockActivation(); }},
        {"IsParamEnabled(4)", [](PlainBlock& b) { b.IsParamEnabled(4); }},
    };
}

TEST_F(ManagerClientTest, WrappersPassTheCookieAndKeepTheEngineResult) {
    PlainBlock block;
    FakeManager manager(kViewCookie);
    Connect(block, manager);
    for (const WrapperCase& c : ManagerWrappers()) {
        for (const HRESULT result : {kHostFailure, S_OK}) {
            manager.result = result;
            c.call(block);
            EXPECT_THAT(manager.log.Take(), ElementsAre(c.entry));
            EXPECT_EQ(ZtrGetErrorCode(), result) << c.entry;
        }
    }
    block.DisconnectFromManager();
}

TEST_F(ManagerClientTest, WithoutAConnectionNothingReachesTheEngine) {
    PlainBlock block;
    FakeManager manager(kViewCookie);
    for (const WrapperCase& c : ManagerWrappers()) {
        ZtrSetErrorCode(S_OK);
        c.call(block);
        EXPECT_EQ(ZtrGetErrorCode(), E_FAIL) << c.entry;
        EXPECT_EQ(TakeReports(), Reports({kNotConnected})) << c.entry;
    }
    EXPECT_STREQ(block.GetLabel(), "");
    EXPECT_EQ(block.GetParentHWND(), nullptr);
    EXPECT_FALSE(block.GetBlockActivation());
    TakeReports();

    // After a disconnection the same holds.
    Connect(block, manager);
    block.DisconnectFromManager();
    manager.log.Take();
    block.UpdatePaint();
    EXPECT_THAT(manager.log.Entries(), IsEmpty());
    EXPECT_EQ(TakeReports(), Reports({kNotConnected}));
}

TEST_F(ManagerClientTest, TheErrorCodeBelongsToTheCallingThread) {
    PlainBlock block;
    FakeManager manager(kViewCookie);
    Connect(block, manager);
    manager.result = kHostFailure;
    block.UpdatePaint();

    HRESULT fresh = S_OK;
    HRESULT afterOwnCall = E_FAIL;
    std::thread other([&] {
        fresh = ZtrGetErrorCode();
        manager.result = S_OK;
        block.StopPatch();
        afterOwnCall = ZtrGetErrorCode();
    });
    other.join();

    EXPECT_EQ(fresh, E_FAIL) << "a thread that stored nothing reads E_FAIL";
    EXPECT_EQ(afterOwnCall, S_OK);
    EXPECT_EQ(ZtrGetErrorCode(), kHostFailure);
    block.DisconnectFromManager();
}

TEST_F(ManagerClientTest, AnIconChosenBeforeTheConnectionReachesTheEngineAtConnection) {
    PlainBlock block;
    block.SetNumIcons(3);
    ZtrSetErrorCode(E_FAIL);
    block.SetIcon(2);
    EXPECT_EQ(ZtrGetErrorCode(), S_OK);

    FakeManager manager(kViewCookie);
    Connect(block, manager);
    EXPECT_THAT(manager.log.Take(), ElementsAre("SetIcon(2)"));

    block.SetIcon(1);
    EXPECT_THAT(manager.log.Take(), ElementsAre("SetIcon(1)"));
    block.SetIcon(3);
    EXPECT_THAT(manager.log.Take(), IsEmpty());
    EXPECT_EQ(TakeReports(),
              Reports({"CZtrManagerClient::SetIcon - iIconIndex is not valid. Out of range!"}));

    // The remembered icon survives a disconnection.
    block.DisconnectFromManager();
    Connect(block, manager);
    EXPECT_THAT(manager.log.Take(), ElementsAre("SetIcon(1)"));
    block.DisconnectFromManager();

    PlainBlock withoutIcons;
    Connect(withoutIcons, manager);
    EXPECT_THAT(manager.log.Take(), IsEmpty());
    withoutIcons.DisconnectFromManager();
}

TEST_F(ManagerClientTest, MessagesAreCutTo1023CharactersAndKeepTheirLevel) {
    PlainBlock block;
    FakeManager manager(kViewCookie);
    Connect(block, manager);

    const std::string longText(2000, 'x');
    block.PrintMessage("%s", longText.c_str());
    EXPECT_EQ(manager.lastMessage, std::string(1023, 'x'));

    block.PrintMessage("%d", 1);
    block.PrintWarning("%d", 2);
    block.PrintError("%d", 3);
    block.PrintSevereError("%s-%d", "level", 4);
    EXPECT_EQ(manager.lastMessage, "level-4");
    EXPECT_THAT(manager.log.Take(), ElementsAre("Message(1023,1)", "Message(1,1)", "Message(1,2)",
                                                "Message(1,3)", "Message(7,4)"));
    block.DisconnectFromManager();
}

TEST_F(ManagerClientTest, TheLabelIsTheThreadsTextUntilTheNextOne) {
    PlainBlock block;
    FakeManager manager(kViewCookie);
    Connect(block, manager);

    manager.label = "First";
    EXPECT_STREQ(block.GetLabel(), "First");
    manager.label = std::string(1500, 'L');
    const LPCSTR longLabel = block.GetLabel();
    EXPECT_EQ(std::string(longLabel), std::string(1022, 'L'));

    // An empty label reads as an empty text, never as NULL.
    manager.label.clear();
    const LPCSTR empty = block.GetLabel();
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    block.DisconnectFromManager();
}

TEST_F(ManagerClientTest, ExtensionWrappersDegradeWithoutTheExtendedInterface) {
    PlainBlock block;
    FakeManager withEx(kViewCookie, true);
    Connect(block, withEx);
    EXPECT_TRUE(block.IsBlockActivationSupported());
    EXPECT_TRUE(block.IsParamEnabledSupported());
    EXPECT_TRUE(block.GetBlockActivation());
    EXPECT_TRUE(block.IsParamEnabled(2));
    EXPECT_FALSE(block.IsParamEnabled(1));
    block.DisconnectFromManager();

    FakeManager plain(kViewCookie, false);
    Connect(block, plain);
    EXPECT_FALSE(block.IsBlockActivationSupported());
    EXPECT_FALSE(block.IsParamEnabledSupported());
    EXPECT_FALSE(block.GetBlockActivation());
    EXPECT_EQ(ZtrGetErrorCode(), S_OK);
    EXPECT_FALSE(block.IsParamEnabled(2));
    EXPECT_EQ(ZtrGetErrorCode(), S_OK);
    block.SetBlockActivation(TRUE);
    EXPECT_EQ(ZtrGetErrorCode(), E_FAIL);
    EXPECT_THAT(plain.log.Entries(), IsEmpty());
    block.DisconnectFromManager();
}

}  // namespace
