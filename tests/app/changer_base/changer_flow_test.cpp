// Values between changers and the linked parameters of the sample blocks: committing, refusing
// and refilling, fanning a value out to a changer's other links, and showing values on the other
// changers of a parameter while the patch is locked.
#include <gtest/gtest.h>

#include "changer_test_support.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/system_params.h"

namespace {

using changertest::ChangerTest;

int StepOf(CBlockView* pCounter) {
    CParamValue value;
    EXPECT_EQ(pCounter->GetBlockInstance()->GetParam(kCounterStep, &value), S_OK);
    return value.GetInt();
}

void SetStep(CBlockView* pCounter, int nStep) {
    EXPECT_EQ(pCounter->GetBlockInstance()->SetParam(kCounterStep, CParamValue(nStep)), S_OK);
}

class ChangerFlowTest : public ChangerTest {
protected:
    ChangerFlowTest() {
        pFirst = Insert(view, CLSID_SampleCounter, POINT{300, 100});
        pSecond = Insert(view, CLSID_SampleCounter, POINT{300, 200});
        pEdit = Place<CEditParamChangerView>(view, RECT{10, 10, 110, 30});
        Link(view, pEdit, pFirst, kCounterStep);
        Link(view, pEdit, pSecond, kCounterStep);
        view.AttachToWindow(nullptr);
    }

    CPatchView view;
    CBlockView* pFirst = nullptr;
    CBlockView* pSecond = nullptr;
    CEditParamChangerView* pEdit = nullptr;
};

TEST_F(ChangerFlowTest, CommittedTextReachesEveryLinkedParameter) {
    pEdit->TypeText("12");
    EXPECT_TRUE(pEdit->IsPending());
    pEdit->ApplyControlValue();
    EXPECT_EQ(StepOf(pFirst), 12);
    EXPECT_EQ(StepOf(pSecond), 12);
    EXPECT_FALSE(pEdit->IsPending());
    EXPECT_EQ(beeps, 0);
}

TEST_F(ChangerFlowTest, RefusedTextIsReplacedByTheFirstParameter) {
    SetStep(pFirst, 7);
    SetStep(pSecond, 9);
    struct Case {
        const char* text;
        int nBeeps;
    };
    // Trailing characters, a trailing space, out of the interval 1..100, and the empty text,
    // which is refused without a beep.
    const Case cases[] = {{"12abc", 1}, {"12 ", 1}, {"101", 1}, {"0", 1}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        beeps = 0;
        pEdit->TypeText(c.text);
        pEdit->ApplyControlValue();
        EXPECT_EQ(beeps, c.nBeeps);
        EXPECT_EQ(pEdit->GetText(), "7");
        EXPECT_FALSE(pEdit->IsPending());
        EXPECT_EQ(StepOf(pFirst), 7);
        // The refill fans the first parameter's value out to the other link.
        EXPECT_EQ(StepOf(pSecond), 7);
        SetStep(pSecond, 9);
    }
}

TEST_F(ChangerFlowTest, SyncFansOutToTheOtherLinksOnly) {
    SetStep(pFirst, 3);
    SetStep(pSecond, 4);
    const CParamValue value(25);
    pEdit->SyncFromParam(pFirst, kCounterStep, &value, FALSE);
    EXPECT_EQ(pEdit->GetText(), "25");
    EXPECT_EQ(StepOf(pSecond), 25);
    // The parameter the value came from is not written again.
    EXPECT_EQ(StepOf(pFirst), 3);

    // Within the same propagation a link is given a value once.
    const CParamValue later(30);
    pEdit->SyncFromParam(pFirst, kCounterStep, &later, TRUE);
    EXPECT_EQ(pEdit->GetText(), "30");
    EXPECT_EQ(StepOf(pSecond), 25);

    // Without a value the block's current one is taken.
    pEdit->SyncFromParam(pSecond, kCounterStep, nullptr, FALSE);
    EXPECT_EQ(pEdit->GetText(), "25");
    EXPECT_EQ(StepOf(pFirst), 25);
}

TEST_F(ChangerFlowTest, LockShowsTheParameterAndUnlockTheDesignText) {
    SetStep(pFirst, 42);
    EXPECT_FALSE(pEdit->IsBoxEnabled());
    EXPECT_EQ(pEdit->GetText(), "Edit Ctrl");
    view.OnLock();
    EXPECT_TRUE(pEdit->IsBoxEnabled());
    EXPECT_EQ(pEdit->GetText(), "42");
    // Changers look the same whether their blocks' schedulers run or not.
    EXPECT_TRUE(pEdit->IsDesignMode());
    pEdit->TypeText("5");
    view.OnUnlock();
    EXPECT_FALSE(pEdit->IsBoxEnabled());
    EXPECT_EQ(pEdit->GetText(), "Edit Ctrl");
    EXPECT_FALSE(pEdit->IsPending());
}

TEST_F(ChangerFlowTest, OtherChangersOfAParameterShowWhatOneSends) {
    auto* pOther = Place<CEditParamChangerView>(view, RECT{10, 50, 110, 70});
    Link(view, pOther, pFirst, kCounterStep);
    auto* pSlider = Place<CSliderParamChangerView>(view, RECT{10, 90, 110, 130});
    Link(view, pSlider, pFirst, kCounterStep);
    pOther->CreateControl(nullptr);
    pSlider->CreateControl(nullptr);
    view.OnLock();

    // Locking showed the first block's step on the changers.
    EXPECT_EQ(pEdit->GetText(), "1");
    EXPECT_EQ(pOther->GetText(), "1");

    // The value shows on the other changers whose main link goes to the parameter: the edit
    // changer's main link is its later one, to the second block.
    pOther->TypeText("33");
    pOther->ApplyControlValue();
    EXPECT_EQ(pSlider->GetPosition(), 32);
    EXPECT_EQ(pEdit->GetText(), "1");

    // So does a value the block reports.
    const CParamValue value(60);
    ztr::NotifyParam(pFirst, kCounterStep, &value, TRUE);
    EXPECT_EQ(pOther->GetText(), "60");
    EXPECT_EQ(pSlider->GetPosition(), 59);
    EXPECT_EQ(pEdit->GetText(), "1");
    ztr::NotifyParam(pSecond, kCounterStep, &value, TRUE);
    EXPECT_EQ(pEdit->GetText(), "60");

    // Nothing shows while the patch is unlocked.
    view.OnUnlock();
    const CParamValue later(70);
    ztr::NotifyParam(pFirst, kCounterStep, &later, TRUE);
    EXPECT_EQ(pOther->GetText(), "Edit Ctrl");
}

TEST_F(ChangerFlowTest, ParameterABlockChangesShowsOnItsChangersAndMarksThePatch) {
    int nModified = 0;
    view.SetModifiedHandler([&] { ++nModified; });
    view.OnLock();
    // The edit changer's main link goes to the second block.
    SetStep(pSecond, 77);
    pSecond->OnParamChanged(kCounterStep);
    EXPECT_EQ(pEdit->GetText(), "77");
    EXPECT_EQ(nModified, 1);
    // The same value told again is no change.
    pSecond->OnParamChanged(kCounterStep);
    EXPECT_EQ(nModified, 1);
    view.OnUnlock();
}

TEST_F(ChangerTest, ChangerOfCommandsKeepsItsControlWhenLocked) {
    CPatchView view;
    CBlockView* pCounter = Insert(view, CLSID_SampleCounter, POINT{300, 100});
    auto* pEdit = Place<CEditParamChangerView>(view, RECT{10, 10, 110, 30});
    Link(view, pEdit, pCounter, 2 + kSystemParamActivation);
    auto* pSlider = Place<CSliderParamChangerView>(view, RECT{10, 50, 110, 90});
    Link(view, pSlider, pCounter, 2 + kSystemParamActivation);
    view.AttachToWindow(nullptr);
    pSlider->SetPosition(5);
    view.OnLock();
    EXPECT_EQ(pEdit->GetText(), "Edit Ctrl");
    EXPECT_TRUE(pEdit->IsBoxEnabled());
    EXPECT_EQ(pSlider->GetPosition(), 5);
    EXPECT_TRUE(pSlider->IsTrackbarEnabled());
    view.OnUnlock();
    EXPECT_EQ(pSlider->GetPosition(), 0);
    EXPECT_FALSE(pSlider->IsTrackbarEnabled());
}

}  // namespace
