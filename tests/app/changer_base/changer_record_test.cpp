// The changer records byte for byte: the base record (the whole record of both sliders) in both
// version branches, the edit changer's record, round trips, and damaged records refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changer_test_support.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/slider_changer_view.h"

namespace {

using changertest::Bytes;
using changertest::ChangerTest;

// The base record of a changer written by this program (version 2) with owner index 2.
Bytes& BaseRecord(Bytes& b, RECT rc, DWORD dwType, double dLow, double dHigh, double dDomainLow,
                  double dDomainHigh, double dStep) {
    b.u32(2).u16(2).rect(rc.left, rc.top, rc.right, rc.bottom).u32(dwType);
    return b.f64(dLow).f64(dHigh).f64(dDomainLow).f64(dDomainHigh).f64(dStep);
}

TEST_F(ChangerTest, NewSliderRecordIsGolden) {
    CPatchView view;
    Place<CSliderParamChangerView>(view, RECT{10, 20, 110, 60});
    Bytes expected;
    expected.patchHead(1).newClass("CSliderParamChangerView");
    BaseRecord(expected, RECT{10, 20, 110, 60}, 3, 0, 0, 0, 0, 1.0).u16(0);
    expected.patchTail();
    EXPECT_EQ(Store(view), expected.v);
}

TEST_F(ChangerTest, NewEditRecordIsGolden) {
    CPatchView view;
    view.SetTextColor(0x00123456);
    Place<CEditParamChangerView>(view, RECT{-4, 8, 96, 30});
    Bytes expected;
    expected.u32(1).newClass("CPatchView").u32(2).defaultFont().u32(0x00123456).u16(1);
    expected.newClass("CEditParamChangerView");
    BaseRecord(expected, RECT{-4, 8, 96, 30}, 3, 0, 0, 0, 0, 1.0).u16(0);
    expected.u32(1).defaultFont().u32(0x00123456);
    expected.patchTail();
    EXPECT_EQ(Store(view), expected.v);
}

TEST_F(ChangerTest, StoredFieldsLoadAndStoreBackUnchanged) {
    Bytes file;
    file.patchHead(2).newClass("CVSliderParamChangerView");
    BaseRecord(file, RECT{0, 0, 30, 80}, 1, -5, 5, -10, 10, 0.25).u16(0);
    file.newClass("CEditParamChangerView");
    BaseRecord(file, RECT{40, 0, 140, 25}, 2, 0, 100, -1.7976931348623157e308, 1e308, 7).u16(0);
    // A face name longer than a LOGFONT holds, and a colour with its high byte set.
    file.u32(1).i32(-11).i32(0).i32(0).i32(0).i32(700).u8(1).u8(0).u8(0).u8(0).u8(3).u8(2).u8(1);
    file.u8(34).str(std::string(40, 'F')).u32(0xFF00FF00);
    file.patchTail();

    std::string error;
    std::unique_ptr<CPatchView> pView = Load(file.v, &error);
    ASSERT_NE(pView, nullptr) << error;
    ASSERT_EQ(pView->GetObjects().size(), 2u);
    auto* pSlider = dynamic_cast<CVSliderParamChangerView*>(pView->GetObjects()[0]);
    ASSERT_NE(pSlider, nullptr);
    EXPECT_EQ(pSlider->GetValueType(), ZTRP_DOUBLE_CAST);
    EXPECT_EQ(pSlider->GetLow(), -5);
    EXPECT_EQ(pSlider->GetHigh(), 5);
    EXPECT_EQ(pSlider->GetDomainLow(), -10);
    EXPECT_EQ(pSlider->GetDomainHigh(), 10);
    EXPECT_EQ(pSlider->GetStep(), 0.25);
    EXPECT_EQ(pSlider->GetOwner(), pView.get());
    // The pin sits in the strip below the control.
    EXPECT_EQ(pSlider->GetControlRect().bottom, 75);
    ASSERT_EQ(pSlider->GetHandleCount(), 1);
    EXPECT_EQ(pSlider->GetHandles()[0].left, 8);
    EXPECT_EQ(pSlider->GetHandles()[0].top, 75);
    EXPECT_EQ(pSlider->GetHandles()[0].right, 20);
    EXPECT_EQ(pSlider->GetHandles()[0].bottom, 80);
    auto* pEdit = dynamic_cast<CEditParamChangerView*>(pView->GetObjects()[1]);
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetValueType(), ZTRP_STRING_CAST);
    EXPECT_EQ(pEdit->GetTextColor(), 0xFF00FF00u);
    EXPECT_EQ(pEdit->GetFontRecord().GetLogFont().lfWeight, 700);

    EXPECT_EQ(Store(*pView), file.v);
}

TEST_F(ChangerTest, VersionOneRecordHasNoStep) {
    Bytes file;
    file.patchHead(1).newClass("CSliderParamChangerView");
    file.u32(1).u16(2).rect(0, 0, 100, 40).u32(0).f64(2).f64(8).f64(0).f64(10).u16(0);
    file.patchTail();
    std::string error;
    std::unique_ptr<CPatchView> pView = Load(file.v, &error);
    ASSERT_NE(pView, nullptr) << error;
    auto* pSlider = dynamic_cast<CSliderParamChangerView*>(pView->GetObjects().at(0));
    ASSERT_NE(pSlider, nullptr);
    EXPECT_EQ(pSlider->GetLow(), 2);
    EXPECT_EQ(pSlider->GetHigh(), 8);
    EXPECT_EQ(pSlider->GetStep(), 1.0);

    // Stored again as version 2, with the step.
    Bytes expected;
    expected.patchHead(1).newClass("CSliderParamChangerView");
    BaseRecord(expected, RECT{0, 0, 100, 40}, 0, 2, 8, 0, 10, 1.0).u16(0);
    expected.patchTail();
    EXPECT_EQ(Store(*pView), expected.v);
}

// A slider (object 4) whose list holds one parameter link (object 6) without a block, written
// in full inside the slider's record; the view's list then names the link.
Bytes SliderWithLink() {
    Bytes file;
    file.patchHead(2).newClass("CSliderParamChangerView");
    BaseRecord(file, RECT{0, 0, 100, 40}, 3, 0, 0, 0, 0, 1).u16(1);
    file.newClass("CParamLinkView").u32(1).u16(2).u16(0).u32(0).u16(0).u32(1).u16(4);
    file.u16(6);
    file.patchTail();
    return file;
}

TEST_F(ChangerTest, ChangerAndLinkNameEachOther) {
    const Bytes file = SliderWithLink();
    std::string error;
    std::unique_ptr<CPatchView> pView = Load(file.v, &error);
    ASSERT_NE(pView, nullptr) << error;
    auto* pSlider = dynamic_cast<CSliderParamChangerView*>(pView->GetObjects().at(0));
    auto* pLink = dynamic_cast<CParamLinkView*>(pView->GetObjects().at(1));
    ASSERT_NE(pSlider, nullptr);
    ASSERT_NE(pLink, nullptr);
    ASSERT_EQ(pSlider->GetLinks().size(), 1u);
    EXPECT_EQ(pSlider->GetLinks()[0], pLink);
    EXPECT_EQ(pLink->GetChanger(), pSlider);
    // Without its block the link hangs, and goes when the view is attached.
    EXPECT_TRUE(pLink->IsBroken());
    EXPECT_EQ(Store(*pView), file.v);
    EXPECT_TRUE(pView->AttachToWindow(nullptr));
    EXPECT_EQ(pView->GetObjects().size(), 1u);
    EXPECT_TRUE(pSlider->GetLinks().empty());
}

TEST_F(ChangerTest, DamagedRecordsAreRefused) {
    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases;
    {
        Case c{"empty entry in the link list", {}};
        c.file.patchHead(1).newClass("CSliderParamChangerView");
        BaseRecord(c.file, RECT{0, 0, 100, 40}, 3, 0, 0, 0, 0, 1).u16(1).u16(0);
        c.file.patchTail();
        cases.push_back(c);
    }
    {
        Case c{"the same link twice", {}};
        c.file.patchHead(2).newClass("CSliderParamChangerView");
        BaseRecord(c.file, RECT{0, 0, 100, 40}, 3, 0, 0, 0, 0, 1).u16(2);
        c.file.newClass("CParamLinkView").u32(1).u16(2).u16(0).u32(0).u16(0).u32(1).u16(4);
        c.file.u16(6).u16(6).patchTail();
        cases.push_back(c);
    }
    {
        // The link starts at a second slider (object 7), written inside the link's record.
        Case c{"a link of another changer", {}};
        c.file.patchHead(3).newClass("CSliderParamChangerView");
        BaseRecord(c.file, RECT{0, 0, 100, 40}, 3, 0, 0, 0, 0, 1).u16(1);
        c.file.newClass("CParamLinkView").u32(1).u16(2).u16(0).u32(0).u16(0).u32(1);
        c.file.u16(0x8003);
        BaseRecord(c.file, RECT{0, 50, 100, 90}, 3, 0, 0, 0, 0, 1).u16(0);
        c.file.u16(6).u16(7).patchTail();
        cases.push_back(c);
    }
    {
        Case c{"a link missing from its changer's list", {}};
        c.file.patchHead(2).newClass("CSliderParamChangerView");
        BaseRecord(c.file, RECT{0, 0, 100, 40}, 3, 0, 0, 0, 0, 1).u16(0);
        c.file.newClass("CParamLinkView").u32(1).u16(2).u16(0).u32(0).u16(0).u32(1).u16(4);
        c.file.patchTail();
        cases.push_back(c);
    }
    {
        Case c{"a label in the link list", {}};
        c.file.patchHead(1).newClass("CEditParamChangerView");
        BaseRecord(c.file, RECT{0, 0, 100, 40}, 3, 0, 0, 0, 0, 1).u16(1);
        c.file.newClass("CLabelView").u32(1).u16(2).rect(0, 0, 5, 5).str("x").defaultFont();
        c.file.u32(0).u32(1).defaultFont().u32(0).patchTail();
        cases.push_back(c);
    }
    {
        Case c{"a link count beyond the file", {}};
        c.file.patchHead(1).newClass("CSliderParamChangerView");
        BaseRecord(c.file, RECT{0, 0, 100, 40}, 3, 0, 0, 0, 0, 1).u16(0xFFFF).u32(0x7FFFFFFF);
        c.file.patchTail();
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Load(c.file.v, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ChangerTest, TruncatedRecordsAreRefused) {
    Bytes edit;
    edit.patchHead(1).newClass("CEditParamChangerView");
    BaseRecord(edit, RECT{0, 0, 100, 40}, 0, 1, 9, 0, 10, 1).u16(0);
    edit.u32(1).defaultFont().u32(0).patchTail();
    for (const Bytes& file : {SliderWithLink(), edit}) {
        for (size_t n = 0; n < file.v.size(); ++n) {
            SCOPED_TRACE(n);
            std::string error;
            const std::vector<BYTE> cut(file.v.begin(), file.v.begin() + static_cast<long>(n));
            EXPECT_EQ(Load(cut, &error), nullptr);
        }
        std::string error;
        EXPECT_NE(Load(file.v, &error), nullptr) << error;
    }
}

}  // namespace
