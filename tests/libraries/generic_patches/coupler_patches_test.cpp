// Values held back by a queue, handed between schedulers by the decoupler (with and without
// loss), and joined on a scheduler of its own by the coupler, in running patches. The coupler is
// left out of the library's own registration, so the catalog offers it only once a component tool
// has registered it by its index.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "component_by_index.h"
#include "generic_clsids.h"
#include "generic_patch_fixture.h"
#include "patch_expect.h"
#include "zontara/core/library_tree.h"

namespace genpatch {
namespace {

constexpr int kQueueLength = 0;
constexpr int kDecouplerCanLoseData = 0;

class QueuePatchTest : public GenericPatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(QueuePatchTest, DelaysEveryValueByItsLength) {
    const int nLength = GetParam();
    CBlockInstance* pSource = AddSource("source");
    CBlockInstance* pQueue =
        AddGeneric(CLSID_GenericQueue, "queue", {{kQueueLength, CParamValue(nLength)}});
    CBlockInstance* pSink = AddSink("sink");
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource, 0, pQueue, 0);
    LinkPins(pQueue, 0, pSink, 0);

    ASSERT_TRUE(Run());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 20; }));
    Halt();

    // The queue and the sink run in the source's passes: the value of pass k arrives in pass
    // k + length, and the first `length` passes deliver nothing.
    const std::vector<double> received = Received(pSink);
    ASSERT_EQ(received.front(), 1.0);
    EXPECT_TRUE(Consecutive(received, 1.0));
    EXPECT_EQ(Block(pSource).CountExecutions(), received.size() + static_cast<size_t>(nLength));
}

INSTANTIATE_TEST_SUITE_P(Lengths, QueuePatchTest, ::testing::Values(0, 1, 5));

using DecouplerPatchTest = GenericPatchTest;

TEST_F(DecouplerPatchTest, LosslessHandsEveryValueToItsOwnSchedulerInOrder) {
    CBlockInstance* pSource = AddSource("source");
    CBlockInstance* pDecoupler =
        AddGeneric(CLSID_GenericDecoupler, "decoupler", {{kDecouplerCanLoseData, CParamValue(0)}});
    CBlockInstance* pSink = AddSink("sink");
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource, 0, pDecoupler, 0);
    LinkPins(pDecoupler, 0, pSink, 0);

    ASSERT_TRUE(Run());
    EXPECT_NE(pDecoupler->GetScheduler(), pSource->GetScheduler());
    EXPECT_EQ(pSink->GetScheduler(), pDecoupler->GetScheduler());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 50; }));
    Halt();

    const std::vector<double> received = Received(pSink);
    ASSERT_EQ(received.front(), 1.0);
    EXPECT_TRUE(Consecutive(received, 1.0));
    EXPECT_LE(received.size(), Block(pSource).CountExecutions());
}

TEST_F(DecouplerPatchTest, LossyKeepsOrderAndNeverRepeats) {
    CBlockInstance* pSource = AddSource("source");
    CBlockInstance* pDecoupler =
        AddGeneric(CLSID_GenericDecoupler, "decoupler", {{kDecouplerCanLoseData, CParamValue(1)}});
    CBlockInstance* pSink = AddSink("sink");
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource, 0, pDecoupler, 0);
    LinkPins(pDecoupler, 0, pSink, 0);

    ASSERT_TRUE(Run());
    EXPECT_NE(pDecoupler->GetScheduler(), pSource->GetScheduler());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 50; }));
    Halt();

    const std::vector<double> received = Received(pSink);
    EXPECT_TRUE(Increasing(received));
    EXPECT_LE(received.back(), static_cast<double>(Block(pSource).CountExecutions()));
}

class CouplerPatchTest : public GenericPatchTest {
protected:
    void SetUp() override {
        CLibraryTree* pCatalog = manager.GetLibraryTree();
        ASSERT_NE(pCatalog, nullptr);
        ASSERT_EQ(pCatalog->FindBlockType(CLSID_GenericCoupler), nullptr)
            << "the library's own registration must leave the coupler out";
        ASSERT_TRUE(SetComponentRegistered(ZTR_GENERIC_LIBRARY_PATH, CLSID_GenericCoupler, true));
        m_bRegistered = true;
        ASSERT_TRUE(pCatalog->Reload());
    }
    void TearDown() override {
        if (m_bRegistered) {
            EXPECT_TRUE(
                SetComponentRegistered(ZTR_GENERIC_LIBRARY_PATH, CLSID_GenericCoupler, false));
        }
    }

private:
    bool m_bRegistered = false;
};

TEST_F(CouplerPatchTest, JoinsTwoSchedulersOnItsOwnKeepingEachInputInOrder) {
    CBlockInstance* pSource0 = AddSource("source 0");
    CBlockInstance* pSource1 = AddSource("source 1");
    CBlockInstance* pCoupler = AddGeneric(CLSID_GenericCoupler, "coupler");
    CBlockInstance* pSink0 = AddSink("sink 0");
    CBlockInstance* pSink1 = AddSink("sink 1");
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource0, 0, pCoupler, 0);
    LinkPins(pSource1, 0, pCoupler, 1);
    LinkPins(pCoupler, 0, pSink0, 0);
    LinkPins(pCoupler, 1, pSink1, 0);

    ASSERT_TRUE(Run());
    EXPECT_NE(pCoupler->GetScheduler(), pSource0->GetScheduler());
    EXPECT_NE(pCoupler->GetScheduler(), pSource1->GetScheduler());
    EXPECT_EQ(pSink0->GetScheduler(), pCoupler->GetScheduler());
    EXPECT_EQ(pSink1->GetScheduler(), pCoupler->GetScheduler());
    ASSERT_TRUE(WaitUntil([&] {
        return Block(pSink0).CountExecutions() >= 30 && Block(pSink1).CountExecutions() >= 30;
    }));
    Halt();

    // Each output carries its own input's values: the newest one at each pass, so a value may be
    // skipped (the wake event folds arrivals between passes) but none ever comes back, and none is
    // one its producer has not made yet. (A pass that input 1 wakes before input 0 has received
    // anything hands on input 0's initial value.)
    const std::vector<double> received0 = Received(pSink0);
    const std::vector<double> received1 = Received(pSink1);
    EXPECT_TRUE(std::is_sorted(received0.begin(), received0.end()));
    EXPECT_TRUE(std::is_sorted(received1.begin(), received1.end()));
    EXPECT_GE(received1.front(), 1.0);
    EXPECT_LE(received0.back(), static_cast<double>(Block(pSource0).CountExecutions()));
    EXPECT_LE(received1.back(), static_cast<double>(Block(pSource1).CountExecutions()));
    // Output 0 goes out at every pass, whichever input woke it; output 1 only after input 1
    // received a value.
    EXPECT_GE(received0.size(), received1.size());
}

}  // namespace
}  // namespace genpatch
