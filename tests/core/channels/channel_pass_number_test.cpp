// A publication carries the pass of its producer's scheduler: consumers have new data while that
// pass is the scheduler's current one, so the end of a pass clears every consumer's new data at
// once, whichever way each was served.
#include <gtest/gtest.h>

#include <atomic>

#include "channel_test_block.h"
#include "zontara/datatypes/math.h"

namespace chtest {
namespace {

// A producer with one output feeding input 0 of two consumers on the same scheduler, its
// publications tied to a pass number the test moves on as a scheduler's passes would.
struct Fanout {
    // Outlives the channels bound to it.
    std::atomic<ULONGLONG> pass{0};
    TestPatch patch;
    TestBlock& producer = patch.Add("producer", SchedulerA());
    TestBlock& left = patch.Add("left", SchedulerA());
    TestBlock& right = patch.Add("right", SchedulerA());

    Fanout() {
        producer.AddOutput(CLSID_DTScalar, IID_IDTScalar);
        left.AddInput(CLSID_DTScalar, IID_IDTScalar);
        right.AddInput(CLSID_DTScalar, IID_IDTScalar);
        patch.Link(producer, 0, left, 0);
        patch.Link(producer, 0, right, 0);
        EXPECT_TRUE(producer.Out(0).Init(RealScalarInit()));
        producer.Out(0).BindPassWord(&pass);
    }
    CChannel& Out() { return producer.Out(0); }
    void EndPass() { pass.store(pass.load() + 1); }
    bool Left() const { return left.In(0)->HasNewData() != FALSE; }
    bool Right() const { return right.In(0)->HasNewData() != FALSE; }
};

TEST(ChannelPassNumber, TheEndOfThePassClearsEveryConsumer) {
    Fanout links;
    EXPECT_FALSE(links.Left());
    for (int nPass = 0; nPass < 3; ++nPass) {
        SCOPED_TRACE(nPass);
        ASSERT_EQ(PublishScalar(links.Out(), nPass), S_OK);
        EXPECT_TRUE(links.Left());
        EXPECT_TRUE(links.Right());
        links.EndPass();
        EXPECT_FALSE(links.Left());
        EXPECT_FALSE(links.Right());
    }
    // A pass that publishes nothing leaves nothing new.
    links.EndPass();
    EXPECT_FALSE(links.Left());
}

TEST(ChannelPassNumber, ClearingOneConsumerLeavesTheOthersTheirData) {
    Fanout links;
    ASSERT_EQ(PublishScalar(links.Out(), 1.0), S_OK);
    links.left.In(0)->SetNewData(FALSE);
    EXPECT_FALSE(links.Left());
    EXPECT_TRUE(links.Right());
    // Still cleared by the end of the pass, and served again by the next publication.
    links.EndPass();
    EXPECT_FALSE(links.Right());
    ASSERT_EQ(PublishScalar(links.Out(), 2.0), S_OK);
    EXPECT_TRUE(links.Left());
    EXPECT_TRUE(links.Right());
    // Raised for one consumer alone: it has new data until the pass ends, the other has none.
    links.EndPass();
    links.right.In(0)->SetNewData(TRUE);
    EXPECT_FALSE(links.Left());
    EXPECT_TRUE(links.Right());
    links.EndPass();
    EXPECT_FALSE(links.Right());
}

TEST(ChannelPassNumber, ConsumersServedOneByOneAreClearedByThePassToo) {
    // A parameter link makes every publication serve its consumers one by one.
    Fanout links;
    const int nParam = links.right.AddParam(ZTRP_DOUBLE_PARAM);
    links.patch.Link(links.producer, 0, links.right, nParam, CHANNEL_PARAM_LINK);
    ASSERT_EQ(PublishScalar(links.Out(), 4.0), S_OK);
    EXPECT_TRUE(links.Left());
    EXPECT_TRUE(links.Right());
    links.EndPass();
    EXPECT_FALSE(links.Left());
    EXPECT_FALSE(links.Right());
}

TEST(ChannelPassNumber, ANewSchedulerKeepsWhatIsNewAndNothingElse) {
    Fanout links;
    std::atomic<ULONGLONG> other{7};
    // Published in pass 7 of the first word, then stale: a new word that happens to stand at 7
    // must not revive it.
    links.pass.store(7);
    ASSERT_EQ(PublishScalar(links.Out(), 1.0), S_OK);
    links.EndPass();
    links.Out().BindPassWord(&other);
    EXPECT_FALSE(links.Left());
    EXPECT_FALSE(links.Right());
    // New when the word changes: new in the new word's current pass, until that pass ends.
    ASSERT_EQ(PublishScalar(links.Out(), 2.0), S_OK);
    links.left.In(0)->SetNewData(FALSE);
    links.Out().BindPassWord(nullptr);
    EXPECT_FALSE(links.Left());
    EXPECT_TRUE(links.Right());
    links.Out().BindPassWord(&links.pass);
    EXPECT_TRUE(links.Right());
    links.EndPass();
    EXPECT_FALSE(links.Right());
}

TEST(ChannelPassNumber, TheReleaseForgetsEveryPublication) {
    Fanout links;
    ASSERT_EQ(PublishScalar(links.Out(), 1.0), S_OK);
    links.right.In(0)->SetNewData(TRUE);
    links.Out().Release();
    EXPECT_FALSE(links.Left());
    EXPECT_FALSE(links.Right());
}

}  // namespace
}  // namespace chtest
