// A block driven through its life by a host, as the engine drives it: creation, the connections
// with their hooks, the run on a scheduler thread, and the pin holders inside Execute.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_host.h"
#include "platform/thread.h"
#include "sdk_test_support.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr DWORD_PTR kViewCookie = 0x00001111'22223333ull;
constexpr DWORD_PTR kInstanceCookie = 0x00004444'55556666ull;

// A passive block with two inputs and one output that adds one to input 0. It records its life
// (operations and hooks, with the thread each ran on) and reports through the manager from the
// hooks, which shows that the interfaces are there when the hooks run.
class CountingBlock : public CZtrBlock {
public:
    CountingBlock() : CZtrBlock(&CLSID_TestBlock) {
        SetBlockDescription("Adds one");
        SetPassive();
        SetParamInfo(0, "Step", nullptr, ZTRP_INTEGER_PARAM, ZTRP_RUNTIME_FLAG);
        SetInputInfo(0, "in", CLSID_TestBlock, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION);
        SetInputInfo(1, "aux", CLSID_TestBlock, IID_IZontaraDatatype, 0);
        SetOutputInfo(0, "out", CLSID_TestBlock, IID_IZontaraDatatype, -1, -1);
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        Record("GetParam");
        if (ID != 0) {
            return E_FAIL;
        }
        pValue->castType = ZTRP_INTEGER_CAST;
        pValue->value.i = 1;
        return S_OK;
    }
    STDMETHOD(Init)() override { return Record("Init"), S_OK; }
    STDMETHOD(Check)() override { return Record("Check"), S_OK; }
    STDMETHOD(Start)() override { return Record("Start"), S_OK; }
    STDMETHOD(Stop)() override { return Record("Stop"), S_OK; }
    STDMETHOD(Done)() override { return Record("Done"), S_OK; }

    // The usual shape: input holder, then output holder; early returns on every failure.
    STDMETHOD(Execute)(DWORD dwFlags, DWORD /*dwParams*/) override {
        Record("Execute");
        CZtrInputLock in(this);
        const int* input = static_cast<const int*>(in.Lock(0));
        if (input == nullptr || skipOutput) {
            return input == nullptr ? E_FAIL : S_OK;
        }
        CZtrOutputLock out(this);
        int* output = static_cast<int*>(out.Lock(0));
        if (output == nullptr) {
            return E_FAIL;
        }
        *output = *input + 1;
        return dwFlags == ZTREF_PASSIVE ? S_OK : E_FAIL;
    }

    std::vector<std::string> Life() {
        std::lock_guard lock(m_lock);
        return m_life;
    }
    DWORD HookThread(const std::string& hook) {
        std::lock_guard lock(m_lock);
        return m_threads[hook];
    }

    bool skipOutput = false;

protected:
    void OnConnectToManager() override {
        Record("OnConnectToManager");
        PrintMessage("connected");
    }
    void OnDisconnectFromManager() override {
        Record("OnDisconnectFromManager");
        PrintMessage("disconnecting");
    }
    void OnConnectToScheduler() override {
        Record("OnConnectToScheduler");
        SetPollingTime(1);
    }
    void OnDisconnectFromScheduler() override {
        Record("OnDisconnectFromScheduler");
        SetPollingTime(0);
    }

private:
    void Record(const std::string& what) {
        std::lock_guard lock(m_lock);
        m_life.push_back(what);
        m_threads[what] = GetCurrentThreadId();
    }

    std::mutex m_lock;
    std::vector<std::string> m_life;
    std::map<std::string, DWORD> m_threads;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { TakeReports(); }
    void TearDown() override { EXPECT_THAT(TakeReports(), IsEmpty()); }
};

TEST_F(LifecycleTest, TheHostDrivesTheBlockThroughItsWholeLife) {
    const LONG components = g_cComponents;
    FakeManager manager(kViewCookie);
    FakeScheduler scheduler(kInstanceCookie);

    // Creation on the GUI thread: the factory's interface request gives the first reference.
    auto* block = new CountingBlock;
    IZontaraBlockEx* unknown = nullptr;
    ASSERT_EQ(block->QueryInterface(IID_IZontaraBlockEx, reinterpret_cast<void**>(&unknown)), S_OK);
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(unknown->GetBlockInfo(&info), S_OK);
    EXPECT_STREQ(info->pchInfo, "Adds one");
    for (int id = 0; id < info->iNumParams; ++id) {
        ZTR_PARAM_VALUE value{};
        EXPECT_EQ(unknown->GetParam(id, &value), S_OK);
    }
    ASSERT_EQ(unknown->ConnectToManager(static_cast<IZontaraManager*>(&manager), kViewCookie),
              S_OK);

    // Locking and running the patch, on the block's scheduler thread.
    DWORD schedulerThread = 0;
    std::thread([&] {
        schedulerThread = GetCurrentThreadId();
        ASSERT_EQ(unknown->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler),
                                              kInstanceCookie),
                  S_OK);
        EXPECT_EQ(unknown->Init(), S_OK);
        EXPECT_EQ(unknown->Check(), S_OK);
        EXPECT_EQ(unknown->Start(), S_OK);
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(unknown->Execute(info->dwExecutionFlags, 0), S_OK);
        }
        EXPECT_EQ(unknown->Stop(), S_OK);
        EXPECT_EQ(unknown->Done(), S_OK);
        // The host still holds its own reference: the block's release leaves 1.
        EXPECT_EQ(unknown->DisconnectFromScheduler(), 1);
    }).join();

    EXPECT_EQ(unknown->DisconnectFromManager(), 1);
    EXPECT_THAT(block->Life(),
                ElementsAre("GetParam", "OnConnectToManager", "OnConnectToScheduler", "Init",
                            "Check", "Start", "Execute", "Execute", "Stop", "Done",
                            "OnDisconnectFromScheduler", "OnDisconnectFromManager"));
    EXPECT_EQ(block->HookThread("OnConnectToScheduler"), schedulerThread);
    EXPECT_EQ(block->HookThread("OnDisconnectFromScheduler"), schedulerThread);
    EXPECT_THAT(manager.log.Entries(), ElementsAre("Message(9,1)", "Message(13,1)"));
    EXPECT_THAT(scheduler.log.Entries(),
                ElementsAre("SetPollingTime(1)", "LockInput(0)", "LockOutput(0)", "UnlockOutput(0)",
                            "UnlockInput(0)", "LockInput(0)", "LockOutput(0)", "UnlockOutput(0)",
                            "UnlockInput(0)", "SetPollingTime(0)"));
    EXPECT_EQ(*static_cast<int*>(scheduler.OutputObject(0)), 1);

    // Every reference the block took is given back; the last release deletes it.
    EXPECT_EQ(manager.Refs(), 1u);
    EXPECT_EQ(scheduler.Refs(), 1u);
    EXPECT_EQ(g_cComponents, components + 1);
    EXPECT_EQ(unknown->Release(), 0u);
    EXPECT_EQ(g_cComponents, components);
}

TEST_F(LifecycleTest, ARefusedConnectionReturnsTheFailureAndRunsNoHook) {
    CountingBlock block;
    FakeManager refusing(kViewCookie, true, true);
    EXPECT_EQ(block.ConnectToManager(static_cast<IZontaraManager*>(&refusing), kViewCookie),
              E_NOINTERFACE);
    EXPECT_EQ(refusing.Refs(), 1u);
    EXPECT_THAT(block.Life(), IsEmpty());
    // Refused means not connected: the wrappers say so instead of calling through nothing.
    block.UpdatePaint();
    EXPECT_EQ(ZtrGetErrorCode(), E_FAIL);
    TakeReports();

    // Never connected: disconnecting has nothing to release.
    EXPECT_EQ(block.DisconnectFromManager(), S_OK);
    EXPECT_EQ(block.DisconnectFromScheduler(), S_OK);
    EXPECT_THAT(block.Life(), ElementsAre("OnDisconnectFromManager", "OnDisconnectFromScheduler"));
    TakeReports();  // the hooks' own reports find no manager or scheduler
}

TEST_F(LifecycleTest, PinHoldersUnlockOnEveryWayOut) {
    CountingBlock block;
    FakeScheduler scheduler(kInstanceCookie);
    ASSERT_EQ(
        block.ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), kInstanceCookie),
        S_OK);
    scheduler.log.Take();

    // Early return after the input is locked.
    block.skipOutput = true;
    EXPECT_EQ(block.Execute(ZTREF_PASSIVE, 0), S_OK);
    EXPECT_THAT(scheduler.log.Take(), ElementsAre("LockInput(0)", "UnlockInput(0)"));

    // A failed lock still unlocks the pin it asked for.
    scheduler.result = E_FAIL;
    EXPECT_EQ(block.Execute(ZTREF_PASSIVE, 0), E_FAIL);
    EXPECT_THAT(scheduler.log.Take(), ElementsAre("LockInput(0)", "UnlockInput(0)"));
    scheduler.result = S_OK;

    // Input 1, left by an early return from a nested scope.
    auto readAux = [&]() -> int {
        CZtrInputLock in(&block);
        if (in.Lock(1) != nullptr) {
            return 1;
        }
        return 0;
    };
    EXPECT_EQ(readAux(), 1);
    EXPECT_THAT(scheduler.log.Take(), ElementsAre("LockInput(1)", "UnlockInput(1)"));

    // A holder holds one pin at a time: locking again first gives back the pin it holds.
    {
        CZtrOutputLock out(&block);
        out.Lock(0);
        out.Lock(0);
    }
    EXPECT_THAT(scheduler.log.Take(), ElementsAre("LockOutput(0)", "UnlockOutput(0)",
                                                  "LockOutput(0)", "UnlockOutput(0)"));

    // A holder that never locked is a block fault: reported, and nothing is unlocked.
    { CZtrInputLock unused(&block); }
    EXPECT_THAT(scheduler.log.Take(), IsEmpty());
    EXPECT_EQ(TakeReports(), Reports({"CZtrInputLock destroyed without a locked input."}));

    block.DisconnectFromScheduler();
}

}  // namespace
