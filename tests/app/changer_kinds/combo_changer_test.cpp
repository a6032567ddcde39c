// The combo changer: its record (golden bytes, damaged item arrays), the items shown within the
// interval and the values they send into the sample blocks' parameters, the option labels of a
// combo parameter taken as items, and its geometry once the list exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changer_kinds_support.h"
#include "platform/archive.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/changer_text_metrics.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/system_params.h"

namespace changertest {
namespace {

using apptest::Bytes;

class ComboTest : public ChangerTest {
protected:
    ComboTest() {
        pChanger = apptest::AddTo(view, new CComboParamChangerView(&view));
        pChanger->SetRect(RECT{10, 10, 110, 110}, FALSE);
    }
    ~ComboTest() override { CComboParamChangerView::SetQuestionHandler({}); }

    void AddItems(std::initializer_list<std::pair<const char*, double>> items) {
        for (const auto& [label, value] : items) {
            pChanger->GetItems().Add(label, value);
        }
    }
    std::vector<std::string> ShownLabels() const {
        std::vector<std::string> labels;
        for (int i : pChanger->GetShownItems()) {
            labels.push_back(pChanger->GetItems().GetAt(i)->GetLabel());
        }
        return labels;
    }

    CPatchView view;
    CComboParamChangerView* pChanger = nullptr;
};

Bytes& AppendItem(Bytes& b, const std::string& label, double value) {
    return b.u32(1).str(label).f64(value);
}

TEST_F(ComboTest, TheRecordHoldsFontColourAndItemsAfterTheChangerRecord) {
    pChanger->SetRect(RECT{10, 20, 210, 120}, FALSE);
    AddItems({{"Low", 0.0}, {"High", 10.5}});
    Bytes record;
    AppendChangerRecord(record, ChangerRecord{}).u32(1).defaultFont().u32(0);
    record.u32(1).u32(2);
    AppendItem(record, "Low", 0.0);
    AppendItem(record, "High", 10.5);
    const std::vector<BYTE> expected = SingleObjectPatch("CComboParamChangerView", record.v);
    ASSERT_EQ(Store(view), expected);

    std::unique_ptr<CPatchView> pLoaded = LoadPatch(expected);
    auto* pLoadedChanger = dynamic_cast<CComboParamChangerView*>(pLoaded->GetObjects().at(0));
    ASSERT_NE(pLoadedChanger, nullptr);
    ASSERT_EQ(pLoadedChanger->GetItems().GetSize(), 2);
    EXPECT_EQ(pLoadedChanger->GetItems().GetAt(1)->GetLabel(), "High");
    EXPECT_EQ(pLoadedChanger->GetItems().GetAt(1)->GetValue(), 10.5);
    EXPECT_EQ(Store(*pLoaded), expected);
}

TEST_F(ComboTest, DamagedItemArraysAreRefused) {
    const auto patch = [](DWORD count, int itemsPresent) {
        Bytes record;
        AppendChangerRecord(record, ChangerRecord{}).u32(1).defaultFont().u32(0);
        record.u32(1).u32(count);
        for (int i = 0; i < itemsPresent; ++i) {
            AppendItem(record, "x", i);
        }
        return SingleObjectPatch("CComboParamChangerView", record.v);
    };
    // A count no file could hold is refused before anything is made for it; a count larger
    // than the items that follow runs into the patch's tail.
    for (const auto& bytes : {patch(0xFFFFFFFFu, 1), patch(0x10000000u, 0), patch(3, 2)}) {
        EXPECT_THROW(LoadPatch(bytes), CArchiveException);
    }
    const std::vector<BYTE> whole = patch(2, 2);
    EXPECT_NO_THROW(LoadPatch(whole));
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_THROW(LoadPatch(cut), CArchiveException) << "cut at " << n;
    }
}

TEST_F(ComboTest, OnlyItemsWithinTheIntervalAreShownAndChoosingSendsTheirValue) {
    CBlockView* pCounter = AddBlock(view, CLSID_SampleCounter, POINT{300, 100});
    Link(view, pChanger, pCounter, kCounterStep);
    pChanger->SetRange(0.0, 7.0, 1.0);
    AddItems({{"Low", 0.0}, {"Medium", 5.0}, {"High", 10.0}});

    pChanger->OnLockChanged(TRUE);
    EXPECT_TRUE(pChanger->IsListEnabled());
    EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"Low", "Medium"}));
    EXPECT_EQ(pChanger->GetSelection(), -1);  // the step (1) is no item's value

    pChanger->ChooseEntry(1);
    EXPECT_EQ(ParamOf(pCounter, kCounterStep).GetInt(), 5);
    pChanger->WriteControlValue(CParamValue(10));
    EXPECT_EQ(pChanger->GetSelection(), -1);
    pChanger->WriteControlValue(CParamValue(0));
    EXPECT_EQ(pChanger->GetSelection(), 0);

    pChanger->OnLockChanged(FALSE);
    EXPECT_FALSE(pChanger->IsListEnabled());
    EXPECT_TRUE(pChanger->GetShownItems().empty());
    EXPECT_EQ(pChanger->GetControlText(), "Combo Ctrl");
}

TEST_F(ComboTest, ADoubleParameterGetsTheValueAsItIs) {
    CBlockView* pGain = AddBlock(view, CLSID_SampleGain, POINT{300, 100});
    Link(view, pChanger, pGain, kGainFactor);
    ASSERT_EQ(pChanger->GetValueType(), ZTRP_DOUBLE_CAST);
    AddItems({{"Half", 0.5}, {"Double", 2.0}});
    pChanger->OnLockChanged(TRUE);
    pChanger->WriteControlValue(CParamValue(2.0));
    EXPECT_EQ(pChanger->GetSelection(), 1);
    pChanger->WriteControlValue(CParamValue(std::string("2")));  // a string matches nothing
    EXPECT_EQ(pChanger->GetSelection(), -1);
    pChanger->WriteControlValue(CParamValue(0.5));
    CParamValue value;
    ASSERT_TRUE(pChanger->ReadControlValue(value));
    EXPECT_EQ(value.GetType(), ZTRP_DOUBLE_CAST);
    EXPECT_EQ(value.GetDouble(), 0.5);
}

TEST_F(ComboTest, AnIntegerParameterGetsTheValueTruncated) {
    CBlockView* pCounter = AddBlock(view, CLSID_SampleCounter, POINT{300, 100});
    Link(view, pChanger, pCounter, kCounterStep);
    ASSERT_EQ(pChanger->GetValueType(), ZTRP_INTEGER_CAST);
    EXPECT_EQ(pChanger->GetLow(), 1.0);  // the step's declared range
    EXPECT_EQ(pChanger->GetHigh(), 100.0);
    AddItems({{"A", 2.5}, {"B", 3.0}, {"C", -2.7}});
    pChanger->OnLockChanged(TRUE);
    EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"A", "B"}));

    pChanger->ChooseEntry(0);
    EXPECT_EQ(ParamOf(pCounter, kCounterStep).GetInt(), 2);
    pChanger->WriteControlValue(CParamValue(3));
    EXPECT_EQ(pChanger->GetSelection(), 1);
    pChanger->WriteControlValue(CParamValue(2));
    EXPECT_EQ(pChanger->GetSelection(), 0);  // 2.5 truncates to 2
    pChanger->WriteControlValue(CParamValue(std::string("2")));
    EXPECT_EQ(pChanger->GetSelection(), -1);  // a string matches nothing
}

TEST_F(ComboTest, NoSelectionRefillsFromTheParameterAndBeeps) {
    CBlockView* pCounter = AddBlock(view, CLSID_SampleCounter, POINT{300, 100});
    Link(view, pChanger, pCounter, kCounterStep);
    AddItems({{"One", 1.0}, {"Two", 2.0}});
    pChanger->OnLockChanged(TRUE);
    pChanger->WriteControlValue(CParamValue(7));
    ASSERT_EQ(pChanger->GetSelection(), -1);
    const int before = ParamOf(pCounter, kCounterStep).GetInt();
    pChanger->ApplyControlValue();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ParamOf(pCounter, kCounterStep).GetInt(), before);
    EXPECT_EQ(pChanger->GetSelection(), before == 1 ? 0 : (before == 2 ? 1 : -1));
}

TEST_F(ComboTest, WithoutItemsTheListStaysDisabled) {
    CBlockView* pCounter = AddBlock(view, CLSID_SampleCounter, POINT{300, 100});
    Link(view, pChanger, pCounter, kCounterStep);
    pChanger->OnLockChanged(TRUE);
    EXPECT_FALSE(pChanger->IsListEnabled());
}

TEST_F(ComboTest, StringParametersAreRefused) {
    CBlockView* pGain = AddBlock(view, CLSID_SampleGain, POINT{300, 100});
    const int nLabel = pGain->GetInfo().iNumParams + kSystemParamLabel;
    EXPECT_FALSE(pChanger->IsCompatibleParam(pGain, nLabel));
    EXPECT_FALSE(pChanger->IsCompatibleCurrentParam(pGain, nLabel));
    EXPECT_TRUE(pChanger->IsCompatibleParam(pGain, kGainFactor));
}

TEST_F(ComboTest, AComboParameterOffersItsOptionsAsItems) {
    CBlockView* pGain = AddBlock(view, CLSID_SampleGain, POINT{300, 100});
    std::vector<std::string> questions;
    BOOL answer = FALSE;
    CComboParamChangerView::SetQuestionHandler([&](const std::string& q) {
        questions.push_back(q);
        return answer;
    });
    // No items yet: taken without a question.
    Link(view, pChanger, pGain, kGainMode);
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(pChanger->GetItems().GetSize(), 2);
    EXPECT_EQ(pChanger->GetItems().GetAt(0)->GetLabel(), "Linear");
    EXPECT_EQ(pChanger->GetItems().GetAt(1)->GetLabel(), "Decibel");
    EXPECT_EQ(pChanger->GetItems().GetAt(1)->GetValue(), 1.0);

    // With items: only a yes replaces them.
    pChanger->GetItems().RemoveAll();
    AddItems({{"Mine", 7.0}});
    pChanger->LoadItemsFromParam(pGain, kGainMode);
    EXPECT_EQ(questions, std::vector<std::string>{"Overwrite items in combo box?"});
    EXPECT_EQ(pChanger->GetItems().GetAt(0)->GetLabel(), "Mine");
    answer = TRUE;
    pChanger->LoadItemsFromParam(pGain, kGainMode);
    EXPECT_EQ(pChanger->GetItems().GetSize(), 2);
    EXPECT_EQ(pChanger->GetItems().GetAt(0)->GetLabel(), "Linear");
}

TEST_F(ComboTest, OnceTheListExistsThePinSitsUnderTheClosedBox) {
    pChanger->CreateControl(nullptr);
    EXPECT_NE(pChanger->GetControlID(), 0u);
    pChanger->SetRect(RECT{10, 10, 12, 12}, FALSE);
    const SIZE text = ztr::MeasureChangerText(pChanger->GetFontRecord(), "MgO");
    const RECT& rc = pChanger->GetBoundingRect();
    EXPECT_EQ(rc.right - rc.left, text.cx);
    EXPECT_EQ(rc.bottom - rc.top, 2 * text.cy + 19);

    const RECT closed = pChanger->GetClosedRect();
    const RECT pin = pChanger->GetHandles().at(0);
    const LONG closedHeight = text.cy + CComboParamChangerView::kClosedBoxMargin;
    EXPECT_EQ(pin.top, rc.top + closedHeight);
    EXPECT_EQ(pin.bottom - pin.top, 5);
    EXPECT_EQ(closed.bottom, pin.top - 1);
    // The mouse finds the closed box and the pin, not the opened list's area below them.
    const LONG midX = (rc.left + rc.right) / 2;
    EXPECT_TRUE(pChanger->HitTest(POINT{midX, rc.top + 1}));
    EXPECT_TRUE(pChanger->HitTest(POINT{pin.left, pin.top}));
    EXPECT_FALSE(pChanger->HitTest(POINT{midX, rc.bottom - 1}));

    pChanger->MoveBy(SIZE{5, 6}, FALSE);
    EXPECT_EQ(pChanger->GetClosedRect().top, closed.top + 6);
    EXPECT_EQ(pChanger->GetHandles().at(0).top, pin.top + 6);
}

TEST_F(ComboTest, DescriptionAndItemLines) {
    AddItems({{"Low", 0.0}, {"Far", 1.5e20}});
    pChanger->SetRange(0.5, 7.0, 1.0);
    EXPECT_EQ(pChanger->GetDescription(POINT{}),
              "ParamChanger(ComboCtrl); FontFaceName(Arial); TypeCast(None);  "
              "Interval([0.5, 7]); Items(2); ");
    EXPECT_EQ(pChanger->GetItems().GetAt(0)->Format(), "Low\t=          0");
    EXPECT_EQ(pChanger->GetItems().GetAt(1)->Format(), "Far\t=    1.5e+20");
}

TEST_F(ComboTest, CopyIsDeep) {
    AddItems({{"A", 1.0}, {"B", 2.0}});
    CComboItemArray copy;
    copy.Add("old", 9.0);
    copy.Copy(pChanger->GetItems());
    pChanger->GetItems().RemoveAll();
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.GetAt(1)->GetLabel(), "B");
}

}  // namespace
}  // namespace changertest
