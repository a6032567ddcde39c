// Lists built and taken apart in running patches: "MakeList" and "AddItem" gather values of one
// pass, "AddList" joins lists, "ExtractItem" hands one item on (its index kept within the list)
// and "GetNumItems" counts the items.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "generic_clsids.h"
#include "generic_patch_fixture.h"
#include "patch_expect.h"

namespace genpatch {
namespace {

constexpr int kNumInputs = 0;
constexpr int kItemIndex = 0;

struct ExtractCase {
    int nIndex;
    // The item actually taken (the index kept within the list).
    int nTaken;
};

// A source and two test blocks give k, k + 1 and k + 2 in pass k.
class ListPatchTest : public GenericPatchTest {
protected:
    void AddValues() {
        pSource = AddSource("source");
        pPlusOne = Add({"plusone", false, {kRequired}});
        pPlusTwo = Add({"plustwo", false, {kRequired}});
        Link(pSource, pPlusOne, 0);
        Link(pPlusOne, pPlusTwo, 0);
    }
    // Every pass delivered its own item to the sink: pass k gives k + offset.
    void ExpectEveryPass(const CBlockInstance* pSink, int nOffset) {
        const std::vector<double> received = Received(pSink);
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.front(), 1.0 + nOffset);
        EXPECT_TRUE(Consecutive(received, 1.0 + nOffset));
        EXPECT_EQ(received.size(), Block(pSource).CountExecutions());
    }

    CBlockInstance* pSource = nullptr;
    CBlockInstance* pPlusOne = nullptr;
    CBlockInstance* pPlusTwo = nullptr;
};

class ExtractItemTest : public ListPatchTest, public ::testing::WithParamInterface<ExtractCase> {};

TEST_P(ExtractItemTest, MadeAndExtendedListHandsOnTheChosenItem) {
    AddValues();
    CBlockInstance* pMake =
        AddGeneric(CLSID_GenericMakeList, "make", {{kNumInputs, CParamValue(2)}});
    CBlockInstance* pAdd = AddGeneric(CLSID_GenericAddItem, "add", {{kNumInputs, CParamValue(1)}});
    CBlockInstance* pExtract = AddGeneric(CLSID_GenericExtractItem, "extract",
                                          {{kItemIndex, CParamValue(GetParam().nIndex)}});
    CBlockInstance* pSink = AddSink("sink");
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource, 0, pMake, 0);
    LinkPins(pPlusOne, 0, pMake, 1);
    LinkPins(pMake, 0, pAdd, 0);
    LinkPins(pPlusTwo, 0, pAdd, 1);
    LinkPins(pAdd, 0, pExtract, 0);
    LinkPins(pExtract, 0, pSink, 0);

    ASSERT_TRUE(Run());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 15; }));
    Halt();

    ExpectEveryPass(pSink, GetParam().nTaken);
    const bool bClamped = GetParam().nIndex != GetParam().nTaken;
    EXPECT_EQ(
        sink.Text().find("Item index was out of domain. It has been set to 2") != std::string::npos,
        bClamped)
        << sink.Text();
}

INSTANTIATE_TEST_SUITE_P(Indexes, ExtractItemTest,
                         ::testing::Values(ExtractCase{0, 0}, ExtractCase{1, 1}, ExtractCase{2, 2},
                                           ExtractCase{5, 2}));

TEST_F(ListPatchTest, JoinedListsKeepInputOrderAndCount) {
    AddValues();
    CBlockInstance* pFirst =
        AddGeneric(CLSID_GenericMakeList, "first", {{kNumInputs, CParamValue(1)}});
    CBlockInstance* pSecond =
        AddGeneric(CLSID_GenericMakeList, "second", {{kNumInputs, CParamValue(2)}});
    CBlockInstance* pJoin =
        AddGeneric(CLSID_GenericAddList, "join", {{kNumInputs, CParamValue(2)}});
    CBlockInstance* pExtract =
        AddGeneric(CLSID_GenericExtractItem, "extract", {{kItemIndex, CParamValue(2)}});
    CBlockInstance* pCount = AddGeneric(CLSID_GenericGetNumItems, "count");
    CBlockInstance* pItemSink = AddSink("itemsink");
    CBlockInstance* pCountSink = AddSink("countsink");
    ASSERT_FALSE(HasFailure());
    // [k] + [k + 2, k + 1]: item 2 is k + 1.
    LinkPins(pSource, 0, pFirst, 0);
    LinkPins(pPlusTwo, 0, pSecond, 0);
    LinkPins(pPlusOne, 0, pSecond, 1);
    LinkPins(pFirst, 0, pJoin, 0);
    LinkPins(pSecond, 0, pJoin, 1);
    LinkPins(pJoin, 0, pExtract, 0);
    LinkPins(pJoin, 0, pCount, 0);
    LinkPins(pExtract, 0, pItemSink, 0);
    LinkPins(pCount, 0, pCountSink, 0);

    ASSERT_TRUE(Run());
    ASSERT_TRUE(WaitUntil([&] {
        return Block(pItemSink).CountExecutions() >= 15 &&
               Block(pCountSink).CountExecutions() >= 15;
    }));
    Halt();

    ExpectEveryPass(pItemSink, 1);
    // The count is an integer scalar, which the test sink reads as a double: the integer is the
    // low half of those bits.
    for (double dRaw : Received(pCountSink))
        ASSERT_EQ(static_cast<int32_t>(std::bit_cast<uint64_t>(dRaw) & 0xFFFFFFFFu), 3);
}

}  // namespace
}  // namespace genpatch
