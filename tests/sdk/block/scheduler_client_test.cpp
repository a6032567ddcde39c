// The scheduler client: cookie and result handling, pin and parameter guards, the GUI call-back
// shortcut and the sampled-parameter extension.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "fake_host.h"
#include "platform/thread.h"
#include "sdk_test_support.h"
#include "zontara/sdk/gui_thread.h"
#include "zontara/sdk/sdk_startup.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr DWORD_PTR kInstanceCookie = 0x0000ABCD'00001234ull;
constexpr HRESULT kHostFailure = static_cast<HRESULT>(0x8004ABCD);

constexpr char kNotConnected[] =
    "Block has not yet been connected to scheduler!\n"
    "CSchedulerClient methods cannot be called when the scheduler has not yet been connected,\n"
    "unless differently stated in the reference manual!\n";

// Two inputs, one output, two parameters, connected to a fake scheduler.
class SchedulerClientTest : public ::testing::Test {
protected:
    SchedulerClientTest() : block(nullptr, 2, 1, 2) {}

    void SetUp() override {
        TakeReports();
        ASSERT_EQ(
            block.ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), kInstanceCookie),
            S_OK);
    }
    void TearDown() override {
        block.DisconnectFromScheduler();
        EXPECT_THAT(TakeReports(), IsEmpty());
    }

    PlainBlock block;
    FakeScheduler scheduler{kInstanceCookie};
};

TEST_F(SchedulerClientTest, WrappersPassTheCookieAndReturnWhatTheEngineDelivers) {
    scheduler.value = 42;
    // The fake hands out a pin's object only when the lock succeeds.
    auto LockedObject = [&](void* object) {
        return SUCCEEDED(scheduler.result.load()) ? object : nullptr;
    };
    struct Case {
        const char* entry;
        std::function<bool()> call;  // checks the returned value
    };
    const Case cases[] = {
        {"LockInput(1)",
         [&] { return block.LockInput(1) == LockedObject(scheduler.InputObject(1)); }},
        {"UnlockInput(1)", [&] { return block.UnlockInput(1), true; }},
        {"LockOutput(0)",
         [&] { return block.LockOutput(0) == LockedObject(scheduler.OutputObject(0)); }},
        {"UnlockOutput(0)", [&] { return block.UnlockOutput(0), true; }},
        {"SetOutputTimeStamp(0,9)", [&] { return block.SetOutputTimeStamp(0, 9), true; }},
        {"SetOutputCounter(0,8)", [&] { return block.SetOutputCounter(0, 8), true; }},
        {"GetInputTimeStamp(1)", [&] { return block.GetInputTimeStamp(1) == 42; }},
        {"GetInputCounter(0)", [&] { return block.GetInputCounter(0) == 42; }},
        {"GetSystemTimeStamp", [&] { return block.GetSystemTimeStamp() == 42; }},
        {"SetWakeEvent", [&] { return block.SetWakeEvent(nullptr), true; }},
        {"SetPollingTime(20)", [&] { return block.SetPollingTime(20), true; }},
        {"SetInputCallback(1)", [&] { return block.SetInputCallback(1, nullptr, 0), true; }},
        {"GetInputInitData(0)",
         [&] { return block.GetInputInitData(0) == scheduler.InputObject(0); }},
        {"GetInputInitDataSize(1)", [&] { return block.GetInputInitDataSize(1) == 42; }},
        {"GetInputCLSID(0)", [&] { return block.GetInputCLSID(0) == IID_IZontaraDatatype; }},
        {"SetOutputCLSID(0)", [&] { return block.SetOutputCLSID(0, CLSID_TestBlock), true; }},
        {"SetOutputIID(0)", [&] { return block.SetOutputIID(0, IID_IZontaraDatatype), true; }},
        {"SetOutputInitData(0)", [&] { return block.SetOutputInitData(0, nullptr), true; }},
        {"Stop", [&] { return block.StopScheduler(), true; }},
        {"SetMultimediaTimer(5)",
         [&] { return block.SetMultimediaTimer(5, 1, nullptr, 0, 0, 0) == 7; }},
        {"ChangeMultimediaTimer(7,6)", [&] { return block.ChangeMultimediaTimer(7, 6, 0), true; }},
        {"KillMultimediaTimer(7)", [&] { return block.KillMultimediaTimer(7), true; }},
        {"IsBlockStarted", [&] { return block.IsBlockStarted(); }},
    };
    for (const Case& c : cases) {
        for (const HRESULT result : {kHostFailure, S_OK}) {
            scheduler.result = result;
            EXPECT_TRUE(c.call()) << c.entry;
            EXPECT_THAT(scheduler.log.Take(), ElementsAre(c.entry));
            EXPECT_EQ(ZtrGetErrorCode(), result) << c.entry;
        }
    }
}

TEST_F(SchedulerClientTest, APinIdOutsideTheBlocksTablesNeverReachesTheEngine) {
    struct Case {
        const char* text;
        std::function<bool()> call;  // true when the call gave the empty result
    };
    const Case cases[] = {
        {"CZtrSchedulerClient::LockInput - invalid ID. Out of range!",
         [&] { return block.LockInput(2) == nullptr; }},
        {"CZtrSchedulerClient::UnlockInput - invalid ID. Out of range!",
         [&] { return block.UnlockInput(-1), true; }},
        {"CZtrSchedulerClient::LockOutput - invalid ID. Out of range!",
         [&] { return block.LockOutput(1) == nullptr; }},
        {"CZtrSchedulerClient::UnlockOutput - invalid ID. Out of range!",
         [&] { return block.UnlockOutput(1), true; }},
        {"CZtrSchedulerClient::SetOutputTimeStamp - invalid ID. Out of range!",
         [&] { return block.SetOutputTimeStamp(-1, 1), true; }},
        {"CZtrSchedulerClient::SetOutputCounter - invalid ID. Out of range!",
         [&] { return block.SetOutputCounter(1, 1), true; }},
        {"CZtrSchedulerClient::GetInputTimeStamp - invalid ID. Out of range!",
         [&] { return block.GetInputTimeStamp(2) == 0; }},
        {"CZtrSchedulerClient::GetInputCounter - invalid ID. Out of range!",
         [&] { return block.GetInputCounter(-1) == 0; }},
        {"CZtrSchedulerClient::SetInputCallback - invalid ID. Out of range!",
         [&] { return block.SetInputCallback(2, nullptr, 0), true; }},
        {"CZtrSchedulerClient::GetInputInitData - invalid ID. Out of range!",
         [&] { return block.GetInputInitData(2) == nullptr; }},
        {"CZtrSchedulerClient::GetInputInitDataSize - invalid ID. Out of range!",
         [&] { return block.GetInputInitDataSize(2) == 0; }},
        {"CZtrSchedulerClient::GetInputCLSID - invalid ID. Out of range!",
         [&] { return block.GetInputCLSID(2) == CLSID_NULL; }},
        {"CZtrSchedulerClient::SetOutputCLSID - invalid ID. Out of range!",
         [&] { return block.SetOutputCLSID(1, CLSID_TestBlock), true; }},
        {"CZtrSchedulerClient::SetOutputIID - invalid ID. Out of range!",
         [&] { return block.SetOutputIID(1, IID_IZontaraDatatype), true; }},
        {"CZtrSchedulerClient::SetOutputInitData - invalid ID. Out of range!",
         [&] { return block.SetOutputInitData(1, nullptr), true; }},
        {"CZtrSchedulerClient::SetSampledParamInfo - invalid dwParamID. Out of range!",
         [&] { return block.SetSampledParamInfo(2, 0, 0, 0, 0, 0), true; }},
        // Unsigned: -1 is no small ID.
        {"CZtrSchedulerClient::GetSampledParamValue - invalid dwParamID. Out of range!",
         [&] { return block.GetSampledParamValue(0xFFFFFFFFu) == 0; }},
    };
    for (const Case& c : cases) {
        ZtrSetErrorCode(S_OK);
        EXPECT_TRUE(c.call()) << c.text;
        EXPECT_EQ(ZtrGetErrorCode(), E_FAIL) << c.text;
        EXPECT_EQ(TakeReports(), Reports({c.text}));
    }
    EXPECT_THAT(scheduler.log.Entries(), IsEmpty());
}

TEST_F(SchedulerClientTest, WithoutAConnectionNothingReachesTheEngine) {
    block.DisconnectFromScheduler();
    EXPECT_FALSE(block.IsConnectedToScheduler());
    EXPECT_EQ(block.LockInput(0), nullptr);
    EXPECT_EQ(ZtrGetErrorCode(), E_FAIL);
    block.SetPollingTime(10);
    EXPECT_EQ(block.GetSystemTimeStamp(), 0u);
    EXPECT_EQ(TakeReports(), Reports({kNotConnected, kNotConnected, kNotConnected}));
    EXPECT_THAT(scheduler.log.Entries(), IsEmpty());
    ASSERT_EQ(
        block.ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), kInstanceCookie),
        S_OK);
    EXPECT_TRUE(block.IsConnectedToScheduler());
}

int g_guiCalls = 0;
DWORD_PTR g_guiUserData = 0;
void CountGuiCall(DWORD_PTR dwUserData) {
    ++g_guiCalls;
    g_guiUserData = dwUserData;
}

TEST_F(SchedulerClientTest, AGuiCallBackOnTheGuiThreadRunsAtOnce) {
    // The block was constructed on this thread: its GUI thread.
    constexpr DWORD_PTR kUserData = 0x00007000'00000001ull;
    g_guiCalls = 0;
    scheduler.result = kHostFailure;
    block.InvokeGUICallback(CountGuiCall, kUserData, 1);
    EXPECT_EQ(g_guiCalls, 1);
    EXPECT_EQ(g_guiUserData, kUserData);
    EXPECT_EQ(ZtrGetErrorCode(), S_OK);
    EXPECT_THAT(scheduler.log.Take(), IsEmpty());

    // From another thread the scheduler hands it over.
    HRESULT otherCode = S_OK;
    DWORD otherThread = 0;
    std::thread([&] {
        otherThread = GetCurrentThreadId();
        block.InvokeGUICallback(CountGuiCall, kUserData, 1);
        otherCode = ZtrGetErrorCode();
    }).join();
    EXPECT_EQ(g_guiCalls, 1);
    EXPECT_EQ(otherCode, kHostFailure);
    EXPECT_THAT(scheduler.log.Take(), ElementsAre("InvokeGUICallback(1)"));

    // A GUI thread set by the host holds for every block, whatever thread constructed it.
    std::thread([&] {
        ZtrSetGuiThreadId(GetCurrentThreadId());
        block.InvokeGUICallback(CountGuiCall, kUserData, 0);
    }).join();
    EXPECT_EQ(g_guiCalls, 2);
    block.InvokeGUICallback(CountGuiCall, kUserData, 0);
    EXPECT_EQ(g_guiCalls, 2);
    EXPECT_THAT(scheduler.log.Take(), ElementsAre("InvokeGUICallback(0)"));
    ZtrSetGuiThreadId(0);
}

TEST_F(SchedulerClientTest, SampledParametersPassThroughTheExtension) {
    constexpr DWORD_PTR kSamples = 0x00000001'23456789ull;
    scheduler.sampledValue = kSamples;
    block.SetSampledParamInfo(1, 10, 20, 30, 40, 50);
    EXPECT_EQ(block.GetSampledParamValue(1), kSamples);
    EXPECT_THAT(scheduler.log.Take(),
                ElementsAre("SetSampledParamInfo(1:10,20,30,40,50)", "GetSampledParamValue(1)"));

    scheduler.result = kHostFailure;
    EXPECT_EQ(block.GetSampledParamValue(1), 0u);
    EXPECT_EQ(ZtrGetErrorCode(), kHostFailure);
    scheduler.log.Take();
}

TEST_F(SchedulerClientTest, InvokeSchedulerCallbackHasNoEffect) {
    ZtrSetErrorCode(kHostFailure);
    block.InvokeSchedulerCallback([](DWORD_PTR) { FAIL(); }, 0, 0);
    EXPECT_EQ(ZtrGetErrorCode(), kHostFailure);
    EXPECT_THAT(scheduler.log.Entries(), IsEmpty());
}

TEST(SchedulerClientWithoutExtension, ExtensionWrappersDegrade) {
    TakeReports();
    PlainBlock block(nullptr, 0, 0, 1);
    FakeScheduler scheduler(kInstanceCookie, false);
    ASSERT_EQ(
        block.ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), kInstanceCookie),
        S_OK);
    EXPECT_FALSE(block.IsBlockStartedSupported());
    EXPECT_FALSE(block.IsSampledParamSupported());
    EXPECT_FALSE(block.IsBlockStarted());
    EXPECT_EQ(ZtrGetErrorCode(), S_OK);

    block.SetSampledParamInfo(0, 1, 2, 3, 4, 5);
    EXPECT_EQ(ZtrGetErrorCode(), E_FAIL);
    EXPECT_EQ(TakeReports(),
              Reports({"SetSampledParamInfocalled without checking that it is supported by "
                       "current version of Zontara\n use IsSampledParamSupportedto know whether "
                       "the invoked method is supported."}));
    EXPECT_EQ(block.GetSampledParamValue(0), 0u);
    EXPECT_EQ(ZtrGetErrorCode(), E_FAIL);
    EXPECT_THAT(scheduler.log.Entries(), IsEmpty());
    EXPECT_THAT(TakeReports(), IsEmpty());
    block.DisconnectFromScheduler();
}

}  // namespace
