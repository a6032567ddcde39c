// Values held back by a queue, and handed between schedulers by the decoupler (with and without
// loss), in running patches. (The coupler is left out of the registry, so no catalog offers it.)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "generic_clsids.h"
#include "generic_patch_fixture.h"
#include "patch_expect.h"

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

}  // namespace
}  // namespace genpatch
