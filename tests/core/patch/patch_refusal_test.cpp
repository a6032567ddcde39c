// Locks that are refused, with their reports, and the failure of a block's Init half-way through
// the initialisation order: whatever was made is released and the patch stays unlocked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "patch_test_support.h"
#include "zontara/block_info.h"
#include "zontara/core/scheduler.h"

namespace patchtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr DWORD kRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

struct Refusal {
    const char* name;
    // Builds the patch; returns the block the report names, or NULL for a report of the patch.
    std::function<CBlockInstance*(PatchTest&)> build;
    // In order; a refusal after the schedulers were made is followed by the release's texts.
    std::vector<std::string> texts;
};

void PrintTo(const Refusal& refusal, std::ostream* os) {
    *os << refusal.name;
}

class PatchRefusalTest : public PatchTest, public ::testing::WithParamInterface<Refusal> {
public:
    using PatchTest::Add;
    using PatchTest::Block;
    using PatchTest::Link;
};

TEST_P(PatchRefusalTest, IsReportedAndLeavesThePatchUnlocked) {
    const Refusal& refusal = GetParam();
    CBlockInstance* pNamed = refusal.build(*this);
    EXPECT_FALSE(patch->Initialize(FALSE));
    EXPECT_TRUE(InOrder(sink.Text(), refusal.texts));
    if (pNamed != nullptr) {
        const std::vector<DWORD_PTR> selected = sink.Selections();
        EXPECT_NE(std::find(selected.begin(), selected.end(), CookieOf(pNamed)), selected.end());
    }
    // No block was initialised, none keeps a scheduler.
    EXPECT_THAT(TakeJournal(), IsEmpty());
    for (const CBlockInstance* pBlock : patch->GetBlocks())
        EXPECT_EQ(pBlock->GetScheduler(), nullptr);
    EXPECT_TRUE(patch->GetActiveBlocks().empty());
    EXPECT_FALSE(patch->CanStart());
}

const std::vector<std::string> kReleased = {"Releasing patch...", "Patch released."};

std::vector<std::string> With(std::vector<std::string> texts,
                              const std::vector<std::string>& more) {
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

INSTANTIATE_TEST_SUITE_P(
    Locks, PatchRefusalTest,
    ::testing::Values(
        Refusal{"Empty",
                [](PatchTest&) -> CBlockInstance* { return nullptr; },
                {"(Error)   The patch is empty.", "Patch initialization FAILED!"}},
        Refusal{"InputForInitialisationUnlinked",
                [](PatchTest& t) -> CBlockInstance* {
                    static_cast<PatchRefusalTest&>(t).Add({"source", true, {}});
                    return static_cast<PatchRefusalTest&>(t).Add(
                        {"reader", false, {ZTRIF_REQUIRED_INITIALIZATION}});
                },
                {"(Error)   An input needed for the inizialization is not connected.",
                 "Patch initialization FAILED!"}},
        Refusal{"InputForExecutionUnlinked",
                [](PatchTest& t) -> CBlockInstance* {
                    auto& test = static_cast<PatchRefusalTest&>(t);
                    CBlockInstance* pSource = test.Add({"source", true, {}});
                    CBlockInstance* pReader =
                        test.Add({"reader", false, {0, ZTRIF_REQUIRED_EXECUTION}});
                    test.Link(pSource, pReader, 0);
                    return pReader;
                },
                {"(Error)   An input needed for the execution is not connected.",
                 "Patch initialization FAILED!"}},
        Refusal{"LinkToAnInputTheBlockNoLongerHas",
                [](PatchTest& t) -> CBlockInstance* {
                    auto& test = static_cast<PatchRefusalTest&>(t);
                    CBlockInstance* pSource = test.Add({"source", true, {}});
                    CBlockInstance* pReader = test.Add({"reader", false, {0, 0}});
                    test.Link(pSource, pReader, 0);
                    test.Link(pSource, pReader, 1);
                    test.Block(pReader).KeepInputs(1);
                    pReader->RefreshBlockInfo();
                    return pReader;
                },
                {"(Error)   A link ends at a pin the block no longer has.",
                 "Patch initialization FAILED!"}},
        Refusal{"OnlyPassiveBlocks",
                [](PatchTest& t) -> CBlockInstance* {
                    auto& test = static_cast<PatchRefusalTest&>(t);
                    CBlockInstance* pFirst = test.Add({"first", false, {}});
                    test.Link(pFirst, test.Add({"second", false, {kRequired}}), 0);
                    return nullptr;
                },
                With({"(Warning) No active blocks in the patch. Nothing to schedule!",
                      "Patch initialization FAILED!"},
                     kReleased)},
        Refusal{"FeedbackThroughInputsNeededForInitialisation",
                [](PatchTest& t) -> CBlockInstance* {
                    auto& test = static_cast<PatchRefusalTest&>(t);
                    CBlockInstance* pSource = test.Add({"source", true, {}});
                    CBlockInstance* pFront =
                        test.Add({"front", false, {kRequired, ZTRIF_REQUIRED_INITIALIZATION}});
                    CBlockInstance* pBack = test.Add({"back", false, {kRequired}});
                    test.Link(pSource, pFront, 0);
                    test.Link(pFront, pBack, 0);
                    test.Link(pBack, pFront, 1);
                    return nullptr;
                },
                With({"(Error)   Found an illegal feedback.", "Patch initialization FAILED!"},
                     kReleased)},
        // A loop through main inputs only: no active block reaches it.
        Refusal{"LoopOnMainInputs",
                [](PatchTest& t) -> CBlockInstance* {
                    auto& test = static_cast<PatchRefusalTest&>(t);
                    test.Add({"source", true, {}, false});
                    CBlockInstance* pFront = test.Add({"front", false, {0}});
                    CBlockInstance* pBack = test.Add({"back", false, {0}});
                    test.Link(pFront, pBack, 0);
                    test.Link(pBack, pFront, 0);
                    return pFront;
                },
                With({"(Error)   No active block drives this block through its main input.",
                      "Patch initialization FAILED!"},
                     kReleased)}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

class PatchFailureTest : public PatchTest {};

TEST_F(PatchFailureTest, InitFailingInTheThirdBlockReleasesWhatWasBuilt) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pFirst = Add({"first", false, {kRequired}});
    CBlockInstance* pSecond = Add({"second", false, {kRequired}});
    CBlockInstance* pThird = Add({"third", false, {kRequired}, false});
    Link(pSource, pFirst, 0);
    Link(pFirst, pSecond, 0);
    Link(pSecond, pThird, 0);
    Block(pSecond).initResult = E_FAIL;

    EXPECT_FALSE(patch->Initialize(FALSE));
    EXPECT_EQ(patch->GetInitializationOrder(),
              (std::vector<CBlockInstance*>{pSource, pFirst, pSecond, pThird}));
    // The three blocks whose Init was called get their Done, the failing one too; the last none.
    EXPECT_THAT(TakeJournal(), ElementsAre("source:Init", "first:Init", "second:Init",
                                           "source:Done", "first:Done", "second:Done"));
    EXPECT_TRUE(InOrder(sink.Text(), {"(Error)   Block->Init() FAILED!", "Releasing patch...",
                                      "Patch released.", "Patch initialization FAILED!"}));
    EXPECT_THAT(sink.Selections(), ElementsAre(CookieOf(pSecond)));
    for (const CBlockInstance* pBlock : patch->GetBlocks()) {
        EXPECT_EQ(pBlock->GetScheduler(), nullptr);
        EXPECT_FALSE(pBlock->IsConnectedToScheduler());
        EXPECT_FALSE(pBlock->IsInitCalled());
    }

    // Nothing was left half-made: the same patch locks and runs once the block agrees.
    Block(pSecond).initResult = S_OK;
    ASSERT_TRUE(patch->Initialize(FALSE));
    ASSERT_TRUE(patch->Start());
    EXPECT_TRUE(WaitUntil([&] { return Block(pThird).CountExecutions() >= 3; }));
    patch->Stop();
    patch->Release();
}

// The second scheduler has nothing to initialise before the first one's block: it is still
// waiting to enter its initialisation when that fails, and is released as cleanly as the first.
TEST_F(PatchFailureTest, InitFailingBeforeAnotherSchedulersTurnReleasesBoth) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pLate = Add({"late", true, {ZTRIF_REQUIRED_INITIALIZATION}});
    Link(pSource, pLate, 0);
    Block(pSource).initResult = E_FAIL;

    EXPECT_FALSE(patch->Initialize(FALSE));
    EXPECT_THAT(TakeJournal(), ElementsAre("source:Init", "source:Done"));
    EXPECT_TRUE(InOrder(sink.Text(), {"(Error)   Block->Init() FAILED!", "Releasing patch...",
                                      "Patch released.", "Patch initialization FAILED!"}));
    EXPECT_EQ(sink.Text().find("Done() FAILED"), std::string::npos) << sink.Text();
    EXPECT_EQ(pLate->GetScheduler(), nullptr);

    Block(pSource).initResult = S_OK;
    ASSERT_TRUE(patch->Initialize(FALSE));
    const std::vector<std::string> journal = TakeJournal();
    ASSERT_GE(journal.size(), 2U);
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 2),
                ElementsAre("source:Init", "late:Init"));
    patch->Release();
}

TEST_F(PatchFailureTest, CheckFailureAlsoReleasesEveryBlock) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pSink = Add({"sink", false, {kRequired}, false});
    Link(pSource, pSink, 0);
    Block(pSource).checkResult = E_FAIL;

    EXPECT_FALSE(patch->Initialize(FALSE));
    EXPECT_THAT(TakeJournal(), ElementsAre("source:Init", "sink:Init", "source:Check",
                                           "source:Done", "sink:Done"));
    EXPECT_TRUE(InOrder(sink.Text(), {"(Error)   Block->Check() FAILED!", "Patch released.",
                                      "Patch initialization FAILED!"}));
    EXPECT_EQ(pSink->GetScheduler(), nullptr);
}

TEST_F(PatchFailureTest, ASchedulerWhoseBlocksCannotConnectInitialisesNone) {
    // The other scheduler connects its blocks; the lock is still given up as a whole.
    Add({"healthy", true, {}, false});
    CBlockInstance* pSource = Add({"source", true, {}});
    BlockSpec refuser{"refuser", false, {kRequired}, false};
    refuser.refuseScheduler = true;
    Link(pSource, Add(refuser), 0);

    EXPECT_FALSE(patch->Initialize(FALSE));
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_TRUE(
        InOrder(sink.Text(), {"(Warning) BlockInstance::ConnectToScheduler() failed.",
                              "(Error)   CScheduler::Create() FAILED.", "Releasing patch...",
                              "Patch released.", "Patch initialization FAILED!"}));
    const std::vector<DWORD_PTR> selected = sink.Selections();
    EXPECT_NE(std::find(selected.begin(), selected.end(), CookieOf(pSource)), selected.end());
    for (const CBlockInstance* pBlock : patch->GetBlocks()) {
        EXPECT_EQ(pBlock->GetScheduler(), nullptr);
        EXPECT_FALSE(pBlock->IsConnectedToScheduler());
    }
}

TEST_F(PatchFailureTest, StartSucceedsWhenOneSchedulerStartsAndFailsWhenNone) {
    CBlockInstance* pGood = Add({"good", true, {}, false});
    CBlockInstance* pBad = Add({"bad", true, {}, false});
    Block(pBad).startResult = E_FAIL;
    ASSERT_TRUE(patch->Initialize(FALSE));
    sink.Clear();
    EXPECT_TRUE(patch->Start());
    EXPECT_TRUE(InOrder(sink.Text(), {"Starting patch...", "Patch started."}));
    EXPECT_TRUE(WaitUntil([&] { return Block(pGood).CountExecutions() > 0; }));
    patch->Stop();

    Block(pGood).startResult = E_FAIL;
    sink.Clear();
    EXPECT_FALSE(patch->Start());
    EXPECT_TRUE(InOrder(sink.Text(), {"Starting patch...", "(Error)   Patch start FAILED!"}));
    patch->Stop();
    patch->Release();
    EXPECT_EQ(Block(pBad).CountExecutions(), 0u);
    // A block whose Start failed gets no Stop.
    EXPECT_THAT(CallsOf(TakeJournal(), "bad"),
                ElementsAre("Init", "Check", "Start", "Start", "Done"));
}

TEST_F(PatchFailureTest, StartWithEveryActiveBlockDeactivatedStartsNothing) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pSink = Add({"sink", false, {kRequired}, false});
    Link(pSource, pSink, 0);
    // The activation command, before the lock.
    ASSERT_EQ(pSource->SetParam(pSource->GetNumParams() + 1, CParamValue()), S_OK);
    ASSERT_FALSE(pSource->IsActivated());

    ASSERT_TRUE(patch->Initialize(FALSE));
    EXPECT_FALSE(patch->CanStart());
    sink.Clear();
    EXPECT_FALSE(patch->Start());
    EXPECT_TRUE(InOrder(
        sink.Text(),
        {"Starting patch...",
         "(Warning) Can't start patch: all the active blocks has the AutoStart feature off.",
         "(Warning) Enable it or start the block manually."}));
    patch->Stop();
    patch->Release();
    EXPECT_THAT(CallsOf(TakeJournal(), "source"), ElementsAre("Init", "Check", "Done"));
}

}  // namespace
}  // namespace patchtest
