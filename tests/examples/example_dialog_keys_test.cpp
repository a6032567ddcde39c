// A block dialog opened as a user opens it, from the Block menu with the block selected: Enter in
// a value's field ends the edit as a click elsewhere does. The value waits, Apply
// lights, and OK, Apply or Cancel decide: Cancel leaves the block's value as it was, Apply
// takes the typed one.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <string>

#include "main_window_support.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/param_grid.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"

namespace {

using mwtest::ProgramRun;
using mwtest::PumpUntil;

CBlockView* BlockNamed(CPatchView& patch, const std::string& strName) {
    for (CObjectView* pObject : patch.GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock != nullptr &&
            pBlock->GetBlockInstance()->GetName().find(strName) != std::string::npos)
            return pBlock;
    }
    return nullptr;
}

// The dialog of the block, opened from the Block menu's Set Params with the block selected;
// NULL (after a failure) when it did not come up.
CBlockDlg* OpenFromTheMenu(CMainFrame& frame, CZontaraView& view, CBlockView& block) {
    view.GetPatchView()->SelectObjects({&block});
    EXPECT_TRUE(mwtest::Trigger(frame, kCmdSetParams));
    const bool bOpen = PumpUntil([&block] {
        CBlockDlg* pDialog = block.FindDialog();
        return pDialog != nullptr && pDialog->IsOpen() && pDialog->GetWindow() != nullptr &&
               pDialog->GetWindow()->isVisible();
    });
    EXPECT_TRUE(bOpen) << "Set Params opened no dialog";
    mwtest::Pump();
    return bOpen ? block.FindDialog() : nullptr;
}

// The first number of the block's own that the user may change now.
int FirstNumberParam(CBlockInstance& instance) {
    for (int nID = 0; nID < instance.GetNumParams(); ++nID) {
        const ZTR_PARAM_INFO* pInfo = instance.GetParamInfo(nID);
        if (pInfo != nullptr &&
            (pInfo->type == ZTRP_INTEGER_PARAM || pInfo->type == ZTRP_DOUBLE_PARAM) &&
            (pInfo->dwFlags & ZTRP_DESIGNTIME_FLAG) != 0 && instance.IsParamEnabled(nID))
            return nID;
    }
    return -1;
}

double ValueOf(CBlockInstance& instance, int nID) {
    CParamValue value;
    instance.GetParam(nID, &value);
    return value.GetType() == ZTRP_INTEGER_CAST ? value.GetInt() : value.GetDouble();
}

// A value other than the block's own, inside the parameter's bounds.
std::string OtherValue(const ZTR_PARAM_INFO& info, double dNow) {
    const bool bRoomAbove = (info.dwFlags & ZTRP_HASMAX_FLAG) == 0 || dNow + 1 <= info.dMax;
    const double dOther = bRoomAbove ? dNow + 1 : dNow - 1;
    return info.type == ZTRP_INTEGER_PARAM ? std::to_string(static_cast<int>(dOther))
                                           : CParamValue(dOther).ToString();
}

QPushButton* Button(const CBlockDlg& dialog, const char* pszText) {
    for (QPushButton* pButton : dialog.GetWindow()->findChildren<QPushButton*>()) {
        if (pButton->text() == QString::fromLatin1(pszText))
            return pButton;
    }
    return nullptr;
}

TEST(ExampleDialogKeys, EnterInAValueEndsTheEditAndOkApplyOrCancelDecide) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    frame.showMaximized();
    CZontaraDoc* pDocument = mwtest::OpenExampleCopy(run, "sine.ztr");
    ASSERT_NE(pDocument, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return pDocument->GetView()->isVisible(); }));
    CZontaraView& view = *pDocument->GetView();
    CBlockView* pBlock = BlockNamed(*view.GetPatchView(), "Generator");
    ASSERT_NE(pBlock, nullptr);
    CBlockInstance& instance = *pBlock->GetBlockInstance();
    const int nID = FirstNumberParam(instance);
    ASSERT_GE(nID, 0) << "the generator has no number to change";
    const double dBefore = ValueOf(instance, nID);
    const std::string strOther = OtherValue(*instance.GetParamInfo(nID), dBefore);

    // Typed, Enter, then Cancel: the block keeps its value.
    struct Decision {
        const char* button;
        bool bTaken;
    };
    for (const Decision& decision : {Decision{"Cancel", false}, Decision{"Apply", true}}) {
        SCOPED_TRACE(decision.button);
        CBlockDlg* pDialog = OpenFromTheMenu(frame, view, *pBlock);
        ASSERT_NE(pDialog, nullptr);
        QPushButton* pApply = pDialog->GetApplyButton();
        ASSERT_NE(pApply, nullptr);
        EXPECT_FALSE(pApply->isEnabled());
        auto* pEdit = qobject_cast<QLineEdit*>(pDialog->GetGrid()->GetEditor(nID));
        ASSERT_NE(pEdit, nullptr);
        ASSERT_FALSE(pEdit->isReadOnly());
        pDialog->GetWindow()->activateWindow();
        pEdit->setFocus();
        ASSERT_TRUE(PumpUntil([&] { return pEdit->hasFocus(); }));
        QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pEdit, QString::fromStdString(strOther));
        QTest::keyClick(pEdit, Qt::Key_Return);
        mwtest::Pump();
        // The edit has ended; the value waits for the user's decision.
        EXPECT_FALSE(pEdit->hasFocus());
        EXPECT_TRUE(pApply->isEnabled());
        EXPECT_TRUE(pDialog->IsOpen());
        EXPECT_EQ(pEdit->text().toStdString(), strOther);
        EXPECT_EQ(ValueOf(instance, nID), dBefore);
        if (decision.bTaken) {
            ASSERT_TRUE(QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR)));
            EXPECT_TRUE(pDialog->GetWindow()->grab().save(
                QStringLiteral(ZTR_SCREENSHOT_DIR "/block_dialog_after_enter.png")));
        }

        QPushButton* pButton = Button(*pDialog, decision.button);
        ASSERT_NE(pButton, nullptr);
        QTest::mouseClick(pButton, Qt::LeftButton);
        mwtest::Pump();
        EXPECT_EQ(ValueOf(instance, nID),
                  decision.bTaken ? std::strtod(strOther.c_str(), nullptr) : dBefore);
        if (decision.bTaken) {
            EXPECT_FALSE(pApply->isEnabled());
            QTest::mouseClick(Button(*pDialog, "OK"), Qt::LeftButton);
        }
        ASSERT_TRUE(PumpUntil([&] { return !pDialog->IsOpen(); }));
    }
}

}  // namespace
