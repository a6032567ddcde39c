// The two forwarding clients: every wrapper reaches the operation of the same name with the
// block's cookie and its arguments, and returns the engine's HRESULT unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "probe_block.h"

namespace {

using oldsdktest::FakeManager;
using oldsdktest::FakeNumber;
using oldsdktest::FakeScheduler;
using oldsdktest::ProbeBlock;
using oldsdktest::ProbeShape;

constexpr DWORD_PTR kManagerCookie = static_cast<DWORD_PTR>(0x7F0011223344);
constexpr DWORD_PTR kSchedulerCookie = static_cast<DWORD_PTR>(0x7F0055667788);
constexpr HRESULT kEngineResults[] = {S_OK, S_FALSE, static_cast<HRESULT>(0x80041234)};

void GuiCallback(DWORD_PTR) {}
void InputCallback(int, DWORD_PTR) {}

struct Wrapper {
    const char* name;
    std::function<HRESULT(ProbeBlock&)> call;
    std::string args;
};

std::vector<Wrapper> ManagerWrappers() {
    return {
        {"Message", [](ProbeBlock& b) { return b.Message("hello", ZTRM_WARNING_LEVEL); },
         "2:hello"},
        {"SetIcon", [](ProbeBlock& b) { return b.SetIcon(3); }, "3"},
        {"GetLabel",
         [](ProbeBlock& b) {
             char label[64];
             return b.GetLabel(label, sizeof label);
         },
         "64"},
        {"GetParentHWND",
         [](ProbeBlock& b) {
             HWND parent = nullptr;
             return b.GetParentHWND(&parent);
         },
         ""},
        {"UpdatePaint", [](ProbeBlock& b) { return b.UpdatePaint(); }, ""},
        {"NotifyParamChange", [](ProbeBlock& b) { return b.NotifyParamChange(5); }, "5"},
        {"NotifyPrivateDataChange", [](ProbeBlock& b) { return b.NotifyPrivateDataChange(); }, ""},
        {"NotifyBlockInfoChange", [](ProbeBlock& b) { return b.NotifyBlockInfoChange(); }, ""},
        {"NotifyCustomDlgChange", [](ProbeBlock& b) { return b.NotifyCustomDlgChange(); }, ""},
        // No range check: -1 (every parameter) and an ID past the table both reach the engine.
        {"EnableParam", [](ProbeBlock& b) { return b.EnableParam(-1, FALSE); }, "-1,0"},
        {"EnableParam", [](ProbeBlock& b) { return b.EnableParam(99, TRUE); }, "99,1"},
        {"StopPatch", [](ProbeBlock& b) { return b.StopPatch(); }, ""},
        {"UnlockPatch", [](ProbeBlock& b) { return b.UnlockPatch(); }, ""},
        {"QuitZontara", [](ProbeBlock& b) { return b.QuitZontara(6); }, "6"},
    };
}

std::vector<Wrapper> SchedulerWrappers() {
    static int initData;
    return {
        {"SetWakeEvent",
         [](ProbeBlock& b) { return b.SetWakeEvent(reinterpret_cast<HANDLE>(0x40)); }, "64"},
        {"SetPollingTime", [](ProbeBlock& b) { return b.SetPollingTime(25); }, "25"},
        {"SetInputCallback", [](ProbeBlock& b) { return b.SetInputCallback(1, InputCallback, 77); },
         "1,77"},
        {"GetInputInitData",
         [](ProbeBlock& b) {
             void* data = nullptr;
             return b.GetInputInitData(2, &data);
         },
         "2"},
        {"GetInputInitDataSize",
         [](ProbeBlock& b) {
             DWORD size = 0;
             return b.GetInputInitDataSize(0, &size);
         },
         "0"},
        {"GetInputCLSID",
         [](ProbeBlock& b) {
             CLSID clsid{};
             return b.GetInputCLSID(3, &clsid);
         },
         "3"},
        {"SetOutputCLSID",
         [](ProbeBlock& b) {
             return b.SetOutputCLSID(1, CLSID{0xABCDEF01, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
         },
         "1,{ABCDEF01-0002-0003-0405-060708090A0B}"},
        {"SetOutputInitData", [](ProbeBlock& b) { return b.SetOutputInitData(4, &initData); }, "4"},
        {"LockInput",
         [](ProbeBlock& b) {
             void* object = nullptr;
             return b.LockInput(9, &object);
         },
         "9"},
        {"UnlockInput", [](ProbeBlock& b) { return b.UnlockInput(9); }, "9"},
        {"LockOutput",
         [](ProbeBlock& b) {
             void* object = nullptr;
             return b.LockOutput(-1, &object);
         },
         "-1"},
        {"UnlockOutput", [](ProbeBlock& b) { return b.UnlockOutput(-1); }, "-1"},
        {"SetOutputTimeStamp", [](ProbeBlock& b) { return b.SetOutputTimeStamp(0, 1234); },
         "0,1234"},
        {"GetInputTimeStamp",
         [](ProbeBlock& b) {
             DWORD stamp = 0;
             return b.GetInputTimeStamp(1, &stamp);
         },
         "1"},
        {"GetInputCounter",
         [](ProbeBlock& b) {
             DWORD counter = 0;
             return b.GetInputCounter(1, &counter);
         },
         "1"},
        {"GetSystemTimeStamp",
         [](ProbeBlock& b) {
             DWORD stamp = 0;
             return b.GetSystemTimeStamp(&stamp);
         },
         ""},
        // Always the engine's business, even on the thread that made the block.
        {"InvokeGUICallback", [](ProbeBlock& b) { return b.InvokeGUICallback(GuiCallback, 8, 1); },
         "8,1"},
        {"Stop", [](ProbeBlock& b) { return b.CZtrOldSchedulerClient::Stop(); }, ""},
    };
}

class OldClients : public testing::Test {
protected:
    void Connect() {
        ASSERT_EQ(block.ConnectToManager(&manager, kManagerCookie), S_OK);
        ASSERT_EQ(block.ConnectToScheduler(&scheduler, kSchedulerCookie), S_OK);
    }
    void TearDown() override {
        block.DisconnectFromScheduler();
        block.DisconnectFromManager();
    }

    ProbeBlock block{ProbeShape{}};
    FakeManager manager;
    FakeScheduler scheduler;
};

TEST_F(OldClients, EveryWrapperForwardsItsCallAndReturnsTheEngineResult) {
    Connect();
    for (HRESULT engineResult : kEngineResults) {
        manager.result = engineResult;
        scheduler.result = engineResult;
        for (const auto& [wrappers, calls, cookie] :
             {std::tuple{ManagerWrappers(), &manager.calls, kManagerCookie},
              std::tuple{SchedulerWrappers(), &scheduler.calls, kSchedulerCookie}}) {
            for (const Wrapper& wrapper : wrappers) {
                SCOPED_TRACE(wrapper.name);
                calls->clear();
                EXPECT_EQ(wrapper.call(block), engineResult);
                ASSERT_EQ(calls->size(), 1u);
                EXPECT_EQ((*calls)[0].name, wrapper.name);
                EXPECT_EQ((*calls)[0].cookie, cookie);
                EXPECT_EQ((*calls)[0].args, wrapper.args);
            }
        }
    }
}

TEST_F(OldClients, ValuesTheEngineDeliversComeBackThroughTheCallersArguments) {
    Connect();
    FakeNumber number;
    scheduler.inputs[1] = &number;

    char label[5];
    EXPECT_EQ(block.GetLabel(label, sizeof label), S_OK);
    EXPECT_STREQ(label, "Coun");
    HWND parent = nullptr;
    EXPECT_EQ(block.GetParentHWND(&parent), S_OK);
    EXPECT_EQ(parent, manager.parent);

    void* object = nullptr;
    EXPECT_EQ(block.LockInput(1, &object), S_OK);
    EXPECT_EQ(object, static_cast<IZontaraDatatype*>(&number));
    DWORD value = 0;
    EXPECT_EQ(block.GetInputTimeStamp(1, &value), S_OK);
    EXPECT_EQ(value, scheduler.timeStamp);
    EXPECT_EQ(block.GetInputCounter(1, &value), S_OK);
    EXPECT_EQ(value, scheduler.counter);
    EXPECT_EQ(block.GetInputInitDataSize(1, &value), S_OK);
    EXPECT_EQ(value, scheduler.initDataSize);
    CLSID clsid{};
    EXPECT_EQ(block.GetInputCLSID(1, &clsid), S_OK);
    EXPECT_EQ(clsid, scheduler.inputClass);
}

TEST_F(OldClients, WithoutAConnectionEveryWrapperFailsAndCallsNothing) {
    for (const Wrapper& wrapper : ManagerWrappers()) {
        SCOPED_TRACE(wrapper.name);
        EXPECT_EQ(wrapper.call(block), E_FAIL);
    }
    for (const Wrapper& wrapper : SchedulerWrappers()) {
        SCOPED_TRACE(wrapper.name);
        EXPECT_EQ(wrapper.call(block), E_FAIL);
    }
    EXPECT_EQ(block.Printf(ZTRM_ERROR_LEVEL, "%d", 1), E_FAIL);
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_TRUE(scheduler.calls.empty());
}

TEST_F(OldClients, PrintfFormatsAndCutsTheTextAt1023Characters) {
    Connect();
    manager.result = S_FALSE;
    EXPECT_EQ(block.Printf(ZTRM_SEVERE_ERROR_LEVEL, "%s=%d (%.1f)", "gain", 7, 2.5), S_FALSE);
    const std::string longText(1500, 'x');
    EXPECT_EQ(block.Printf(ZTRM_MESSAGE_LEVEL, "<%s>", longText.c_str()), S_FALSE);

    ASSERT_EQ(manager.calls.size(), 2u);
    EXPECT_EQ(manager.calls[0].args, "4:gain=7 (2.5)");
    EXPECT_EQ(manager.calls[1].args, "1:<" + std::string(1022, 'x'));
}

}  // namespace
