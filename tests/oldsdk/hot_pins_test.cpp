// The pin wrappers on the pins a running engine scheduler shows the block: a pin with no lock to
// take is locked, unlocked and published without a call, with the engine's results; everything
// else still goes to the engine, which answers it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "fake_host.h"
#include "probe_block.h"
#include "shown_pins.h"

namespace {

using oldsdktest::FakeNumber;
using oldsdktest::FakeScheduler;
using oldsdktest::ProbeBlock;
using oldsdktest::ProbeShape;

constexpr DWORD_PTR kCookie = 0x5150;

using PinsScheduler = blockhost::PinsOfferingScheduler<FakeScheduler>;

// Two inputs and one output as a running scheduler lays them out: input 0 linked, input 1 not.
struct ShownPins : blockhost::ShownPins<2, 1> {
    ShownPins() {
        SetInput(0, &inputObject);
        InputRecord(1).pPin = nullptr;
        SetOutput(0, &outputObject);
        currentTime = 4321;
        pass = 17;
    }
    ZtrInputPin& input = inputs[0];
    ZtrOutputPin& output = outputs[0];
    int inputObject = 0;
    int outputObject = 0;
};

// A lock the forwarded calls never take here: the fake engine answers without it.
class UntakenLock : public CSynchronizer {
public:
    void Lock() override {}
    void Unlock() override {}
};

class OldHotPins : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(block.ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), kCookie),
                  S_OK);
        ASSERT_NE(scheduler.slot, nullptr) << "the block asks for its pins";
        EXPECT_EQ(scheduler.slotCookie, kCookie);
        scheduler.inputs[0] = &number;
        scheduler.outputs[0] = &number;
    }
    void TearDown() override { block.DisconnectFromScheduler(); }
    void Show() { scheduler.Show(shown->Header()); }

    ProbeBlock block{ProbeShape{}};
    PinsScheduler scheduler;
    FakeNumber number;
    std::unique_ptr<ShownPins> shown = std::make_unique<ShownPins>();
};

TEST_F(OldHotPins, FreePinsAreLockedUnlockedAndPublishedWithoutACall) {
    Show();
    void* object = nullptr;
    EXPECT_EQ(block.LockInput(0, &object), S_OK);
    EXPECT_EQ(object, &shown->inputObject);
    EXPECT_TRUE(shown->input.bBusy.load());
    EXPECT_EQ(block.UnlockInput(0), S_OK);
    EXPECT_FALSE(shown->input.bBusy.load());
    // An input without a link locks to NULL, as the engine's call gives it.
    object = &object;
    EXPECT_EQ(block.LockInput(1, &object), S_OK);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(block.UnlockInput(1), S_OK);

    shown->output.bCounterSet = 1;
    shown->output.bTimeStampSet = 1;
    EXPECT_EQ(block.LockOutput(0, &object), S_OK);
    EXPECT_EQ(object, &shown->outputObject);
    EXPECT_EQ(shown->output.bCounterSet, 0) << "the stamps the block sets start afresh";
    EXPECT_EQ(shown->output.bTimeStampSet, 0);
    EXPECT_EQ(block.UnlockOutput(0), S_OK);
    EXPECT_EQ(shown->output.dwTimeStamp.load(), 4321u);
    EXPECT_EQ(shown->output.dwCounter.load(), 1u);
    EXPECT_EQ(shown->output.llPublishedPass.load(), 17u);
    EXPECT_TRUE(scheduler.calls.empty());
}

TEST_F(OldHotPins, WhatNeedsTheEngineGoesToItAndGetsItsAnswer) {
    UntakenLock lock;
    struct Case {
        const char* what;
        bool show;
        bool locks;     // the pins have locks to take: every pin call goes to the engine
        bool callback;  // the output has a consumer to call: its publication does
        int ID;
    };
    const Case cases[] = {
        {"nothing shown", false, false, false, 0},
        {"pins with locks to take", true, true, false, 0},
        {"an output with a consumer to call", true, false, true, 0},
        {"an ID past the tables", true, false, false, 2},
        {"a negative ID", true, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown = std::make_unique<ShownPins>();
        shown->InputRecord(0).pLock = c.locks ? &lock : nullptr;
        // The record shows the channel's own lock.
        shown->OutputRecord(0).pLock = shown->output.pLock = c.locks ? &lock : nullptr;
        shown->output.bAnyCallback.store(c.callback);
        scheduler.Show(c.show ? shown->Header() : nullptr);
        const bool pinsToo = !c.callback;
        for (HRESULT engineResult : {S_OK, static_cast<HRESULT>(0x80041234)}) {
            scheduler.result = engineResult;
            scheduler.calls.clear();
            void* object = nullptr;
            EXPECT_EQ(block.UnlockOutput(c.ID), engineResult);
            if (pinsToo) {
                EXPECT_EQ(block.LockInput(c.ID, &object), engineResult);
                EXPECT_EQ(block.UnlockInput(c.ID), engineResult);
                EXPECT_EQ(block.LockOutput(c.ID, &object), engineResult);
            }
            ASSERT_EQ(scheduler.calls.size(), pinsToo ? 4u : 1u);
            EXPECT_EQ(scheduler.calls[0].name, "UnlockOutput");
            EXPECT_EQ(scheduler.calls[0].cookie, kCookie);
        }
        EXPECT_FALSE(shown->input.bBusy.load()) << "a forwarded call marks nothing";
        EXPECT_EQ(shown->output.dwCounter.load(), 0u);
    }
}

TEST_F(OldHotPins, ABlockDisconnectedSeesNoPins) {
    Show();
    block.DisconnectFromScheduler();
    EXPECT_EQ(scheduler.slot->load(), nullptr);
    void* object = nullptr;
    EXPECT_EQ(block.LockInput(0, &object), E_FAIL) << "not connected: nothing is reached";
    EXPECT_FALSE(shown->input.bBusy.load());
}

}  // namespace
