// The check-box changer: its record, the parameters it may drive, the state it shows and sends,
// and its height following the font once the box exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changer_kinds_support.h"
#include "platform/archive.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/changer_text_metrics.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/system_params.h"

namespace changertest {
namespace {

using apptest::Bytes;

class CheckBoxTest : public ChangerTest {
protected:
    CheckBoxTest() {
        pChanger = apptest::AddTo(view, new CCheckBoxParamChangerView(&view));
        pChanger->SetRect(RECT{10, 20, 210, 120}, FALSE);
    }

    CPatchView view;
    CCheckBoxParamChangerView* pChanger = nullptr;
};

TEST_F(CheckBoxTest, TheRecordHoldsLabelFontAndColourAfterTheChangerRecord) {
    Bytes record;
    AppendChangerRecord(record, ChangerRecord{}).u32(1).str("CheckBox").defaultFont().u32(0);
    const std::vector<BYTE> expected = SingleObjectPatch("CCheckBoxParamChangerView", record.v);
    ASSERT_EQ(Store(view), expected);

    // A stored label and colour come back as they were.
    Bytes other;
    AppendChangerRecord(other, ChangerRecord{}).u32(7).str("Mute").defaultFont().u32(0x00123456);
    std::unique_ptr<CPatchView> pLoaded =
        LoadPatch(SingleObjectPatch("CCheckBoxParamChangerView", other.v));
    auto* pLoadedChanger = dynamic_cast<CCheckBoxParamChangerView*>(pLoaded->GetObjects().at(0));
    ASSERT_NE(pLoadedChanger, nullptr);
    EXPECT_EQ(pLoadedChanger->GetLabel(), "Mute");
    EXPECT_EQ(pLoadedChanger->GetTextColor(), 0x00123456u);
    // The version word is written as this program writes it.
    Bytes stored;
    AppendChangerRecord(stored, ChangerRecord{}).u32(1).str("Mute").defaultFont().u32(0x00123456);
    EXPECT_EQ(Store(*pLoaded), SingleObjectPatch("CCheckBoxParamChangerView", stored.v));

    const std::vector<BYTE> whole = SingleObjectPatch("CCheckBoxParamChangerView", record.v);
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_THROW(LoadPatch(cut), CArchiveException) << "cut at " << n;
    }
}

TEST_F(CheckBoxTest, BooleanAndCommandParametersOnly) {
    CBlockView* pGain = AddBlock(view, CLSID_SampleGain, POINT{300, 100});
    const int n = pGain->GetInfo().iNumParams;
    const struct {
        int param;
        BOOL compatible;
    } cases[] = {
        {kGainFactor, FALSE},                // double
        {kGainMode, FALSE},                  // combo (an integer)
        {n + kSystemParamRate, FALSE},       // integer
        {n + kSystemParamActivation, TRUE},  // command
        {n + kSystemParamLabel, FALSE},      // string
        {n + kSystemParamShowInList, TRUE},  // Boolean
        {n + kNumSystemParams, FALSE},       // no such parameter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pChanger->IsCompatibleParam(pGain, c.param), c.compatible) << c.param;
        EXPECT_EQ(pChanger->IsCompatibleCurrentParam(pGain, c.param), c.compatible) << c.param;
    }
}

TEST_F(CheckBoxTest, TheBoxShowsAndSendsTheBooleanValue) {
    CBlockView* pGain = AddBlock(view, CLSID_SampleGain, POINT{300, 100});
    const int nShow = pGain->GetInfo().iNumParams + kSystemParamShowInList;
    ASSERT_EQ(pGain->GetBlockInstance()->SetParam(nShow, CParamValue(0)), S_OK);
    Link(view, pChanger, pGain, nShow);
    pChanger->CreateControl(nullptr);
    EXPECT_TRUE(pChanger->GetCheck());  // the design look
    EXPECT_FALSE(pChanger->IsBoxEnabled());

    pChanger->OnLockChanged(TRUE);
    EXPECT_TRUE(pChanger->IsBoxEnabled());
    EXPECT_FALSE(pChanger->GetCheck());
    pChanger->OnClicked();
    EXPECT_TRUE(pChanger->GetCheck());
    EXPECT_EQ(ParamOf(pGain, nShow).GetInt(), 1);
    pChanger->OnClicked();
    EXPECT_EQ(ParamOf(pGain, nShow).GetInt(), 0);

    pChanger->OnLockChanged(FALSE);
    EXPECT_TRUE(pChanger->GetCheck());
    EXPECT_FALSE(pChanger->IsBoxEnabled());
}

TEST_F(CheckBoxTest, AClickFiresALinkedCommand) {
    CBlockView* pCounter = AddBlock(view, CLSID_SampleCounter, POINT{300, 100});
    const int nActivation = pCounter->GetInfo().iNumParams + kSystemParamActivation;
    Link(view, pChanger, pCounter, nActivation);
    pChanger->CreateControl(nullptr);
    pChanger->OnLockChanged(TRUE);
    const BOOL before = pCounter->GetBlockInstance()->IsActivated();
    pChanger->OnClicked();
    EXPECT_NE(pCounter->GetBlockInstance()->IsActivated(), before);
}

TEST_F(CheckBoxTest, TheHeightFollowsTheFontOnceTheBoxExists) {
    // Before the box exists the rectangle is taken as it is.
    EXPECT_EQ(pChanger->GetBoundingRect().bottom, 120);
    pChanger->CreateControl(nullptr);
    for (LONG height : {-11, -24, -40}) {
        pChanger->SetFont(apptest::MakeLogFont(height, "Arial"));
        const SIZE text = ztr::MeasureChangerText(pChanger->GetFontRecord(), "MgO");
        EXPECT_EQ(pChanger->GetBoundingRect().bottom - pChanger->GetBoundingRect().top, text.cy + 9)
            << height;
    }
    EXPECT_EQ(pChanger->GetDescription(POINT{}),
              "ParamChanger(CheckBoxCtrl); FontFaceName(Arial); ");
}

}  // namespace
}  // namespace changertest
