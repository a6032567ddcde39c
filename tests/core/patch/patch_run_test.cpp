// Locked patches that run: a chain on one scheduler, two schedulers exchanging data, a feedback
// loop cut at its weak link, and repeated start, stop and unlock cycles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "patch_test_support.h"
#include "zontara/block_info.h"
#include "zontara/contract_ids.h"
#include "zontara/core/channel.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/core/scheduler.h"
#include "zontara/datatypes/math.h"
#include "zontara/scheduler.h"
#include "zontara/scheduler_pins.h"
#include "zontara/sdk/sdk_startup.h"

namespace patchtest {
namespace {

using ::testing::ElementsAre;

constexpr DWORD kRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

class PatchRunTest : public PatchTest {};

TEST_F(PatchRunTest, ChainRunsPassByPassAndValuesArrive) {
    // Made out of order, so that the execution order must come from the links.
    CBlockInstance* pLast = Add({"last", false, {kRequired}, false});
    CBlockInstance* pMiddle = Add({"middle", false, {kRequired}});
    CBlockInstance* pSource = Add({"source", true, {}});
    Link(pSource, pMiddle, 0);
    Link(pMiddle, pLast, 0);

    ASSERT_TRUE(patch->Initialize(TRUE));
    EXPECT_EQ(pMiddle->GetScheduler(), pSource->GetScheduler());
    EXPECT_EQ(pLast->GetScheduler(), pSource->GetScheduler());
    EXPECT_THAT(SchedulerOrder(pSource), ElementsAre("source", "middle", "last"));
    EXPECT_EQ(patch->GetInitializationOrder(),
              (std::vector<CBlockInstance*>{pSource, pMiddle, pLast}));
    EXPECT_TRUE(patch->CanStart());
    EXPECT_FALSE(patch->IsRunning());
    EXPECT_TRUE(patch->HasProfilingInfo());

    ASSERT_TRUE(patch->Start());
    ASSERT_TRUE(WaitUntil([&] { return Block(pLast).CountExecutions() >= 20; }));
    patch->Stop();
    ASSERT_TRUE(patch->Release());

    // Every pass carried the source's value through both passive blocks: source k, middle k + 1,
    // last k + 2, with no pass lost and none repeated.
    const std::vector<Execution> last = Block(pLast).Executions();
    for (size_t k = 0; k < last.size(); ++k) {
        ASSERT_EQ(last[k].inputs, std::vector<double>{static_cast<double>(k + 2)}) << k;
    }
    EXPECT_GE(Block(pSource).CountExecutions(), last.size());

    const std::vector<std::string> journal = TakeJournal();
    for (const char* pszName : {"source", "middle", "last"}) {
        EXPECT_THAT(CallsOf(journal, pszName),
                    ElementsAre("Init", "Check", "Start", "Stop", "Done"))
            << pszName;
    }
    EXPECT_TRUE(InOrder(sink.Text(), {"Initializing patch...", "Patch initialized.",
                                      "Starting patch...", "Patch started.", "Stopping patch...",
                                      "Patch stopped", "Releasing patch...", "Patch released."}));
    EXPECT_EQ(sink.Text().find("(Error)"), std::string::npos) << sink.Text();
    for (const CBlockInstance* pBlock : {pSource, pMiddle, pLast}) {
        EXPECT_EQ(pBlock->GetScheduler(), nullptr);
        EXPECT_FALSE(pBlock->IsConnectedToScheduler());
    }
    EXPECT_TRUE(patch->GetActiveBlocks().empty());
    // The profiling figures stay for the report after the unlock.
    EXPECT_TRUE(patch->HasProfilingInfo());
}

// A locked patch hands each block the table of its pins, and the block's pin calls read it: they
// give what the scheduler interface gives for the same pins, with the same codes.
TEST_F(PatchRunTest, PinCallsThroughTheTableAgreeWithTheSchedulerInterface) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pMiddle = Add({"middle", false, {kRequired, 0}});
    CBlockInstance* pLast = Add({"last", false, {kRequired}, false});
    Link(pSource, pMiddle, 0);
    Link(pMiddle, pLast, 0);
    ASSERT_TRUE(patch->Initialize(TRUE));

    CScheduler* pScheduler = pMiddle->GetScheduler();
    IZontaraScheduler* pItf = nullptr;
    ASSERT_EQ(pScheduler->QueryInterface(IID_IZontaraScheduler, reinterpret_cast<void**>(&pItf)),
              S_OK);
    IZontaraSchedulerPins* pPinsItf = nullptr;
    ASSERT_EQ(pItf->QueryInterface(IID_IZontaraSchedulerPins, reinterpret_cast<void**>(&pPinsItf)),
              S_OK);
    const DWORD_PTR dwCookie = pMiddle->GetSchedulerCookie();
    const ZtrPinTable* pTable = nullptr;
    ASSERT_EQ(pPinsItf->GetPinTable(dwCookie, &pTable), S_OK);
    pPinsItf->Release();
    CChannelConsumer* pLinked = pMiddle->GetInputConnection(0);
    CChannel* pOutput = pMiddle->GetOutputChannel(0);
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(pTable->Input(0), static_cast<ZtrInputPin*>(pLinked));
    EXPECT_EQ(pTable->Input(1), nullptr) << "an input without a link";
    EXPECT_EQ(pTable->Input(2), nullptr) << "outside the table";
    EXPECT_EQ(pTable->Output(0), static_cast<ZtrOutputPin*>(pOutput));
    EXPECT_EQ(pTable->Output(1), nullptr);

    CPatchTestBlock& block = Block(pMiddle);
    for (int ID : {0, 1}) {
        SCOPED_TRACE(ID);
        void* pThroughInterface = nullptr;
        ASSERT_EQ(pItf->LockInput(dwCookie, ID, &pThroughInterface), S_OK);
        ASSERT_EQ(pItf->UnlockInput(dwCookie, ID), S_OK);
        ZtrSetErrorCode(E_UNEXPECTED);
        EXPECT_EQ(block.LockInput(ID), pThroughInterface);
        EXPECT_EQ(ZtrGetErrorCode(), S_OK);
        EXPECT_EQ(pLinked->IsBusy(), ID == 0);
        ZtrSetErrorCode(E_UNEXPECTED);
        block.UnlockInput(ID);
        EXPECT_EQ(ZtrGetErrorCode(), S_OK);
        EXPECT_FALSE(pLinked->IsBusy());
    }
    EXPECT_NE(block.LockInput(0), nullptr) << "the linked input reads the source's scalar";
    block.UnlockInput(0);

    // A publication through the table stamps and serves like one through the interface.
    for (int nRound = 1; nRound <= 2; ++nRound) {
        SCOPED_TRACE(nRound);
        pLast->GetInputConnection(0)->SetNewData(FALSE);
        ZtrSetErrorCode(E_UNEXPECTED);
        auto* pScalar = static_cast<IDTScalar*>(block.LockOutput(0));
        ASSERT_EQ(pScalar, pOutput->GetOutputInterface());
        EXPECT_EQ(ZtrGetErrorCode(), S_OK);
        pScalar->SetDoubleValue(0.5 * nRound);
        ZtrSetErrorCode(E_UNEXPECTED);
        block.UnlockOutput(0);
        EXPECT_EQ(ZtrGetErrorCode(), S_OK);
        EXPECT_EQ(pOutput->GetCounter(), static_cast<DWORD>(2 * nRound - 1));
        EXPECT_EQ(pOutput->GetTimeStamp(), pScheduler->GetCurrentTime());
        EXPECT_TRUE(pLast->GetInputConnection(0)->HasNewData());
        double dValue = 0.0;
        static_cast<IDTScalar*>(pLast->GetInputConnection(0)->GetInputInterface())
            ->GetDoubleValue(&dValue);
        EXPECT_EQ(dValue, 0.5 * nRound);

        void* pThroughInterface = nullptr;
        ASSERT_EQ(pItf->LockOutput(dwCookie, 0, &pThroughInterface), S_OK);
        EXPECT_EQ(pThroughInterface, pScalar);
        ASSERT_EQ(pItf->UnlockOutput(dwCookie, 0), S_OK);
        EXPECT_EQ(pOutput->GetCounter(), static_cast<DWORD>(2 * nRound));
    }
    pItf->Release();
    ASSERT_TRUE(patch->Release());
}

TEST_F(PatchRunTest, TwoSchedulersExchangeData) {
    CBlockInstance* pFast = Add({"fast", true, {}});
    CBlockInstance* pOther = Add({"other", true, {}});
    // Driven by "fast" through its main input; input 1 comes from the other scheduler.
    CBlockInstance* pMixer = Add({"mixer", false, {kRequired, 0}});
    CBlockInstance* pTail = Add({"tail", false, {kRequired}, false});
    Link(pFast, pMixer, 0);
    Link(pOther, pMixer, 1);
    Link(pOther, pTail, 0);

    ASSERT_TRUE(patch->Initialize(FALSE));
    EXPECT_NE(pFast->GetScheduler(), pOther->GetScheduler());
    EXPECT_THAT(SchedulerOrder(pFast), ElementsAre("fast", "mixer"));
    EXPECT_THAT(SchedulerOrder(pOther), ElementsAre("other", "tail"));
    EXPECT_FALSE(patch->HasProfilingInfo());
    // Read across schedulers: under the channel's lock.
    EXPECT_TRUE(pMixer->GetInputConnection(1)->HasLock());
    EXPECT_FALSE(pMixer->GetInputConnection(0)->HasLock());

    ASSERT_TRUE(patch->Start());
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Execution> mixed = Block(pMixer).Executions();
        return Block(pTail).CountExecutions() >= 10 && !mixed.empty() &&
               mixed.back().inputs[1] >= 5.0;
    }));
    patch->Stop();
    patch->Release();

    // The main input saw every pass of its own scheduler; the other input whatever the other
    // scheduler had published last, never going back.
    const std::vector<Execution> mixed = Block(pMixer).Executions();
    double dPrevious = 0.0;
    for (size_t k = 0; k < mixed.size(); ++k) {
        ASSERT_EQ(mixed[k].inputs[0], static_cast<double>(k + 1)) << k;
        ASSERT_GE(mixed[k].inputs[1], dPrevious) << k;
        dPrevious = mixed[k].inputs[1];
    }
    const std::vector<Execution> tail = Block(pTail).Executions();
    for (size_t k = 0; k < tail.size(); ++k)
        ASSERT_EQ(tail[k].inputs[0], static_cast<double>(k + 1)) << k;
}

// The schedulers initialise their blocks side by side, yet a block whose initialisation needs a
// block of another scheduler comes after it, and every Init comes before the first Check.
TEST_F(PatchRunTest, InitialisationFollowsTheLinksAcrossSchedulers) {
    CBlockInstance* pFast = Add({"fast", true, {}});
    CBlockInstance* pOther = Add({"other", true, {}});
    CBlockInstance* pMixer = Add({"mixer", false, {kRequired, kRequired}});
    CBlockInstance* pAfter = Add({"after", false, {kRequired}, false});
    CBlockInstance* pTail = Add({"tail", false, {kRequired}, false});
    Link(pFast, pMixer, 0);
    Link(pOther, pMixer, 1);
    Link(pMixer, pAfter, 0);
    Link(pOther, pTail, 0);
    TakeJournal();
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(patch->Initialize(FALSE));
        const std::vector<std::string> journal = TakeJournal();
        const auto at = [&](const char* call) {
            return std::find(journal.begin(), journal.end(), call) - journal.begin();
        };
        EXPECT_LT(at("other:Init"), at("mixer:Init")) << round;
        EXPECT_LT(at("fast:Init"), at("mixer:Init")) << round;
        EXPECT_LT(at("mixer:Init"), at("after:Init")) << round;
        EXPECT_LT(at("other:Init"), at("tail:Init")) << round;
        for (const char* init :
             {"fast:Init", "other:Init", "mixer:Init", "after:Init", "tail:Init"})
            for (const char* check :
                 {"fast:Check", "other:Check", "mixer:Check", "after:Check", "tail:Check"})
                EXPECT_LT(at(init), at(check)) << round << " " << init << " " << check;
        patch->Release();
        TakeJournal();
    }
}

TEST_F(PatchRunTest, FeedbackLoopIsOpenedAtItsWeakLink) {
    CBlockInstance* pSource = Add({"source", true, {}});
    // "back" feeds "front" on input 1, closing the loop front -> back -> front.
    CBlockInstance* pBack = Add({"back", false, {kRequired}});
    CBlockInstance* pFront = Add({"front", false, {kRequired, 0}});
    Link(pSource, pFront, 0);
    Link(pFront, pBack, 0);
    Link(pBack, pFront, 1);

    ASSERT_TRUE(patch->Initialize(FALSE));
    EXPECT_THAT(SchedulerOrder(pSource), ElementsAre("source", "front", "back"));
    ASSERT_TRUE(patch->Start());
    ASSERT_TRUE(WaitUntil([&] { return Block(pBack).CountExecutions() >= 10; }));
    patch->Stop();
    patch->Release();

    // Each pass "front" reads what "back" wrote in the pass before.
    const std::vector<Execution> front = Block(pFront).Executions();
    const std::vector<Execution> back = Block(pBack).Executions();
    ASSERT_GE(front.size(), back.size());
    for (size_t k = 1; k < back.size(); ++k)
        ASSERT_EQ(front[k].inputs[1], back[k - 1].value) << k;
}

TEST_F(PatchRunTest, StartStopAndReleaseCyclesRepeat) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pSink = Add({"sink", false, {kRequired}, false});
    Link(pSource, pSink, 0);

    for (int nLock = 0; nLock < 2; ++nLock) {
        ASSERT_TRUE(patch->Initialize(FALSE)) << nLock;
        for (int nRun = 0; nRun < 2; ++nRun) {
            const size_t nBefore = Block(pSink).CountExecutions();
            ASSERT_TRUE(patch->Start());
            ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= nBefore + 5; }));
            patch->Stop();
        }
        ASSERT_TRUE(patch->Release());
        EXPECT_EQ(pSink->GetScheduler(), nullptr);
    }
    const std::vector<std::string> cycle = {"Init",  "Check", "Start", "Stop",
                                            "Start", "Stop",  "Done"};
    std::vector<std::string> twice = cycle;
    twice.insert(twice.end(), cycle.begin(), cycle.end());
    const std::vector<std::string> journal = TakeJournal();
    EXPECT_EQ(CallsOf(journal, "source"), twice);
    EXPECT_EQ(CallsOf(journal, "sink"), twice);
    EXPECT_EQ(sink.Text().find("(Error)"), std::string::npos) << sink.Text();
}

// The document asks the command states on the GUI thread whenever it likes, also while the
// run-control thread makes and deletes the schedulers.
TEST_F(PatchRunTest, CommandStatesCanBeAskedWhileThePatchLocksAndUnlocks) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pSink = Add({"sink", false, {kRequired}, false});
    Link(pSource, pSink, 0);

    std::atomic<bool> bDone{false};
    std::atomic<int> nAsked{0};
    std::thread gui([&] {
        while (!bDone.load()) {
            patch->CanStart();
            patch->IsRunning();
            nAsked.fetch_add(1);
        }
    });
    // On a loaded machine the asking thread may start late: the locks begin once it asks.
    while (nAsked.load() == 0)
        std::this_thread::yield();
    for (int nLock = 0; nLock < 5; ++nLock) {
        ASSERT_TRUE(patch->Initialize(FALSE));
        ASSERT_TRUE(patch->Start());
        patch->Stop();
        patch->Release();
    }
    bDone.store(true);
    gui.join();
    EXPECT_GT(nAsked.load(), 0);
    EXPECT_FALSE(patch->CanStart());
}

}  // namespace
}  // namespace patchtest
