// Links into parameters: the published value converted to the parameter's kind, set at once on
// the producer's scheduler or queued to the consumer's, and what a failed conversion stops.
#include <gtest/gtest.h>

#include "channel_test_block.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"

namespace chtest {
namespace {

struct ParamLinks {
    TestPatch patch;
    TestBlock& producer = patch.Add("producer", SchedulerA());
    TestBlock& consumer = patch.Add("consumer", SchedulerA());
    int nDouble = consumer.AddParam(ZTRP_DOUBLE_PARAM);
    int nInteger = consumer.AddParam(ZTRP_INTEGER_PARAM);
    int nCommand = consumer.AddParam(ZTRP_COMMAND_PARAM);
    int nSystemCommand = consumer.AddSystemParam(ZTRP_COMMAND_PARAM);

    ParamLinks() { producer.AddOutput(CLSID_DTScalar, IID_IDTScalar); }
    void LinkAll() {
        for (int ID : {nDouble, nInteger, nCommand, nSystemCommand})
            patch.Link(producer, 0, consumer, ID, CHANNEL_PARAM_LINK);
        EXPECT_TRUE(producer.Out(0).Init(RealScalarInit()));
    }
};

TEST(ChannelParamLink, SameSchedulerSetsAtOnceOnTheProducersThread) {
    ParamLinks links;
    links.LinkAll();
    ASSERT_EQ(PublishScalar(links.producer.Out(0), 2.75), S_OK);

    const std::vector<ParamCall> set = links.consumer.SetCalls();
    ASSERT_EQ(set.size(), 4u);
    EXPECT_EQ(set[0].nParamID, links.nDouble);
    EXPECT_EQ(set[0].value.GetType(), ZTRP_DOUBLE_CAST);
    EXPECT_EQ(set[0].value.GetDouble(), 2.75);
    EXPECT_EQ(set[1].nParamID, links.nInteger);
    EXPECT_EQ(set[1].value.GetType(), ZTRP_INTEGER_CAST);
    EXPECT_EQ(set[1].value.GetInt(), 2);
    // A command is pressed at every publication and carries no value.
    EXPECT_EQ(set[2].nParamID, links.nCommand);
    EXPECT_EQ(set[2].value.GetType(), ZTRP_NO_CAST);
    EXPECT_EQ(set[3].nParamID, links.nSystemCommand);
    EXPECT_EQ(set[3].value.GetType(), ZTRP_NO_CAST);
    for (const ParamCall& call : set)
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    EXPECT_EQ(
        links.consumer.PostedParams(),
        (std::vector<int>{links.nDouble, links.nInteger, links.nCommand, links.nSystemCommand}));
    EXPECT_TRUE(links.consumer.QueuedCalls().empty());

    // Only declared parameters are sampled.
    const std::vector<ParamCall> samples = links.consumer.SampleCalls();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].nParamID, links.nDouble);
    EXPECT_EQ(samples[0].value.GetDouble(), 2.75);
}

TEST(ChannelParamLink, OtherSchedulerQueuesEveryValue) {
    ParamLinks links;
    links.consumer.SetSchedulerTo(SchedulerB());
    links.LinkAll();
    ASSERT_EQ(PublishScalar(links.producer.Out(0), 1.5), S_OK);
    ASSERT_EQ(PublishScalar(links.producer.Out(0), 4.5), S_OK);

    EXPECT_TRUE(links.consumer.SetCalls().empty());
    EXPECT_TRUE(links.consumer.PostedParams().empty());
    const std::vector<ParamCall> queued = links.consumer.QueuedCalls();
    ASSERT_EQ(queued.size(), 8u);
    EXPECT_EQ(queued[0].nParamID, links.nDouble);
    EXPECT_EQ(queued[0].value.GetDouble(), 1.5);
    EXPECT_EQ(queued[4].nParamID, links.nDouble);
    EXPECT_EQ(queued[4].value.GetDouble(), 4.5);
    EXPECT_EQ(links.consumer.SampleCalls().size(), 6u);
}

TEST(ChannelParamLink, ConsumerWithoutSchedulerIsNotServed) {
    ParamLinks links;
    links.consumer.SetSchedulerTo(nullptr);
    links.LinkAll();
    ASSERT_EQ(PublishScalar(links.producer.Out(0), 1.5), S_OK);
    EXPECT_TRUE(links.consumer.SetCalls().empty());
    EXPECT_TRUE(links.consumer.QueuedCalls().empty());
    EXPECT_TRUE(links.consumer.SampleCalls().empty());
}

TEST(ChannelParamLink, StringReachesAStringParameter) {
    TestPatch patch;
    TestBlock& producer = patch.Add("producer", SchedulerA());
    TestBlock& consumer = patch.Add("consumer", SchedulerA());
    producer.AddOutput(CLSID_DTString, IID_IDTString);
    const int nText = consumer.AddParam(ZTRP_STRING_PARAM);
    patch.Link(producer, 0, consumer, nText, CHANNEL_PARAM_LINK);
    ASSERT_TRUE(producer.Out(0).Init(nullptr));
    ASSERT_EQ(PublishString(producer.Out(0), "hello"), S_OK);
    const std::vector<ParamCall> set = consumer.SetCalls();
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].value.GetType(), ZTRP_STRING_CAST);
    EXPECT_EQ(set[0].value.GetString(), "hello");
}

TEST(ChannelParamLink, FailedConversionFailsTheUnlockAndStopsTheRefresh) {
    TestPatch patch;
    TestBlock& producer = patch.Add("producer", SchedulerA());
    TestBlock& consumer = patch.Add("consumer", SchedulerB());
    producer.AddOutput(CLSID_DTImage, IID_IDTImage);
    const int nInteger = consumer.AddParam(ZTRP_INTEGER_PARAM);
    consumer.AddInput(CLSID_DTImage, IID_IDTImage);
    patch.Link(producer, 0, consumer, nInteger, CHANNEL_PARAM_LINK);
    patch.Link(producer, 0, consumer, 0);
    ASSERT_TRUE(producer.Out(0).Init(SmallImageInit()));

    producer.Out(0).LockOutput();
    EXPECT_EQ(producer.Out(0).UnlockOutput(1000), E_FAIL);
    EXPECT_TRUE(consumer.QueuedCalls().empty());
    EXPECT_FALSE(consumer.In(0)->HasNewData());
    // The lock was given back.
    std::thread other([&] {
        producer.Out(0).Lock();
        producer.Out(0).Unlock();
    });
    other.join();
}

}  // namespace
}  // namespace chtest
