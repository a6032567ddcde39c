// The block's record of the patch file: the bytes this program writes, a load that gives back the
// same bytes, and the records of older and newer versions.
#include <gtest/gtest.h>

#include <functional>

#include "block_patch_bytes.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/system_params.h"

namespace blocktest {
namespace {

constexpr DWORD kNoValue = 0xFFFFFFFF;

// An integer value record: version 1, cast 0, the value.
Bytes& IntValue(Bytes& b, DWORD type, LONG value) {
    return b.u32(type).u32(1).u32(0).u32(static_cast<DWORD>(value));
}

Bytes& NewDialogState(Bytes& b) {
    return b.u32(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(1).u32(1).u32(0).u32(kNoValue);
}

// Priority (a combo for an active block, an integer for a passive one), the activation command,
// the label and "Show in list".
Bytes& SystemParams(Bytes& b, const std::string& label, bool bActive) {
    if (bActive)
        IntValue(b, 3, kDefaultPriorityIndex);
    else
        IntValue(b, 0, 0);
    b.u32(5);
    b.u32(4).u32(1).u32(2).str(label);
    return IntValue(b, 2, 1);
}

// The counter's parameters as this program writes them: Step, Count, then the system ones.
Bytes& CounterParams(Bytes& b, LONG step, const std::string& label) {
    b.u32(2).u32(4);
    IntValue(b, 0, step);
    IntValue(b, 0, 0);
    return SystemParams(b, label, true);
}

// A gain's record of version 7 or 8 at (x, 0) with Factor 1 and Mode 0; the link lists (version
// 7 only) are written by links between the private data and the comment.
Bytes& GainRecord(Bytes& b, DWORD version, LONG x, const std::string& label,
                  const std::function<void(Bytes&)>& links = {}) {
    b.u16(0).u32(version).u16(2).i32(x).u32(0).guid(CLSID_SampleGain).str(label);
    b.u32(kNoValue).u32(1).u32(2).u32(4);
    b.u32(1).u32(1).u32(1).f64(1.0);
    IntValue(b, 3, 0);
    SystemParams(b, label, false);
    NewDialogState(b);
    b.u32(0);
    if (links)
        links(b);
    return b.str("");
}

TEST_F(BlockTest, StoredRecordHasTheFileLayoutAndLoadsBackToTheSameBytes) {
    std::vector<BYTE> stored;
    {
        CPatchView view;
        CBlockView* pBlock = AddBlock(view, CLSID_SampleCounter, {40, 24});
        CBlockInstance* pInstance = pBlock->GetBlockInstance();
        ASSERT_NE(pInstance, nullptr);
        const int nLabel = pInstance->GetNumParams() + kSystemParamLabel;
        pBlock->SetParam(nLabel, CParamValue(std::string("Counter_A")));
        pBlock->SetParam(kCounterStep, CParamValue(7));
        pBlock->SetComment("counts");
        stored = Store(view);
    }
    Bytes expected = OwnerHead();
    expected.u16(0).u32(7).u16(2).u32(40).u32(24).guid(CLSID_SampleCounter).str("Counter_A");
    expected.u32(kNoValue).u32(1);
    CounterParams(expected, 7, "Counter_A");
    NewDialogState(expected);
    expected.u32(0).u16(0).u16(0).str("counts").patchTail();  // no private data, no links
    EXPECT_EQ(stored, expected.v);

    std::unique_ptr<CPatchView> loaded = LoadPatch(stored);
    ASSERT_EQ(loaded->GetObjects().size(), 1u);
    ASSERT_NE(apptest::BlockAt(*loaded, 0), nullptr);
    const CBlockView& block = *apptest::BlockAt(*loaded, 0);
    EXPECT_FALSE(block.IsBroken());
    EXPECT_EQ(block.GetComment(), "counts");
    EXPECT_EQ(block.GetBoundingRect().left, 40);
    EXPECT_EQ(block.GetBoundingRect().top, 24);
    EXPECT_EQ(Store(*loaded), stored);
    EXPECT_EQ(TakeMessages(), "");
    loaded.reset();
    EXPECT_EQ(InUse(), 0);
}

TEST_F(BlockTest, ExportedParametersLoadFilteredToRunTimeParametersOfTheBlock) {
    // Step may be linked at run time; Count may not, and 99 is no parameter of the counter.
    Bytes record = OwnerHead();
    record.u16(3).u32(0).u32(1).u32(99);
    record.u32(7).u16(2).u32(0).u32(0).guid(CLSID_SampleCounter).str("Counter_E");
    record.u32(kNoValue).u32(1);
    CounterParams(record, 5, "Counter_E");
    NewDialogState(record);
    record.u32(0).u16(0).u16(0).str("").patchTail();

    std::unique_ptr<CPatchView> loaded = LoadPatch(record.v);
    ASSERT_NE(apptest::BlockAt(*loaded, 0), nullptr);
    const CBlockView& block = *apptest::BlockAt(*loaded, 0);
    EXPECT_EQ(block.GetExported(), std::vector<LONG>{0});
    // The pin of the exported parameter sits on the top edge.
    ASSERT_EQ(block.GetHandleCount(), 1);
    EXPECT_EQ(block.GetHandles()[0].left, 8);
    EXPECT_EQ(block.GetHandles()[0].bottom, 5);
}

TEST_F(BlockTest, VersionTwoRecordReadsItsExtraStringActiveFlagAndShortDialogState) {
    Bytes record = OwnerHead();
    record.u16(0).u32(2).u16(2).u32(10).u32(20).guid(CLSID_SampleCounter).str("Counter_B");
    record.str("obsolete").u32(kNoValue);
    record.u32(0);  // deactivated; present because the counter is active
    record.u32(2);  // declared parameters, no system parameters
    IntValue(record, 0, 9);
    IntValue(record, 0, 0);
    record.u32(3).u32(4).u32(0).u32(0);       // dialog: POINT, DWORD, DWORD
    record.u32(0).u16(0).u16(0).patchTail();  // private data, links; no comment

    std::unique_ptr<CPatchView> loaded = LoadPatch(record.v);
    ASSERT_NE(apptest::BlockAt(*loaded, 0), nullptr);
    CBlockView& block = *apptest::BlockAt(*loaded, 0);
    CBlockInstance* pInstance = block.GetBlockInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_FALSE(pInstance->IsActivated());
    EXPECT_EQ(pInstance->GetLabel(), "Counter_B");
    CParamValue step;
    ASSERT_EQ(pInstance->GetParam(kCounterStep, &step), S_OK);
    EXPECT_EQ(step.GetInt(), 9);

    // Stored again it is a record of the current version with the dialog's defaults.
    Bytes expected = OwnerHead();
    expected.u16(0).u32(7).u16(2).u32(10).u32(20).guid(CLSID_SampleCounter).str("Counter_B");
    expected.u32(kNoValue).u32(0);
    CounterParams(expected, 9, "Counter_B");
    NewDialogState(expected);
    expected.u32(0).u16(0).u16(0).str("").patchTail();
    EXPECT_EQ(Store(*loaded), expected.v);
    EXPECT_EQ(TakeMessages(), "");
}

TEST_F(BlockTest, VersionOneRecordOfAPassiveBlockHasNoActiveFlagAndATrailingWord) {
    Bytes record = OwnerHead();
    record.u16(0).u32(1).u16(2).u32(0).u32(0).guid(CLSID_SampleGain).str("Gain_A");
    record.str("obsolete").u32(kNoValue);
    record.u32(2);                         // no active flag for a passive block
    record.u32(1).u32(1).u32(1).f64(2.5);  // Factor
    IntValue(record, 3, 1);                // Mode
    record.u32(0).u32(0).u32(0);           // dialog: POINT, DWORD
    record.u32(0).u32(0xABCD).u16(0).u16(0).patchTail();

    std::unique_ptr<CPatchView> loaded = LoadPatch(record.v);
    ASSERT_NE(apptest::BlockAt(*loaded, 0), nullptr);
    CBlockInstance* pInstance = apptest::BlockAt(*loaded, 0)->GetBlockInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_TRUE(pInstance->IsActivated());
    CParamValue mode;
    ASSERT_EQ(pInstance->GetParam(kGainMode, &mode), S_OK);
    EXPECT_EQ(mode.GetInt(), 1);
    EXPECT_EQ(TakeMessages(), "");
}

// Version 8 left the links out of the block records (each link's record names its ends); such a
// file loads with every block knowing its links, and is stored as version 7 with the link lists
// inside the block records again.
TEST_F(BlockTest, VersionEightRecordsWithoutLinksLoadAndStoreAsVersionSeven) {
    // The list: gain A (4), gain B (5), then the link (class 6, object 7) from A's output into B's
    // input, its ends on the pins' centres.
    Bytes record = OwnerHead(3);
    GainRecord(record, 8, 10, "Gain_A");
    record.u16(0x8003);
    GainRecord(record, 8, 200, "Gain_B");
    record.newClass("CBlockLinkView").u32(1).u16(2).u16(5).u32(0);
    record.u16(2).point(66, 12).point(199, 12);
    record.u32(1).u16(4).u32(0).u32(0).patchTail();

    std::unique_ptr<CPatchView> loaded = LoadPatch(record.v);
    EXPECT_EQ(TakeMessages(), "");
    ASSERT_EQ(loaded->GetObjects().size(), 3u);
    CBlockView* pA = apptest::BlockAt(*loaded, 0);
    CBlockView* pB = apptest::BlockAt(*loaded, 1);
    auto* pLink = dynamic_cast<CBlockLinkView*>(loaded->GetObjects()[2]);
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->GetSource(), pA);
    EXPECT_EQ(pLink->GetDestination(), pB);
    ASSERT_NE(pLink->GetConnection(), nullptr);
    EXPECT_EQ(pB->GetBlockInstance()->GetInputConnection(0), pLink->GetConnection());
    const std::vector<CObjectView*> only{pLink};
    EXPECT_EQ(pA->GetOutputLinks(), only);
    EXPECT_TRUE(pA->GetInputLinks().empty());
    EXPECT_EQ(pB->GetInputLinks(), only);
    EXPECT_TRUE(pB->GetOutputLinks().empty());

    // A's output list writes the link (class 5, object 6) in full, and the link its destination
    // B (object 7), whose input list names the link again.
    Bytes expected = OwnerHead(3);
    GainRecord(expected, 7, 10, "Gain_A", [](Bytes& a) {
        a.u16(1).newClass("CBlockLinkView").u32(1).u16(2).u16(0x8003);
        GainRecord(a, 7, 200, "Gain_B", [](Bytes& b) { b.u16(0).u16(1).u16(6); });
        a.u32(0).u16(2).point(66, 12).point(199, 12);
        a.u32(1).u16(4).u32(0).u32(0);
        a.u16(0);
    });
    expected.u16(7).u16(6).patchTail();
    const std::vector<BYTE> stored = Store(*loaded);
    EXPECT_EQ(stored, expected.v);
    EXPECT_EQ(Store(*LoadPatch(stored)), stored);
    EXPECT_EQ(TakeMessages(), "");
}

TEST_F(BlockTest, SystemParametersFollowTheTypesCurrentDeclaredParameters) {
    // Written when the counter declared only Step: its system parameters were 1 to 4.
    Bytes record = OwnerHead();
    record.u16(0).u32(6).u16(2).u32(0).u32(0).guid(CLSID_SampleCounter).str("Counter_C");
    record.u32(kNoValue).u32(1).u32(1).u32(4);
    IntValue(record, 0, 3);
    IntValue(record, 3, 5);
    record.u32(5);
    record.u32(4).u32(1).u32(2).str("Counter_C");
    IntValue(record, 2, 0);
    record.u32(3).u32(4).u32(0).u32(0);  // dialog of version 6
    record.u32(0).u16(0).u16(0).str("note").patchTail();

    std::unique_ptr<CPatchView> loaded = LoadPatch(record.v);
    ASSERT_NE(apptest::BlockAt(*loaded, 0), nullptr);
    const CBlockView& block = *apptest::BlockAt(*loaded, 0);
    CBlockInstance* pInstance = block.GetBlockInstance();
    EXPECT_EQ(pInstance->GetLabel(), "Counter_C");
    EXPECT_EQ(pInstance->GetPriorityIndex(), 5);
    EXPECT_FALSE(pInstance->IsShownInList());
    EXPECT_EQ(block.GetComment(), "note");
    EXPECT_EQ(TakeMessages(), "");
}

TEST_F(BlockTest, ParameterOfTheWrongTypeIsReportedAndDropped) {
    Bytes record = OwnerHead();
    record.u16(0).u32(7).u16(2).u32(0).u32(0).guid(CLSID_SampleCounter).str("Counter_D");
    record.u32(kNoValue).u32(1).u32(1).u32(0);
    record.u32(1).u32(1).u32(1).f64(4.0);  // Step stored as a double
    NewDialogState(record);
    record.u32(0).u16(0).u16(0).str("").patchTail();

    std::unique_ptr<CPatchView> loaded = LoadPatch(record.v);
    ASSERT_NE(apptest::BlockAt(*loaded, 0), nullptr);
    CParamValue step;
    ASSERT_EQ(apptest::BlockAt(*loaded, 0)->GetBlockInstance()->GetParam(kCounterStep, &step),
              S_OK);
    EXPECT_NE(step.GetInt(), 4);
    EXPECT_NE(TakeMessages().find("Block \"Counter_D\", ParamID 0: wrong param type or ID.\n"),
              std::string::npos);
}

}  // namespace
}  // namespace blocktest
