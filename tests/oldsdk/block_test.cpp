// CZtrOldBlock: the record it completes, the calls it forwards to the block's hooks, its COM
// identity and its about dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_host.h"
#include "platform/module.h"
#include "probe_block.h"
#include "zontara/contract_ids.h"
#include "zontara/oldsdk/library.h"
#include "zontara/sdk/about_dialog_hooks.h"
#include "zontara/sdk/server_state.h"

namespace {

using oldsdktest::FakeManager;
using oldsdktest::FakeScheduler;
using oldsdktest::ProbeBlock;
using oldsdktest::ProbeShape;

ZTR_BLOCK_INFO* InfoOf(ProbeBlock& block) {
    ZTR_BLOCK_INFO* info = nullptr;
    EXPECT_EQ(block.GetBlockInfo(&info), S_OK);
    EXPECT_EQ(info, &block.Record());
    return info;
}

TEST(OldBlockInfo, FlagWordsFollowActivityDialogAndFace) {
    struct Case {
        bool active, customDialog, ownerDrawn;
        DWORD execution, scheduler, gui;
    };
    const Case cases[] = {
        {true, true, false, 3, 1, 3},
        {false, false, true, 4, 2, 6},
        {true, false, false, 3, 1, 2},
        {false, true, true, 4, 2, 7},
    };
    for (const Case& c : cases) {
        ProbeShape shape;
        shape.active = c.active;
        shape.customDialog = c.customDialog;
        shape.ownerDrawn = c.ownerDrawn;
        ProbeBlock block(shape);
        // Whatever the block's constructor left in the flag words is overwritten.
        ZTR_BLOCK_INFO& raw = block.Record();
        raw.dwExecutionParams = raw.dwExecutionFlagsEx = raw.dwGuiParams = raw.dwGuiFlagsEx = 9;
        raw.dwSchedulerParams = raw.dwSchedulerFlagsEx = 9;
        raw.dwReserved1 = raw.dwReserved2 = raw.dwReserved3 = 9;

        const ZTR_BLOCK_INFO* info = InfoOf(block);
        SCOPED_TRACE(testing::Message() << "active " << c.active << " custom " << c.customDialog
                                        << " owner " << c.ownerDrawn);
        EXPECT_EQ(info->dwBlockInfoSize, sizeof(ZTR_BLOCK_INFO));
        EXPECT_EQ(info->dwVersion, 1u);
        EXPECT_EQ(info->dwExecutionFlags, c.execution);
        EXPECT_EQ(info->dwSchedulerFlags, c.scheduler);
        EXPECT_EQ(info->dwGuiFlags, c.gui);
        for (DWORD word : {info->dwExecutionParams, info->dwExecutionFlagsEx, info->dwGuiParams,
                           info->dwGuiFlagsEx, info->dwSchedulerParams, info->dwSchedulerFlagsEx,
                           info->dwReserved1, info->dwReserved2, info->dwReserved3}) {
            EXPECT_EQ(word, 0u);
        }
    }
}

TEST(OldBlockInfo, PinFlagsComeFromTheRequiredCountsAndUnitsAreCleared) {
    ProbeShape shape;
    shape.inputs = 3;
    shape.requiredAtInit = 2;
    shape.requiredAtExec = 1;
    shape.outputs = 2;
    shape.params = 2;
    ProbeBlock block(shape);
    ZTR_BLOCK_INFO& raw = block.Record();
    raw.pInput[2].dwFlags = 3;
    raw.pOutput[1].dwFlags = 7;
    static char unit[] = "Hz";
    raw.pParam[0].pchUnit = unit;
    raw.pParam[1].pchUnit = unit;

    // Twice: the record is completed on every call, not only the first.
    for (int round = 0; round < 2; ++round) {
        const ZTR_BLOCK_INFO* info = InfoOf(block);
        EXPECT_EQ(info->pInput[0].dwFlags, 3u);
        EXPECT_EQ(info->pInput[1].dwFlags, 1u);
        EXPECT_EQ(info->pInput[2].dwFlags, 0u);
        EXPECT_EQ(info->pOutput[0].dwFlags, 0u);
        EXPECT_EQ(info->pOutput[1].dwFlags, 0u);
        EXPECT_EQ(info->pParam[0].pchUnit, nullptr);
        EXPECT_EQ(info->pParam[1].pchUnit, nullptr);
        EXPECT_STREQ(info->pParam[1].pchName, "Param");
        raw.pParam[1].pchUnit = unit;
    }
}

TEST(OldBlock, ExecuteReturnsWhatTheHookReturnsWhateverItsArguments) {
    ProbeBlock block(ProbeShape{});
    const HRESULT results[] = {S_OK, S_FALSE, E_FAIL, static_cast<HRESULT>(0x80041234), 42};
    const DWORD arguments[][2] = {{3, 0}, {4, 0}, {0, 0}, {0xFFFFFFFF, 7}, {1, 1}};
    for (int i = 0; i < 5; ++i) {
        block.executeResult = results[i];
        EXPECT_EQ(block.Execute(arguments[i][0], arguments[i][1]), results[i]);
    }
    EXPECT_EQ(block.executeCalls, 5);
}

TEST(OldBlock, PrivateDataReachesTheHookOnlyWithTheDeclaredSize) {
    ProbeShape shape;
    shape.privateDataSize = 8;
    ProbeBlock block(shape);
    DWORD size = 0;
    EXPECT_EQ(block.GetPrivateDataSize(&size), S_OK);
    EXPECT_EQ(size, 8u);

    BYTE data[16] = {};
    block.loadResult = E_FAIL;  // the hook's result is not passed on
    EXPECT_EQ(block.LoadPrivateData(8, data), S_OK);
    ASSERT_EQ(block.loadedData.size(), 1u);
    EXPECT_EQ(block.loadedData[0], data);
    for (DWORD other : {0u, 7u, 9u, 16u}) {
        EXPECT_EQ(block.LoadPrivateData(other, data), S_OK);
    }
    EXPECT_EQ(block.loadedData.size(), 1u);
}

TEST(OldBlock, AnswersOnlyTheBlockInterfaceAndDiesAtTheLastRelease) {
    bool destroyed = false;
    const LONG componentsBefore = g_cComponents;
    auto* block = new ProbeBlock(ProbeShape{}, &destroyed);
    EXPECT_EQ(g_cComponents, componentsBefore + 1);

    void* asBlock = nullptr;
    void* asUnknown = nullptr;
    ASSERT_EQ(block->QueryInterface(IID_IZontaraBlock, &asBlock), S_OK);
    ASSERT_EQ(block->QueryInterface(IID_IUnknown, &asUnknown), S_OK);
    EXPECT_EQ(asBlock, static_cast<IZontaraBlock*>(block));
    EXPECT_EQ(asUnknown, asBlock);
    void* other = &destroyed;
    for (const IID& refused : {IID_IZontaraBlockEx, IID_IZontaraDatatype, IID_IClassFactory}) {
        EXPECT_EQ(block->QueryInterface(refused, &other), E_NOINTERFACE);
        EXPECT_EQ(other, nullptr);
    }
    EXPECT_EQ(block->AddRef(), 3u);
    EXPECT_EQ(block->Release(), 2u);
    EXPECT_EQ(block->Release(), 1u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(block->Release(), 0u);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(g_cComponents, componentsBefore);
}

TEST(OldBlock, ConnectionsKeepTheCookieAndHoldOneReferenceUntilDisconnected) {
    ProbeBlock block(ProbeShape{});
    FakeManager manager;
    FakeScheduler scheduler;
    const DWORD_PTR managerCookie = static_cast<DWORD_PTR>(0x7FFF00001234);
    const DWORD_PTR schedulerCookie = static_cast<DWORD_PTR>(0x7FFF00005678);

    EXPECT_EQ(block.ConnectToManager(&manager, managerCookie), S_OK);
    EXPECT_EQ(block.ConnectToScheduler(&scheduler, schedulerCookie), S_OK);
    EXPECT_EQ(manager.refs, 1);
    EXPECT_EQ(scheduler.refs, 1);
    EXPECT_EQ(block.UpdatePaint(), S_OK);
    EXPECT_EQ(block.UnlockOutput(0), S_OK);
    ASSERT_EQ(manager.calls.size(), 1u);
    EXPECT_EQ(manager.calls[0].cookie, managerCookie);
    ASSERT_EQ(scheduler.calls.size(), 1u);
    EXPECT_EQ(scheduler.calls[0].cookie, schedulerCookie);

    EXPECT_EQ(block.DisconnectFromScheduler(), S_OK);
    EXPECT_EQ(block.DisconnectFromManager(), S_OK);
    EXPECT_EQ(manager.refs, 0);
    EXPECT_EQ(scheduler.refs, 0);
    // Disconnected: the wrappers no longer reach the host, and disconnecting again is harmless.
    EXPECT_EQ(block.UpdatePaint(), E_FAIL);
    EXPECT_EQ(block.DisconnectFromManager(), S_OK);
    EXPECT_EQ(manager.calls.size(), 1u);
}

TEST(OldBlock, AConnectionTheHostRefusesReturnsTheQueryResult) {
    ProbeBlock block(ProbeShape{});
    FakeManager manager;
    FakeScheduler scheduler;
    manager.refuseQuery = true;
    scheduler.refuseQuery = true;
    EXPECT_EQ(block.ConnectToManager(&manager, 1), E_NOINTERFACE);
    EXPECT_EQ(block.ConnectToScheduler(&scheduler, 2), E_NOINTERFACE);
    EXPECT_EQ(block.Message("lost", ZTRM_MESSAGE_LEVEL), E_FAIL);
    EXPECT_EQ(block.SetPollingTime(5), E_FAIL);
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_TRUE(scheduler.calls.empty());
}

// ---- About dialog
// --------------------------------------------------------------------------------

struct AboutDialogLog {
    std::vector<HMODULE> modules;
    std::vector<UINT> resources;
    int closed = 0;
    bool refuse = false;
};
AboutDialogLog g_about;

CZontaraAboutDlg* FakeOpenAbout(HMODULE hModule, UINT resourceId, HWND* phWnd) {
    g_about.modules.push_back(hModule);
    g_about.resources.push_back(resourceId);
    if (g_about.refuse)
        return nullptr;
    static int window;
    *phWnd = &window;
    return reinterpret_cast<CZontaraAboutDlg*>(&g_about);
}

void FakeCloseAbout(CZontaraAboutDlg* dialog) {
    EXPECT_EQ(dialog, reinterpret_cast<CZontaraAboutDlg*>(&g_about));
    ++g_about.closed;
}

class OldBlockAbout : public testing::Test {
protected:
    void SetUp() override {
        g_about = AboutDialogLog{};
        ZtrOldInitInstance(ZTR_THIS_MODULE(), GUID_NULL);
        ZtrSetAboutDlgHooks(FakeOpenAbout, FakeCloseAbout);
    }
    void TearDown() override { ZtrSetAboutDlgHooks(nullptr, nullptr); }
};

TEST_F(OldBlockAbout, OpensTheLibraryDefaultOrItsOwnResourceOnceAtATime) {
    ProbeBlock block(ProbeShape{});
    HWND window = &block;
    ASSERT_EQ(block.OpenAboutDlg(&window), S_OK);
    EXPECT_NE(window, nullptr);
    window = &block;
    EXPECT_EQ(block.OpenAboutDlg(&window), E_FAIL);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(block.CloseAboutDlg(), S_OK);
    EXPECT_EQ(block.CloseAboutDlg(), E_FAIL);

    block.SetAboutDialogResourceID(31000);
    ASSERT_EQ(block.OpenAboutDlg(&window), S_OK);
    EXPECT_EQ(block.CloseAboutDlg(), S_OK);

    EXPECT_EQ(g_about.resources, (std::vector<UINT>{22000, 31000}));
    EXPECT_EQ(g_about.modules, (std::vector<HMODULE>(2, ZTR_THIS_MODULE())));
    EXPECT_EQ(g_about.closed, 2);
}

TEST_F(OldBlockAbout, ADialogThatCannotBeMadeFailsAndADialogLeftOpenClosesWithTheBlock) {
    {
        ProbeBlock block(ProbeShape{});
        g_about.refuse = true;
        HWND window = &block;
        EXPECT_EQ(block.OpenAboutDlg(&window), E_FAIL);
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(block.CloseAboutDlg(), E_FAIL);

        g_about.refuse = false;
        ASSERT_EQ(block.OpenAboutDlg(&window), S_OK);
    }
    EXPECT_EQ(g_about.closed, 1);
}

}  // namespace
