// Which inputs share the output's datatype object and which read a copy of their own, which
// connections are locked, and that every one of them sees a publication.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "channel_test_block.h"
#include "zontara/core/datatype_object.h"
#include "zontara/datatypes/math.h"

namespace chtest {
namespace {

enum class Reads { Shared, OwnCopy, OwnCopyOtherScheduler };

struct Consumer {
    bool bInPlace;
    bool bOtherScheduler;
    Reads expected;
};

struct SharingCase {
    const char* pszName;
    bool bOutputInPlace;  // the producer publishes its own input's object
    std::vector<Consumer> consumers;
};

void PrintTo(const SharingCase& c, std::ostream* os) {
    *os << c.pszName;
}

class ChannelSharing : public ::testing::TestWithParam<SharingCase> {};

TEST_P(ChannelSharing, DecidesWhoSharesAndServesEveryone) {
    const SharingCase& c = GetParam();
    TestPatch patch;
    TestBlock* pSource = nullptr;
    TestBlock& producer = patch.Add("producer", SchedulerA());
    if (c.bOutputInPlace) {
        pSource = &patch.Add("source", SchedulerA());
        pSource->AddOutput(CLSID_DTScalar, IID_IDTScalar);
        producer.AddInput(CLSID_DTScalar, IID_IDTScalar);
        producer.AddOutput(CLSID_NULL, IID_IDTScalar, 0);
        patch.Link(*pSource, 0, producer, 0);
    } else {
        producer.AddOutput(CLSID_DTScalar, IID_IDTScalar);
    }
    std::vector<TestBlock*> consumers;
    for (const Consumer& consumer : c.consumers) {
        TestBlock& block =
            patch.Add("consumer", consumer.bOtherScheduler ? SchedulerB() : SchedulerA());
        block.AddInput(CLSID_DTScalar, IID_IDTScalar);
        if (consumer.bInPlace)
            block.AddOutput(CLSID_NULL, IID_IDTScalar, 0);
        ASSERT_NE(patch.Link(producer, 0, block, 0), nullptr);
        EXPECT_EQ(block.In(0)->IsInPlace(), consumer.bInPlace ? TRUE : FALSE);
        consumers.push_back(&block);
    }

    if (pSource != nullptr) {
        ASSERT_TRUE(pSource->Out(0).Init(RealScalarInit()));
    }
    ASSERT_TRUE(producer.Out(0).Init(RealScalarInit()));
    CChannel& channel = producer.Out(0);
    const CDatatypeObject* pOutputObject = channel.GetDatatypeObject();

    bool bAnyOther = false;
    for (std::size_t i = 0; i < consumers.size(); ++i) {
        SCOPED_TRACE(i);
        const CChannelConsumer* pConnection = consumers[i]->In(0);
        const Consumer& expected = c.consumers[i];
        bAnyOther = bAnyOther || expected.bOtherScheduler;
        EXPECT_EQ(pConnection->GetDatatypeObject() == pOutputObject,
                  expected.expected == Reads::Shared);
        EXPECT_EQ(pConnection->HasOwnCopy(), expected.expected == Reads::OwnCopy ? TRUE : FALSE);
        EXPECT_EQ(pConnection->HasOwnCopyForOtherScheduler(),
                  expected.expected == Reads::OwnCopyOtherScheduler ? TRUE : FALSE);
        EXPECT_EQ(pConnection->HasLock(), expected.bOtherScheduler ? TRUE : FALSE);
        EXPECT_NE(pConnection->GetInputInterface(), nullptr);
        // A copy is an initialised object of its own.
        if (expected.expected != Reads::Shared) {
            EXPECT_TRUE(pConnection->GetDatatypeObject()->IsInitialized());
        }
    }
    EXPECT_EQ(channel.HasLock(), bAnyOther ? TRUE : FALSE);

    ASSERT_EQ(PublishScalar(channel, 42.5), S_OK);
    for (std::size_t i = 0; i < consumers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadScalar(consumers[i]->In(0)), 42.5);
        EXPECT_TRUE(consumers[i]->In(0)->HasNewData());
    }
    // A copy follows every publication, not only the first.
    ASSERT_EQ(PublishScalar(channel, -7.0), S_OK);
    for (std::size_t i = 0; i < consumers.size(); ++i)
        EXPECT_EQ(ReadScalar(consumers[i]->In(0)), -7.0) << i;
}

constexpr bool kInPlace = true;
constexpr bool kPlain = false;
constexpr bool kOther = true;
constexpr bool kSame = false;

INSTANTIATE_TEST_SUITE_P(
    Links, ChannelSharing,
    ::testing::Values(
        SharingCase{"TwoPlainInputsShare",
                    false,
                    {{kPlain, kSame, Reads::Shared}, {kPlain, kSame, Reads::Shared}}},
        SharingCase{"InPlaceFirstTheOtherCopies",
                    false,
                    {{kInPlace, kSame, Reads::Shared}, {kPlain, kSame, Reads::OwnCopy}}},
        SharingCase{"InPlaceSecondCopies",
                    false,
                    {{kPlain, kSame, Reads::Shared}, {kInPlace, kSame, Reads::OwnCopy}}},
        SharingCase{"InPlaceBetweenCopiesTheOthersShare",
                    false,
                    {{kPlain, kSame, Reads::Shared},
                     {kInPlace, kSame, Reads::OwnCopy},
                     {kPlain, kSame, Reads::Shared}}},
        SharingCase{"TwoInPlaceInputsNeverShare",
                    false,
                    {{kInPlace, kSame, Reads::Shared},
                     {kInPlace, kSame, Reads::OwnCopy},
                     {kPlain, kSame, Reads::OwnCopy}}},
        SharingCase{"OtherSchedulerSharesUnderTheLock",
                    false,
                    {{kPlain, kOther, Reads::Shared}, {kPlain, kSame, Reads::Shared}}},
        SharingCase{"InPlaceOnOtherSchedulerGetsItsOwnFedCopy",
                    false,
                    {{kInPlace, kOther, Reads::OwnCopyOtherScheduler}}},
        SharingCase{
            "InPlaceCopyMovesToTheOtherSchedulerFlag",
            false,
            {{kInPlace, kSame, Reads::Shared}, {kInPlace, kOther, Reads::OwnCopyOtherScheduler}}},
        SharingCase{"InPlaceOutputCopiesForOtherSchedulers",
                    true,
                    {{kPlain, kSame, Reads::Shared}, {kPlain, kOther, Reads::OwnCopy}}}),
    [](const ::testing::TestParamInfo<SharingCase>& info) { return info.param.pszName; });

}  // namespace
}  // namespace chtest
