// The changers' live controls in a locked, running patch: typing and spinning in an edit box,
// sliding, clicking a button and a check box, choosing in a drop-down list, a key press firing a
// key command and a timer command firing only while the patch runs; each value reaches the
// block's parameter through its scheduler's queue.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include "editor_fixture.h"
#include "generic_clsids.h"
#include "typed_characters.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/live_controls.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"

namespace editortest {
namespace {

constexpr int kPeriod = 0;            // PeriodicBang
constexpr int kSwitchOnOff = 2;       // Switch
constexpr int kSwitchPinCommand = 0;  // the Switch command's place among the exported pins
constexpr int kSwitchPinOnOff = 1;

class EditorLiveTest : public EditorTest {
protected:
    // A bang every 20 ms into a switch: both blocks run on the bang's scheduler.
    void SetUp() override {
        NewDocument();
        pBang = DropBlock(CLSID_GenericPeriodicBang, POINT{300, 400});
        pSwitch = DropBlock(CLSID_GenericSwitch, POINT{500, 400});
        pBang->GetBlockInstance()->SetParam(kPeriod, CParamValue(20));
        DrawLink(OutputPin(pBang, 0), InputPin(pSwitch, 0));
        ASSERT_EQ(pSwitch->GetInputLinks().size(), 1u);
    }

    // The changer placed over the rectangle and linked to the block's exported pin.
    template <typename T>
    T* Place(UINT nTool, POINT from, POINT to, CBlockView* pBlock, int nPin) {
        auto* pChanger = dynamic_cast<T*>(PlaceControl(nTool, from, to));
        EXPECT_NE(pChanger, nullptr);
        if (pChanger == nullptr)
            return nullptr;
        DrawLink(PinCentre(pChanger, 0), ParamPin(pBlock, nPin));
        EXPECT_EQ(pChanger->GetLinks().size(), 1u);
        return pChanger;
    }

    void LockAndStart() {
        document->OnLockAndStart();
        ASSERT_TRUE(PumpUntil([&] { return document->IsPatchLocked() && Enabled(32775); }))
            << TakeMessages();
        View().SyncLiveControls();
    }

    template <typename W>
    W* Widget(CObjectView* pChanger) {
        View().SyncLiveControls();
        QWidget* pWidget = View().GetLiveControls().GetWidget(pChanger->GetControlID());
        EXPECT_NE(pWidget, nullptr);
        if (auto* p = qobject_cast<W*>(pWidget))
            return p;
        return pWidget != nullptr ? pWidget->findChild<W*>() : nullptr;
    }

    // Waits until the block's parameter holds the integer (set on its scheduler's thread).
    bool ParamBecomes(CBlockView* pBlock, int nParam, int nValue) {
        return PumpUntil([&] {
            CParamValue value;
            pBlock->GetBlockInstance()->GetParam(nParam, &value);
            return value.GetInt() == nValue;
        });
    }

    int SwitchState() {
        CParamValue value;
        pSwitch->GetBlockInstance()->GetParam(kSwitchOnOff, &value);
        return value.GetInt();
    }

    void TearDown() override { Unlock(*document); }

    CBlockView* pBang = nullptr;
    CBlockView* pSwitch = nullptr;
};

TEST_F(EditorLiveTest, TypingAndSpinningInTheEditBoxSetTheParameterOnEnter) {
    auto* pEdit =
        Place<CEditParamChangerView>(kCmdToolEdit, POINT{40, 40}, POINT{160, 70}, pBang, 0);
    ASSERT_NE(pEdit, nullptr);
    auto* pLine = Widget<QLineEdit>(pEdit);
    ASSERT_NE(pLine, nullptr);
    EXPECT_FALSE(pLine->isEnabled()) << "design time";
    EXPECT_EQ(pLine->text(), "Edit Ctrl");

    LockAndStart();
    ASSERT_TRUE(pLine->isEnabled());
    EXPECT_EQ(pLine->text(), "20") << "the parameter's value";
    pLine->selectAll();
    QTest::keyClicks(pLine, "45");
    EXPECT_TRUE(pEdit->IsPending());
    QTest::keyClick(pLine, Qt::Key_Return);
    EXPECT_FALSE(pEdit->IsPending());
    EXPECT_TRUE(ParamBecomes(pBang, kPeriod, 45));

    // The up arrow steps the text; only Enter sends it.
    auto* pUp = pLine->parentWidget()->findChild<QToolButton*>("up");
    ASSERT_NE(pUp, nullptr);
    ASSERT_TRUE(pUp->isVisible());
    QTest::mouseClick(pUp, Qt::LeftButton);
    View().SyncLiveControls();
    EXPECT_EQ(pLine->text(), "46");
    EXPECT_TRUE(pEdit->IsPending());
    QTest::keyClick(pLine, Qt::Key_Return);
    EXPECT_TRUE(ParamBecomes(pBang, kPeriod, 46));

    // A text that is no number beeps and shows the parameter again.
    pLine->selectAll();
    QTest::keyClicks(pLine, "fast");
    QTest::keyClick(pLine, Qt::Key_Return);
    EXPECT_EQ(beeps, 1);
    View().SyncLiveControls();
    EXPECT_EQ(pLine->text(), "46");
}

// Parameter texts are bytes of the Windows ANSI code page: the edit box of a string parameter shows
// the characters they stand for and sends what is typed as the code page's bytes, a character it
// cannot hold as '?' with one warning however many keys brought such characters.
TEST_F(EditorLiveTest, TheEditBoxOfAStringParameterTypesInTheCodePage) {
    constexpr int kText = 1;  // the generator's "String"
    CBlockView* pText = DropBlock(CLSID_GenericGenerator, POINT{500, 200});
    ASSERT_NE(pText, nullptr);
    pText->GetBlockInstance()->SetParam(kText, CParamValue(std::string("5 \x80")));
    const int nPin = pText->SetExported(kText, TRUE);
    pText->UpdateLayout();
    auto* pEdit =
        Place<CEditParamChangerView>(kCmdToolEdit, POINT{40, 40}, POINT{160, 70}, pText, nPin);
    ASSERT_NE(pEdit, nullptr);
    LockAndStart();
    auto* pLine = Widget<QLineEdit>(pEdit);
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->text(), QStringLiteral("5 \u20AC"));

    TakeMessages();
    pLine->selectAll();
    apptest::TypeCharacters(pLine, QStringLiteral("\u00BD k\u03A9 \u03A9"));
    QTest::keyClick(pLine, Qt::Key_Return);
    EXPECT_TRUE(PumpUntil([&] {
        CParamValue value;
        pText->GetBlockInstance()->RefreshParamFromBlock(kText);
        pText->GetBlockInstance()->GetParam(kText, &value);
        return value.GetString() == "\xBD k? ?";
    }));
    const std::string messages = TakeMessages();
    const size_t nFirst = messages.find("were stored as '?'");
    EXPECT_NE(nFirst, std::string::npos) << messages;
    EXPECT_EQ(messages.find("were stored as '?'", nFirst + 1), std::string::npos) << messages;
}

TEST_F(EditorLiveTest, SlidingAndChoosingSendTheirValues) {
    auto* pSlider = Place<CSliderParamChangerView>(kCmdToolHorizontalSlider, POINT{40, 40},
                                                   POINT{240, 80}, pBang, 0);
    ASSERT_NE(pSlider, nullptr);
    auto* pCombo =
        Place<CComboParamChangerView>(kCmdToolComboBox, POINT{40, 140}, POINT{200, 240}, pBang, 0);
    ASSERT_NE(pCombo, nullptr);
    pCombo->GetItems().Add("slow", 90);
    pCombo->GetItems().Add("fast", 30);
    pCombo->GetItems().Add("too slow", 500);

    auto* pTrack = Widget<QSlider>(pSlider);
    ASSERT_NE(pTrack, nullptr);
    EXPECT_FALSE(pTrack->isEnabled());
    LockAndStart();
    ASSERT_TRUE(pTrack->isEnabled());
    pTrack->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(ParamBecomes(pBang, kPeriod, static_cast<int>(pSlider->GetHigh())));

    auto* pList = Widget<QComboBox>(pCombo);
    ASSERT_NE(pList, nullptr);
    ASSERT_TRUE(pList->isEnabled());
    ASSERT_EQ(pList->count(), 2) << "the item outside the interval is not offered";
    EXPECT_EQ(pList->itemText(1), "fast");
    pList->setCurrentIndex(1);
    emit pList->activated(1);
    EXPECT_TRUE(ParamBecomes(pBang, kPeriod, 30));
}

TEST_F(EditorLiveTest, ButtonsCheckBoxesKeysAndTimersFireTheirCommands) {
    auto* pButton = Place<CCommandParamChangerView>(kCmdToolCommand, POINT{40, 40}, POINT{160, 80},
                                                    pSwitch, kSwitchPinCommand);
    ASSERT_NE(pButton, nullptr);
    auto* pKey = Place<CCommandParamChangerView>(kCmdToolCommand, POINT{40, 120}, POINT{160, 160},
                                                 pSwitch, kSwitchPinCommand);
    ASSERT_NE(pKey, nullptr);
    pKey->SetEventMode(1, 0, 'K');
    auto* pCheck = Place<CCheckBoxParamChangerView>(kCmdToolCheckBox, POINT{40, 280},
                                                    POINT{200, 310}, pSwitch, kSwitchPinOnOff);
    ASSERT_NE(pCheck, nullptr);

    auto* pPush = Widget<QPushButton>(pButton);
    ASSERT_NE(pPush, nullptr);
    EXPECT_FALSE(pPush->isEnabled());
    EXPECT_EQ(View().GetLiveControls().GetWidget(pKey->GetControlID()), nullptr)
        << "a key command shows its event as text, not a button";

    LockAndStart();
    auto* pBox = Widget<QCheckBox>(pCheck);
    ASSERT_NE(pBox, nullptr);
    ASSERT_TRUE(pBox->isEnabled());
    const int nStart = SwitchState();
    EXPECT_EQ(pBox->isChecked(), nStart != 0);

    // A click on the check box sends its new state.
    QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(6, pBox->height() / 2));
    EXPECT_TRUE(ParamBecomes(pSwitch, kSwitchOnOff, nStart != 0 ? 0 : 1));

    // The button fires the switch's command, which turns it round.
    ASSERT_TRUE(pPush->isEnabled());
    const int nBefore = SwitchState();
    QTest::mouseClick(pPush, Qt::LeftButton);
    EXPECT_TRUE(ParamBecomes(pSwitch, kSwitchOnOff, nBefore != 0 ? 0 : 1));

    // K fires the key command, also while another control has the focus.
    const int nBeforeKey = SwitchState();
    QTest::keyClick(&View(), Qt::Key_K);
    EXPECT_TRUE(ParamBecomes(pSwitch, kSwitchOnOff, nBeforeKey != 0 ? 0 : 1));
    const int nBeforeFocus = SwitchState();
    QTest::keyClick(pBox, Qt::Key_K);
    EXPECT_TRUE(ParamBecomes(pSwitch, kSwitchOnOff, nBeforeFocus != 0 ? 0 : 1));
}

TEST_F(EditorLiveTest, ATimerCommandFiresOnlyWhileThePatchRuns) {
    auto* pTimer = Place<CCommandParamChangerView>(kCmdToolCommand, POINT{40, 40}, POINT{160, 80},
                                                   pSwitch, kSwitchPinCommand);
    ASSERT_NE(pTimer, nullptr);
    pTimer->SetEventMode(6, 30, 0);
    EXPECT_EQ(pTimer->GetDisplayText(), "30 ms");

    // Locked but not started: no firing.
    document->ToggleLock();
    ASSERT_TRUE(
        PumpUntil([&] { return document->IsPatchLocked() && !document->IsChangeInProgress(); }));
    const int nLocked = SwitchState();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(SwitchState(), nLocked);

    // Running: the switch turns round again and again.
    document->StartPatch();
    const int nFirst = SwitchState();
    EXPECT_TRUE(PumpUntil([&] { return SwitchState() != nFirst; }));
    const int nSecond = SwitchState();
    EXPECT_TRUE(PumpUntil([&] { return SwitchState() != nSecond; }));

    // Stopped: no more.
    document->StopPatch();
    ASSERT_TRUE(PumpUntil([&] { return !Enabled(32775); }));
    clock.restart();
    while (clock.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int nStopped = SwitchState();
    clock.restart();
    while (clock.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(SwitchState(), nStopped);
}

}  // namespace
}  // namespace editortest
