// The slider changers: positions from the interval and the step, values from positions and back,
// the vertical slider's top end, a step too small for the trackbar, sizes and descriptions.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "changer_test_support.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/core/param_value.h"

namespace {

using changertest::ChangerTest;

CSliderParamChangerView* SliderOf(const std::unique_ptr<CPatchView>& pView) {
    if (pView == nullptr || pView->GetObjects().size() != 1)
        return nullptr;
    return dynamic_cast<CSliderParamChangerView*>(pView->GetObjects()[0]);
}

std::string ValueText(CSliderParamChangerView* pSlider) {
    CParamValue value;
    EXPECT_TRUE(pSlider->ReadControlValue(value));
    return value.ToString();
}

TEST_F(ChangerTest, PositionsMapOntoTheInterval) {
    struct Case {
        const char* name;
        const char* kind;
        DWORD dwType;
        double dLow, dHigh, dStep;
        int nRangeMax;
        int nPosition;
        const char* value;
    };
    const Case cases[] = {
        {"double, half steps", "CSliderParamChangerView", 1, 0, 10, 0.5, 20, 3, "1.5"},
        {"integer truncates", "CSliderParamChangerView", 0, 0, 10, 0.5, 20, 3, "1"},
        {"negative integer truncates toward zero", "CSliderParamChangerView", 0, -10, 0, 0.75, 14,
         3, "-7"},
        {"last position clamps to high", "CSliderParamChangerView", 1, 0, 10, 3, 4, 4, "10"},
        {"no type gives no value", "CSliderParamChangerView", 3, 0, 10, 1, 10, 4, ""},
        {"vertical top end is high", "CVSliderParamChangerView", 0, 0, 10, 1, 10, 0, "10"},
        {"vertical bottom end is low", "CVSliderParamChangerView", 0, 0, 10, 1, 10, 10, "0"},
        {"vertical third from the top", "CVSliderParamChangerView", 0, 0, 10, 1, 10, 3, "7"},
        {"empty interval", "CSliderParamChangerView", 1, 3, 3, 1, 0, 0, "3"},
        {"stored step 0 stays at low", "CSliderParamChangerView", 1, 0, 5, 0, 5, 2, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CPatchView> pView = LoadSlider(c.kind, c.dwType, c.dLow, c.dHigh, c.dStep);
        CSliderParamChangerView* pSlider = SliderOf(pView);
        ASSERT_NE(pSlider, nullptr);
        pSlider->CreateControl(nullptr);
        EXPECT_EQ(pSlider->GetRangeMax(), c.nRangeMax);
        EXPECT_EQ(pSlider->GetPosition(), 0);
        EXPECT_FALSE(pSlider->IsTrackbarEnabled());
        pSlider->SetPosition(c.nPosition);
        EXPECT_EQ(ValueText(pSlider), c.value);
    }
}

TEST_F(ChangerTest, ValuesPlaceTheThumb) {
    struct Case {
        const char* kind;
        DWORD dwType;
        CParamValue value;
        int nPosition;
    };
    const Case cases[] = {
        {"CSliderParamChangerView", 0, CParamValue(7), 7},
        {"CSliderParamChangerView", 1, CParamValue(2.5), 2},
        {"CSliderParamChangerView", 0, CParamValue(50), 10},
        {"CSliderParamChangerView", 0, CParamValue(-5), 0},
        {"CSliderParamChangerView", 3, CParamValue(7), 0},
        {"CVSliderParamChangerView", 0, CParamValue(7), 3},
        {"CVSliderParamChangerView", 1, CParamValue(10.0), 0},
        {"CVSliderParamChangerView", 1, CParamValue(-1.0), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.value.ToString());
        std::unique_ptr<CPatchView> pView = LoadSlider(c.kind, c.dwType, 0, 10, 1);
        CSliderParamChangerView* pSlider = SliderOf(pView);
        ASSERT_NE(pSlider, nullptr);
        pSlider->CreateControl(nullptr);
        pSlider->SetPosition(5);
        pSlider->WriteControlValue(c.value);
        EXPECT_EQ(pSlider->GetPosition(), c.nPosition);
    }
}

TEST_F(ChangerTest, StepTooSmallForTheTrackbarIsEnlarged) {
    std::unique_ptr<CPatchView> pView = LoadSlider("CSliderParamChangerView", 1, 0, 1, 1e-12);
    CSliderParamChangerView* pSlider = SliderOf(pView);
    ASSERT_NE(pSlider, nullptr);
    TakeMessages();
    pSlider->CreateControl(nullptr);
    EXPECT_EQ(pSlider->GetRangeMax(), INT_MAX);
    EXPECT_EQ(pSlider->GetStep(), 4.656612875245797e-10);
    const std::string strMessage = "Step too small to initialize slider, overriding.\n";
    std::string text = TakeMessages();
    EXPECT_NE(text.find(strMessage), std::string::npos) << text;
    EXPECT_EQ(text.find(strMessage), text.rfind(strMessage));

    // Once more for every range computation with such a step.
    pSlider->SetRange(0, 1, 1e-12);
    text = TakeMessages();
    EXPECT_NE(text.find(strMessage), std::string::npos);
    pSlider->SetPosition(INT_MAX);
    EXPECT_EQ(ValueText(pSlider), "1");
}

TEST_F(ChangerTest, SetRangeRecomputesTheTrackbar) {
    std::unique_ptr<CPatchView> pView = LoadSlider("CSliderParamChangerView", 1, 0, 10, 1);
    CSliderParamChangerView* pSlider = SliderOf(pView);
    ASSERT_NE(pSlider, nullptr);
    // Before the trackbar exists nothing is computed.
    pSlider->SetRange(0, 50, 0);
    EXPECT_EQ(pSlider->GetStep(), 0.5);
    EXPECT_EQ(pSlider->GetRangeMax(), 0);
    pSlider->CreateControl(nullptr);
    EXPECT_EQ(pSlider->GetRangeMax(), 100);
    pSlider->SetRange(0, 50, 0.3);
    EXPECT_EQ(pSlider->GetRangeMax(), 167);
    // A negative step leaves the trackbar a single position.
    pSlider->SetRange(0, 50, -2);
    EXPECT_EQ(pSlider->GetStep(), -2);
    EXPECT_EQ(pSlider->GetRangeMax(), 0);
}

TEST_F(ChangerTest, SlidersKeepTheirSmallestSize) {
    for (const auto& [kind, width, height] : {std::tuple{"CSliderParamChangerView", 40, 29},
                                              std::tuple{"CVSliderParamChangerView", 25, 49}}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CPatchView> pView = LoadSlider(kind, 1, 0, 10, 1);
        CSliderParamChangerView* pSlider = SliderOf(pView);
        ASSERT_NE(pSlider, nullptr);
        pSlider->SetRect(RECT{30, 30, 10, 20}, FALSE);
        EXPECT_EQ(pSlider->GetBoundingRect().left, 10);
        EXPECT_EQ(pSlider->GetBoundingRect().right, 30);
        pSlider->CreateControl(nullptr);
        pSlider->SetRect(RECT{30, 30, 10, 20}, FALSE);
        const RECT& rc = pSlider->GetBoundingRect();
        EXPECT_EQ(rc.left, 10);
        EXPECT_EQ(rc.top, 20);
        EXPECT_EQ(rc.right, 10 + width);
        EXPECT_EQ(rc.bottom, 20 + height);
        EXPECT_EQ(pSlider->GetControlRect().bottom, 20 + height - 5);
    }
}

TEST_F(ChangerTest, SliderDescriptions) {
    std::unique_ptr<CPatchView> pView = LoadSlider("CSliderParamChangerView", 1, 0, 1, 0.1);
    CSliderParamChangerView* pSlider = SliderOf(pView);
    ASSERT_NE(pSlider, nullptr);
    pSlider->CreateControl(nullptr);
    EXPECT_EQ(pSlider->GetDescription(POINT{}),
              "ParamChanger(HorizSliderCtrl); TypeCast(Double); Interval([0, 1]); ");
    pView->OnLock();
    pSlider->SetPosition(5);
    EXPECT_EQ(pSlider->GetDescription(POINT{}),
              "ParamChanger(HorizSliderCtrl); TypeCast(Double); Interval([0, 1]); Position(0.5); ");

    std::unique_ptr<CPatchView> pString = LoadSlider("CVSliderParamChangerView", 2, -2.5, 1e7, 1);
    CSliderParamChangerView* pVertical = SliderOf(pString);
    ASSERT_NE(pVertical, nullptr);
    EXPECT_EQ(pVertical->GetDescription(POINT{}),
              "ParamChanger(VertSliderCtrl); TypeCast();  Interval([-2.5, 1e+07]); ");
}

}  // namespace
