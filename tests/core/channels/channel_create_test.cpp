// Making a channel's objects: links that cannot be served are refused with the user's report, the
// input table follows the links, and a released channel can be made again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel_test_block.h"
#include "platform/guid.h"
#include "zontara/contract_ids.h"
#include "zontara/core/datatype_object.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/system_params.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"

namespace chtest {
namespace {

using Messages = std::vector<std::pair<std::string, int>>;

// A source of the given class feeding a typeless block whose output follows its input 0.
struct AnyChain {
    TestPatch patch;
    TestBlock& source = patch.Add("source", SchedulerA());
    TestBlock& any = patch.Add("queue", SchedulerA());
    TestBlock& consumer = patch.Add("consumer", SchedulerA());

    AnyChain(REFCLSID sourceClass, REFIID sourceIID) {
        source.AddOutput(sourceClass, sourceIID);
        any.AddInput(CLSID_NULL, IID_IZontaraDatatype);
        any.AddOutput(CLSID_NULL, IID_IZontaraDatatype, -1, 0);
        patch.Link(source, 0, any, 0);
    }
};

TEST(ChannelCreate, TypelessOutputTakesItsClassFromTheFeedingChannel) {
    AnyChain chain(CLSID_DTScalar, IID_IDTScalar);
    chain.consumer.AddInput(CLSID_DTScalar, IID_IDTScalar);
    const int nDouble = chain.consumer.AddParam(ZTRP_DOUBLE_PARAM);
    chain.patch.Link(chain.any, 0, chain.consumer, 0);
    chain.patch.Link(chain.any, 0, chain.consumer, nDouble, CHANNEL_PARAM_LINK);
    EXPECT_TRUE(IsEqualCLSID(chain.any.Out(0).GetDatatypeCLSID(), CLSID_DTScalar));
    ASSERT_TRUE(chain.source.Out(0).Init(RealScalarInit()));
    ASSERT_TRUE(chain.any.Out(0).Init(RealScalarInit()));
    EXPECT_TRUE(chain.any.Messages().empty());
    ASSERT_EQ(PublishScalar(chain.any.Out(0), 3.5), S_OK);
    EXPECT_EQ(ReadScalar(chain.consumer.In(0)), 3.5);
}

TEST(ChannelCreate, TypelessChainsOfAnyLengthTakeTheClassOfTheirHead) {
    // Longer than any bound a walk along the chain might have had (the 1,024th block of such a
    // chain once found no class and failed to start).
    TestPatch patch;
    TestBlock& source = patch.Add("source", SchedulerA());
    source.AddOutput(CLSID_DTScalar, IID_IDTScalar);
    TestBlock* pLast = &source;
    for (int i = 0; i < 1100; ++i) {
        TestBlock& any = patch.Add("copier " + std::to_string(i), SchedulerA());
        any.AddInput(CLSID_NULL, IID_IZontaraDatatype);
        any.AddOutput(CLSID_NULL, IID_IZontaraDatatype, -1, 0);
        patch.Link(*pLast, 0, any, 0);
        pLast = &any;
    }
    TestBlock& consumer = patch.Add("consumer", SchedulerA());
    consumer.AddInput(CLSID_DTScalar, IID_IDTScalar);
    patch.Link(*pLast, 0, consumer, 0);
    EXPECT_TRUE(IsEqualCLSID(pLast->Out(0).GetDatatypeCLSID(), CLSID_DTScalar));
    ASSERT_TRUE(pLast->Out(0).Init(RealScalarInit()));
    EXPECT_TRUE(pLast->Messages().empty());
    ASSERT_EQ(PublishScalar(pLast->Out(0), 2.5), S_OK);
    EXPECT_EQ(ReadScalar(consumer.In(0)), 2.5);

    // A chain that closes on itself, entered anywhere, has no class, however long its loop.
    for (const int nLoop : {1, 2, 3, 1100}) {
        SCOPED_TRACE(nLoop);
        TestPatch ring;
        std::vector<TestBlock*> blocks;
        for (int i = 0; i < nLoop; ++i) {
            TestBlock& any = ring.Add("ring " + std::to_string(i), SchedulerA());
            any.AddInput(CLSID_NULL, IID_IZontaraDatatype);
            any.AddOutput(CLSID_NULL, IID_IZontaraDatatype, -1, 0);
            blocks.push_back(&any);
        }
        for (int i = 0; i < nLoop; ++i)
            ring.Link(*blocks[static_cast<size_t>(i)], 0,
                      *blocks[static_cast<size_t>((i + 1) % nLoop)], 0);
        EXPECT_TRUE(IsEqualCLSID(blocks[0]->Out(0).GetDatatypeCLSID(), CLSID_NULL));
        EXPECT_TRUE(IsEqualCLSID(blocks.back()->Out(0).GetDatatypeCLSID(), CLSID_NULL));
    }
}

TEST(ChannelCreate, TypelessOutputRefusesLinksItCannotServe) {
    {
        SCOPED_TRACE("scalar into a matrix input");
        AnyChain chain(CLSID_DTScalar, IID_IDTScalar);
        chain.consumer.AddInput(CLSID_DTMatrix, IID_IDTMatrix);
        chain.patch.Link(chain.any, 0, chain.consumer, 0);
        EXPECT_FALSE(chain.any.Out(0).Init(nullptr));
        EXPECT_EQ(chain.any.Messages(),
                  (Messages{{"Datatypes cannot be linked\n", MESSAGE_LEVEL_ERROR}}));
    }
    {
        SCOPED_TRACE("image into an integer parameter");
        AnyChain chain(CLSID_DTImage, IID_IDTImage);
        const int nInteger = chain.consumer.AddParam(ZTRP_INTEGER_PARAM);
        chain.patch.Link(chain.any, 0, chain.consumer, nInteger, CHANNEL_PARAM_LINK);
        EXPECT_FALSE(chain.any.Out(0).Init(nullptr));
        EXPECT_EQ(chain.any.Messages(),
                  (Messages{{"Datatypes cannot be linked\n", MESSAGE_LEVEL_ERROR}}));
    }
}

TEST(ChannelCreate, ReportsADatatypeThatCannotServe) {
    const CLSID unknown = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    {
        TestPatch patch;
        TestBlock& producer = patch.Add("producer", SchedulerA());
        producer.AddOutput(unknown, IID_IZontaraDatatype);
        EXPECT_FALSE(producer.Out(0).Create());
        EXPECT_EQ(producer.Messages(), (Messages{{"Datatype CLSID\\{12345678-0001-0002-0102-"
                                                  "030405060708} not correctly installed.\n",
                                                  MESSAGE_LEVEL_ERROR}}));
    }
    {
        TestPatch patch;
        TestBlock& producer = patch.Add("producer", SchedulerA());
        producer.AddOutput(CLSID_DTScalar, IID_IDTImage);
        EXPECT_FALSE(producer.Out(0).Create());
        EXPECT_EQ(producer.Messages(),
                  (Messages{{"Datatype \"Math.Scalar\": interface IID\\" +
                                 ztr::GuidToString(IID_IDTImage) + " not implemented.\n",
                             MESSAGE_LEVEL_ERROR}}));
    }
    {
        SCOPED_TRACE("an input asking for an interface the datatype lacks");
        TestPatch patch;
        TestBlock& producer = patch.Add("producer", SchedulerA());
        TestBlock& consumer = patch.Add("consumer", SchedulerA());
        producer.AddOutput(CLSID_DTScalar, IID_IDTScalar);
        consumer.AddInput(CLSID_NULL, IID_IDTImage);
        patch.Link(producer, 0, consumer, 0);
        EXPECT_FALSE(producer.Out(0).Create());
        ASSERT_EQ(producer.Messages().size(), 1u);
        EXPECT_NE(producer.Messages()[0].first.find("not implemented"), std::string::npos);
    }
}

TEST(ChannelCreate, TypelessOutputsFeedingEachOtherHaveNoClass) {
    TestPatch patch;
    TestBlock& a = patch.Add("a", SchedulerA());
    TestBlock& b = patch.Add("b", SchedulerA());
    for (TestBlock* pBlock : {&a, &b}) {
        pBlock->AddInput(CLSID_NULL, IID_IZontaraDatatype);
        pBlock->AddOutput(CLSID_NULL, IID_IZontaraDatatype, -1, 0);
    }
    patch.Link(a, 0, b, 0);
    patch.Link(b, 0, a, 0);
    EXPECT_TRUE(IsEqualCLSID(a.Out(0).GetDatatypeCLSID(), CLSID_NULL));
    EXPECT_FALSE(a.Out(0).Create());
}

TEST(ChannelCreate, InputTableFollowsTheLinks) {
    TestPatch patch;
    TestBlock& first = patch.Add("first", SchedulerA());
    TestBlock& second = patch.Add("second", SchedulerA());
    TestBlock& consumer = patch.Add("consumer", SchedulerA());
    first.AddOutput(CLSID_DTScalar, IID_IDTScalar);
    second.AddOutput(CLSID_DTScalar, IID_IDTScalar);
    consumer.AddInput(CLSID_DTScalar, IID_IDTScalar);

    CChannelConsumer* pLink = patch.Link(first, 0, consumer, 0);
    ASSERT_NE(pLink, nullptr);
    EXPECT_FALSE(pLink->IsParamLink());
    EXPECT_EQ(consumer.In(0), pLink);
    EXPECT_EQ(patch.Link(second, 0, consumer, 0), nullptr) << "an input has one link";
    EXPECT_TRUE(second.Out(0).GetConsumers().empty());

    first.Out(0).RemoveConsumer(pLink);
    EXPECT_EQ(consumer.In(0), nullptr);
    EXPECT_TRUE(first.Out(0).GetConsumers().empty());
    EXPECT_NE(patch.Link(second, 0, consumer, 0), nullptr);
}

TEST(ChannelCreate, ReleaseForgetsWhatTheBlockDeclaredAndCanBeMadeAgain) {
    TestPatch patch;
    TestBlock& producer = patch.Add("producer", SchedulerA());
    TestBlock& consumer = patch.Add("consumer", SchedulerB());
    producer.AddOutput(CLSID_NULL, IID_IZontaraDatatype);
    consumer.AddInput(CLSID_NULL, IID_IZontaraDatatype);
    patch.Link(producer, 0, consumer, 0);

    for (int nLock = 0; nLock < 2; ++nLock) {
        SCOPED_TRACE(nLock);
        CChannel& channel = producer.Out(0);
        channel.SetOutputCLSID(CLSID_DTScalar);
        channel.SetOutputIID(IID_IDTScalar);
        ASSERT_TRUE(channel.Init(RealScalarInit()));
        EXPECT_TRUE(channel.IsCreated());
        EXPECT_TRUE(channel.GetDatatypeObject()->IsInitialized());
        EXPECT_TRUE(channel.HasLock());
        ASSERT_EQ(PublishScalar(channel, 8.0), S_OK);
        EXPECT_EQ(ReadScalar(consumer.In(0)), 8.0);

        EXPECT_TRUE(channel.Release());
        EXPECT_FALSE(channel.IsCreated());
        EXPECT_FALSE(channel.HasLock());
        EXPECT_FALSE(consumer.In(0)->HasLock());
        EXPECT_EQ(consumer.In(0)->GetDatatypeObject(), nullptr);
        EXPECT_EQ(consumer.In(0)->GetInputInterface(), nullptr);
        EXPECT_TRUE(IsEqualCLSID(producer.GetOutputInfo(0)->clsidDataType, CLSID_NULL));
        EXPECT_TRUE(IsEqualIID(producer.GetOutputInfo(0)->iidDataType, IID_NULL));
    }
}

// An in-place input and another input of the same block reading one object: the other one gets
// a copy of its own, initialised like the object and refreshed by its channel.
TEST(ChannelCreate, SeparatesAnInputSharingAnInPlaceInputsObject) {
    TestPatch patch;
    TestBlock& source = patch.Add("source", SchedulerA());
    TestBlock& splitter = patch.Add("splitter", SchedulerA());
    TestBlock& block = patch.Add("block", SchedulerA());
    source.AddOutput(CLSID_DTScalar, IID_IDTScalar);
    splitter.AddInput(CLSID_DTScalar, IID_IDTScalar);
    splitter.AddOutput(CLSID_NULL, IID_IDTScalar, 0);
    splitter.AddOutput(CLSID_NULL, IID_IDTScalar, 0);
    block.AddInput(CLSID_DTScalar, IID_IDTScalar);
    block.AddInput(CLSID_NULL, IID_IDTScalar);
    block.AddOutput(CLSID_NULL, IID_IDTScalar, 0);
    patch.Link(source, 0, splitter, 0);
    patch.Link(splitter, 0, block, 0);
    patch.Link(splitter, 1, block, 1);
    for (TestBlock* pBlock : {&source, &splitter}) {
        for (int i = 0; i < pBlock->GetNumOutputs(); ++i)
            ASSERT_TRUE(pBlock->Out(i).Init(RealScalarInit()));
    }
    ASSERT_EQ(block.In(0)->GetDatatypeObject(), block.In(1)->GetDatatypeObject());

    ASSERT_TRUE(SeparateInPlaceInputs(&block));
    EXPECT_EQ(block.In(0)->GetDatatypeObject(), source.Out(0).GetDatatypeObject());
    EXPECT_NE(block.In(1)->GetDatatypeObject(), block.In(0)->GetDatatypeObject());
    EXPECT_TRUE(block.In(1)->GetDatatypeObject()->IsInitialized());
    ASSERT_EQ(PublishScalar(splitter.Out(1), 6.25), S_OK);
    EXPECT_EQ(ReadScalar(block.In(1)), 6.25);
    // What the block changes in place no longer reaches the other input.
    auto* pInPlace = static_cast<IDTScalar*>(block.In(0)->GetInputInterface());
    pInPlace->SetDoubleValue(-1.0);
    EXPECT_EQ(ReadScalar(block.In(1)), 6.25);
}

// A link into a pin the consumer does not have would reach past its tables when the patch locks.
TEST(ChannelLink, RefusesPinsTheConsumerDoesNotHave) {
    TestPatch patch;
    TestBlock& producer = patch.Add("producer", SchedulerA());
    producer.AddOutput(CLSID_DTScalar, IID_IDTScalar);
    TestBlock& consumer = patch.Add("consumer", SchedulerA());
    consumer.AddInput(CLSID_DTScalar, IID_IDTScalar);
    consumer.AddParam(ZTRP_INTEGER_PARAM);
    const struct {
        int nIndex;
        int nKind;
    } refused[] = {{1, CHANNEL_INPUT_LINK},
                   {-1, CHANNEL_INPUT_LINK},
                   {1 + kNumSystemParams, CHANNEL_PARAM_LINK},
                   {-1, CHANNEL_PARAM_LINK}};
    for (const auto& link : refused) {
        EXPECT_EQ(patch.Link(producer, 0, consumer, link.nIndex, link.nKind), nullptr)
            << "index " << link.nIndex << ", kind " << link.nKind;
    }
    EXPECT_NE(patch.Link(producer, 0, consumer, 0, CHANNEL_INPUT_LINK), nullptr);
    EXPECT_NE(patch.Link(producer, 0, consumer, kNumSystemParams, CHANNEL_PARAM_LINK), nullptr);
}

}  // namespace
}  // namespace chtest
