// The edit changer: reading and checking the box, showing clamped values, the spin, the spin
// following the value type, string parameters, the height following the font and the description.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cstring>
#include <string>

#include "changer_test_support.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/system_params.h"

namespace {

using changertest::Bytes;
using changertest::ChangerTest;

// A patch holding one edit changer with the value type and interval as a file gives them.
std::unique_ptr<CPatchView> LoadEdit(DWORD dwType, double dLow, double dHigh, double dStep) {
    Bytes file;
    file.patchHead(1).newClass("CEditParamChangerView").u32(2).u16(2).rect(0, 0, 100, 25);
    file.u32(dwType).f64(dLow).f64(dHigh).f64(dLow).f64(dHigh).f64(dStep).u16(0);
    file.u32(1).defaultFont().u32(0).patchTail();
    std::string error;
    std::unique_ptr<CPatchView> pView = ChangerTest::Load(file.v, &error);
    EXPECT_NE(pView, nullptr) << error;
    return pView;
}

CEditParamChangerView* EditOf(const std::unique_ptr<CPatchView>& pView) {
    if (pView == nullptr || pView->GetObjects().size() != 1)
        return nullptr;
    return dynamic_cast<CEditParamChangerView*>(pView->GetObjects()[0]);
}

TEST_F(ChangerTest, BoxTextIsCheckedAgainstTheInterval) {
    struct Case {
        DWORD dwType;
        double dLow, dHigh;
        const char* text;
        BOOL bAccepted;
        const char* value;
        int nBeeps;
    };
    const Case cases[] = {
        {0, 0.7, 9.9, "0", TRUE, "0", 0},
        {0, 0.7, 9.9, "9", TRUE, "9", 0},
        {0, 0.7, 9.9, "10", FALSE, "", 1},
        {0, 0.7, 9.9, "-1", FALSE, "", 1},
        {0, -9.9, 9.9, "-9", TRUE, "-9", 0},
        {0, 0.7, 9.9, " 5", TRUE, "5", 0},
        {0, 0.7, 9.9, "5.0", FALSE, "", 1},
        {0, 0.7, 9.9, "", FALSE, "", 0},
        {1, 0, 1, "0.25", TRUE, "0.25", 0},
        {1, 0, 1, "1e0", TRUE, "1", 0},
        {1, 0, 1, "1.01", FALSE, "", 1},
        {1, 0, 1, "0.5x", FALSE, "", 1},
        {2, 0, 100, "any text at all", TRUE, "any text at all", 0},
        {2, 0, 100, "", FALSE, "", 0},
        {3, 0, 100, "12", TRUE, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as type " + std::to_string(c.dwType));
        std::unique_ptr<CPatchView> pView = LoadEdit(c.dwType, c.dLow, c.dHigh, 1);
        CEditParamChangerView* pEdit = EditOf(pView);
        ASSERT_NE(pEdit, nullptr);
        beeps = 0;
        pEdit->TypeText(c.text);
        CParamValue value;
        EXPECT_EQ(pEdit->ReadControlValue(value), c.bAccepted);
        EXPECT_EQ(value.ToString(), c.value);
        EXPECT_EQ(beeps, c.nBeeps);
    }
}

TEST_F(ChangerTest, ValuesOutsideTheIntervalShowClampedAndPending) {
    struct Case {
        DWORD dwType;
        CParamValue value;
        const char* text;
        BOOL bPending;
    };
    const Case cases[] = {
        {0, CParamValue(12), "9", TRUE},     {0, CParamValue(5), "5", FALSE},
        {0, CParamValue(-3), "0", TRUE},     {1, CParamValue(12.5), "9.9", TRUE},
        {1, CParamValue(0.7), "0.7", FALSE}, {2, CParamValue(std::string("12")), "12", FALSE},
        {0, CParamValue(), "", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        std::unique_ptr<CPatchView> pView = LoadEdit(c.dwType, 0.7, 9.9, 1);
        CEditParamChangerView* pEdit = EditOf(pView);
        ASSERT_NE(pEdit, nullptr);
        pEdit->TypeText("typed");
        pEdit->WriteControlValue(c.value);
        EXPECT_EQ(pEdit->GetText(), c.text);
        EXPECT_EQ(pEdit->IsPending(), c.bPending);
    }
}

TEST_F(ChangerTest, SpinStepsTheTextWithinTheInterval) {
    std::unique_ptr<CPatchView> pView = LoadEdit(1, 0, 1, 0.1);
    CEditParamChangerView* pEdit = EditOf(pView);
    ASSERT_NE(pEdit, nullptr);
    pEdit->CreateControl(nullptr);
    ASSERT_TRUE(pEdit->HasSpin());
    EXPECT_EQ(pEdit->GetText(), "Edit Ctrl");
    EXPECT_FALSE(pEdit->IsPending());

    struct Case {
        const char* from;
        int nDelta;
        const char* to;
    };
    const Case cases[] = {
        {"0.95", 1, "1"}, {"1", 1, "1"},    {"0.5 ", 1, "0.6"}, {"0.05", -1, "0"},
        {"abc", 1, ""},   {"0.5x", -1, ""}, {"", 1, "0.1"},     {"0.3", -1, "0.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        pEdit->TypeText(c.from);
        pEdit->SetPending(FALSE);
        pEdit->StepSpin(c.nDelta);
        EXPECT_EQ(pEdit->GetText(), c.to);
        EXPECT_TRUE(pEdit->IsPending());
    }
}

TEST_F(ChangerTest, SpinFollowsTheValueType) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{300, 100});
    auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 10, 110, 30});
    pEdit->CreateControl(nullptr);
    EXPECT_FALSE(pEdit->HasSpin());

    CParamLinkView* pStep = Link(view, pEdit, pCounter, kCounterStep);
    EXPECT_TRUE(pEdit->HasSpin());
    EXPECT_EQ(pEdit->GetSpinLow(), 1);
    EXPECT_EQ(pEdit->GetSpinHigh(), 100);
    EXPECT_EQ(pEdit->GetSpinStep(), 1);
    pEdit->SetRange(10, 20, 0);
    EXPECT_EQ(pEdit->GetSpinLow(), 10);
    EXPECT_EQ(pEdit->GetSpinHigh(), 20);
    EXPECT_EQ(pEdit->GetSpinStep(), 0.1);

    view.RemoveObject(pStep, FALSE);
    EXPECT_FALSE(pEdit->HasSpin());
    Link(view, pEdit, pCounter, 2 + kSystemParamLabel);
    EXPECT_EQ(pEdit->GetValueType(), ZTRP_STRING_CAST);
    EXPECT_FALSE(pEdit->HasSpin());
}

TEST_F(ChangerTest, StringParameterTakesTheTextUnchanged) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{300, 100});
    auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 10, 110, 30});
    Link(view, pEdit, pCounter, 2 + kSystemParamLabel);
    pEdit->CreateControl(nullptr);
    pEdit->TypeText(" Counter 12abc ");
    pEdit->ApplyControlValue();
    EXPECT_EQ(pCounter->GetBlockInstance()->GetLabel(), " Counter 12abc ");
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(pEdit->IsPending());

    // The empty text is refused quietly and the label shown again.
    pEdit->TypeText("");
    pEdit->ApplyControlValue();
    EXPECT_EQ(pCounter->GetBlockInstance()->GetLabel(), " Counter 12abc ");
    EXPECT_EQ(pEdit->GetText(), " Counter 12abc ");
    EXPECT_EQ(beeps, 0);
}

TEST_F(ChangerTest, HeightFollowsTheFont) {
    CPatchView view;
    auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 10, 12, 200});
    // Before the control exists the rectangle is taken as it is.
    EXPECT_EQ(pEdit->GetBoundingRect().bottom, 200);
    pEdit->CreateControl(nullptr);

    for (LONG lfHeight : {-13, -24, 30}) {
        SCOPED_TRACE(lfHeight);
        LOGFONT lf = view.GetPatchFont().GetLogFont();
        lf.lfHeight = lfHeight;
        pEdit->SetFont(lf);
        const QFontMetrics metrics(pEdit->GetFontRecord().ToQFont());
        const LONG text = metrics.height();
        const RECT& rc = pEdit->GetBoundingRect();
        EXPECT_EQ(rc.top, 10);
        EXPECT_EQ(rc.bottom - rc.top, text + 9);
        EXPECT_EQ(rc.right - rc.left, metrics.horizontalAdvance("MgO"));
        const RECT& control = pEdit->GetControlRect();
        EXPECT_EQ(control.bottom - control.top, text + 4);
        const RECT& inner = pEdit->GetInnerRect();
        EXPECT_EQ(inner.left, control.left + 1);
        EXPECT_EQ(inner.top, control.top + 1);
        EXPECT_EQ(inner.right, control.right - 1);
        EXPECT_EQ(inner.bottom, control.bottom - 1);
    }
    pEdit->MoveBy(SIZE{3, -2}, FALSE);
    EXPECT_EQ(pEdit->GetInnerRect().left, 14);
    EXPECT_EQ(pEdit->GetInnerRect().top, 9);
}

TEST_F(ChangerTest, EditDescription) {
    std::unique_ptr<CPatchView> pView = LoadEdit(0, 1, 100, 1);
    CEditParamChangerView* pEdit = EditOf(pView);
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetDescription(POINT{}),
              "ParamChanger(EditCtrl); FontFaceName(Arial); TypeCast(Integer);  Interval([1, "
              "100]); ");
    std::unique_ptr<CPatchView> pNone = LoadEdit(3, -0.5, 2.25, 1);
    EXPECT_EQ(EditOf(pNone)->GetDescription(POINT{}),
              "ParamChanger(EditCtrl); FontFaceName(Arial); TypeCast(None);  Interval([-0.5, "
              "2.25]); ");
}

}  // namespace
