// The block dialog and its parameter grid on real blocks, opened from the patch window's
// commands: typed values wait for Apply and are checked against their bounds, choices and
// commands act at once, values reach a running block through its scheduler, export checks are one
// undoable edit, Cancel drops what waits, and the dialog comes back where it was after a save and
// a load.
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "dialog_fixture.h"
#include "everything_ids.h"
#include "generic_clsids.h"
#include "platform/qt/ansi_string.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/param_grid.h"
#include "zontara/app/dialogs/profiling_displays.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/param_export_edit.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/system_params.h"
#include "zontara/core/view_notices.h"

namespace dlgtest {
namespace {

constexpr const char* kRefused = "Invalid or out of range value.";

CParamValue ValueOf(CBlockView* pBlock, int nParam) {
    CParamValue value;
    // The host keeps its copy of a value the block changes by itself until asked to read it.
    pBlock->GetBlockInstance()->RefreshParamFromBlock(nParam);
    pBlock->GetBlockInstance()->GetParam(nParam, &value);
    return value;
}

// Replaces the editor's text as a user does: select all, erase, type.
void TypeInto(QWidget* pEditor, const QString& text) {
    auto* pEdit = qobject_cast<QLineEdit*>(pEditor);
    ASSERT_NE(pEdit, nullptr);
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Backspace);
    QTest::keyClicks(pEdit, text);
}

QStringList TabTexts(const CBlockDlg& dialog) {
    QStringList texts;
    for (int i = 0; i < dialog.GetTabs()->count(); ++i)
        texts << dialog.GetTabs()->tabText(i);
    return texts;
}

class BlockDialogTest : public DialogTest {
protected:
    CBlockDlg* OpenParams(CZontaraDoc& document, CBlockView* pBlock) {
        EXPECT_TRUE(RunCommand(document, pBlock, kCmdSetParams));
        CBlockDlg* pDialog = pBlock->FindDialog();
        EXPECT_TRUE(pDialog != nullptr && pDialog->IsOpen());
        return pDialog;
    }
    // The document's patch saved to a file of the test's folder and loaded from it again.
    std::unique_ptr<CPatchView> SavedAndLoaded(CZontaraDoc& document, const std::string& strName) {
        const std::string strPath = TempPath(strName);
        std::string strError;
        if (!ztr::SavePatchFile(strPath, *document.GetView()->GetPatchView(), &strError)) {
            ADD_FAILURE() << strError;
            return nullptr;
        }
        std::unique_ptr<CPatchView> pLoaded = ztr::LoadPatchFile(strPath, &strError);
        EXPECT_NE(pLoaded, nullptr) << strError;
        return pLoaded;
    }
};

TEST_F(BlockDialogTest, TypedIntegersWaitForApplyAndAreCheckedAgainstTheTruncatedBounds) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    CBlockDlg* pDialog = OpenParams(*pDocument, pBlock);
    ASSERT_NE(pDialog, nullptr);
    ParamPropTree* pGrid = pDialog->GetGrid();
    // "Count" is declared with the bounds [0.9, 10.7].
    struct Case {
        const char* text;
        bool accepted;
        int value;
    };
    const Case cases[] = {{"10", true, 10}, {"0", true, 0},    {"11", false, 5},
                          {"-1", false, 5}, {"3x", false, 5},  {"", true, 0},
                          {" 7", true, 7},  {"+4", true, 4},   {"99999999999", false, 5},
                          {"4 ", false, 5}, {"0x10", false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pBlock->GetBlockInstance()->SetParam(kEverythingCount, CParamValue(5));
        pGrid->UpdateParam(kEverythingCount);
        TakeMessages();
        TypeInto(pGrid->GetEditor(kEverythingCount), QString::fromLatin1(c.text));
        EXPECT_TRUE(pDialog->GetApplyButton()->isEnabled());
        EXPECT_EQ(ValueOf(pBlock, kEverythingCount).GetInt(), 5);
        QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
        EXPECT_EQ(ValueOf(pBlock, kEverythingCount).GetInt(), c.value);
        EXPECT_EQ(TakeMessages().find(kRefused) != std::string::npos, !c.accepted);
        EXPECT_FALSE(pDialog->GetApplyButton()->isEnabled());
        // A refused value gives the item the block's value back.
        EXPECT_EQ(qobject_cast<QLineEdit*>(pGrid->GetEditor(kEverythingCount))->text(),
                  c.accepted ? QString::fromLatin1(c.text) : QStringLiteral("5"));
    }
}

TEST_F(BlockDialogTest, OpensAsLargeAsItsNamesNeedAndItsColumnsResize) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    CBlockDlg* pDialog = OpenParams(*pDocument, pBlock);
    ASSERT_NE(pDialog, nullptr);
    QTreeWidget* pTree = pDialog->GetGrid()->GetTree();
    pDialog->GetGrid()->ExpandParams(TRUE);
    pDialog->GetGrid()->ExpandExtended(TRUE);
    pDialog->GetGrid()->ExpandExported(TRUE);
    QApplication::processEvents();

    // Every name is shown whole: its text fits the room its row gives it.
    const QFontMetrics metrics(pTree->font());
    int nItems = 0;
    for (QTreeWidgetItemIterator it(pTree); *it != nullptr; ++it, ++nItems) {
        const QRect room = pTree->visualItemRect(*it);
        ASSERT_FALSE(room.isEmpty()) << (*it)->text(0).toStdString();
        const int nTextRight = room.left() + metrics.horizontalAdvance((*it)->text(0));
        EXPECT_LE(nTextRight, pTree->columnWidth(0)) << (*it)->text(0).toStdString();
    }
    EXPECT_GT(nItems, 10);
    // The window holds the names and an editor beside them.
    EXPECT_GE(pTree->viewport()->width(), pTree->columnWidth(0) + 100);
    EXPECT_GT(pDialog->GetWindow()->width(), CBlockDlg::kMinTrackWidth);

    // The border between names and values moves, and a larger window widens the values.
    QHeaderView* pHeader = pTree->header();
    EXPECT_FALSE(pHeader->isHidden());
    pHeader->resizeSection(0, pTree->columnWidth(0) + 40);
    const int nNames = pTree->columnWidth(0);
    const int nValues = pTree->columnWidth(1);
    pDialog->GetWindow()->resize(pDialog->GetWindow()->width() + 200,
                                 pDialog->GetWindow()->height());
    QApplication::processEvents();
    EXPECT_EQ(pTree->columnWidth(0), nNames);
    EXPECT_GT(pTree->columnWidth(1), nValues);

    // Editing a value turns Apply on.
    ASSERT_FALSE(pDialog->GetApplyButton()->isEnabled());
    TypeInto(pDialog->GetGrid()->GetEditor(kEverythingCount), QStringLiteral("7"));
    EXPECT_TRUE(pDialog->GetApplyButton()->isEnabled());
}

TEST_F(BlockDialogTest, DoublesAndStringsAreReadWholeInTheCLocale) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    CBlockDlg* pDialog = OpenParams(*pDocument, pBlock);
    ParamPropTree* pGrid = pDialog->GetGrid();
    pGrid->GetTree()->setCurrentItem(pGrid->GetParamItem(kEverythingGain));
    EXPECT_EQ(pGrid->GetDescriptionText().toStdString(),
              "   Type: Double;  Bounds: (-inf, 12.5]\n   Flags: DesignTime; RunTime; ");
    struct Case {
        const char* text;
        double value;
    };
    // Gain: at most 12.5; a comma is no decimal point here.
    const Case cases[] = {{"2.25", 2.25}, {"12.5", 12.5}, {"12.6", -1.5}, {"1,5", -1.5},
                          {"-3e2", -300}, {"nan", -1.5},  {"", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pBlock->GetBlockInstance()->SetParam(kEverythingGain, CParamValue(-1.5));
        pGrid->UpdateParam(kEverythingGain);
        TypeInto(pGrid->GetEditor(kEverythingGain), QString::fromLatin1(c.text));
        QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
        EXPECT_DOUBLE_EQ(ValueOf(pBlock, kEverythingGain).GetDouble(), c.value);
    }
    // Two waiting values: a refused one does not stop the other.
    TakeMessages();
    TypeInto(pGrid->GetEditor(kEverythingCount), QStringLiteral("99"));
    TypeInto(pGrid->GetEditor(kEverythingName), QStringLiteral("lid; 2"));
    QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
    EXPECT_EQ(ValueOf(pBlock, kEverythingName).GetString(), "lid; 2");
    EXPECT_NE(TakeMessages().find(kRefused), std::string::npos);
}

// Labels and string values are bytes of the Windows ANSI code page: each byte from 0x20 up, pasted
// into the grid as the character it stands for, is stored as that byte and saved and loaded as it.
TEST_F(BlockDialogTest, LabelAndStringValuesKeepEveryCodePageByteThroughTheGridAndTheFile) {
    std::string all;
    for (int c = 0x20; c <= 0xFF; ++c)
        all += static_cast<char>(c);
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    CBlockDlg* pDialog = OpenParams(*pDocument, pBlock);
    ParamPropTree* pGrid = pDialog->GetGrid();
    const int nLabel = pBlock->GetBlockInstance()->GetNumParams() + kSystemParamLabel;
    for (const int nParam : {static_cast<int>(kEverythingName), nLabel}) {
        auto* pEdit = qobject_cast<QLineEdit*>(pGrid->GetEditor(nParam));
        ASSERT_NE(pEdit, nullptr);
        pEdit->selectAll();
        pEdit->insert(ztr::AnsiToQString(all));
    }
    TakeMessages();
    QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), "");
    EXPECT_EQ(ValueOf(pBlock, kEverythingName).GetString(), all);
    EXPECT_EQ(pBlock->GetBlockInstance()->GetLabel(), all);

    std::unique_ptr<CPatchView> pLoaded = SavedAndLoaded(*pDocument, "every byte.ztr");
    ASSERT_NE(pLoaded, nullptr);
    auto* pLoadedBlock = dynamic_cast<CBlockView*>(pLoaded->GetObjects().at(0));
    ASSERT_NE(pLoadedBlock, nullptr);
    EXPECT_EQ(pLoadedBlock->GetBlockInstance()->GetLabel(), all);
    EXPECT_EQ(ValueOf(pLoadedBlock, kEverythingName).GetString(), all);
    // The grid of the loaded block shows the same characters again.
    CBlockDlg* pReopened = pLoadedBlock->FindDialog();
    ASSERT_TRUE(pReopened != nullptr && pReopened->IsOpen());
    EXPECT_EQ(qobject_cast<QLineEdit*>(pReopened->GetGrid()->GetEditor(kEverythingName))->text(),
              ztr::AnsiToQString(all));
    pLoaded.reset();
    Pump();
}

TEST_F(BlockDialogTest, ChoicesAndCommandsOfAGenericSwitchActAtOnce) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_GenericSwitch});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    CBlockDlg* pDialog = OpenParams(*pDocument, pBlock);
    ParamPropTree* pGrid = pDialog->GetGrid();
    constexpr int kSwitchCommand = 0;
    constexpr int kMode = 1;
    constexpr int kOnOff = 2;

    auto* pMode = qobject_cast<QComboBox*>(pGrid->GetEditor(kMode));
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->count(), 2);
    // Chosen with the keyboard, as a user does with the list closed.
    QTest::keyClick(pMode, Qt::Key_Down);
    Pump();
    EXPECT_EQ(ValueOf(pBlock, kMode).GetInt(), 1);
    EXPECT_FALSE(pDialog->GetApplyButton()->isEnabled());
    // The block renamed its command when the mode changed; the grid follows its notice.
    Pump();
    EXPECT_EQ(pGrid->GetParamItem(kSwitchCommand)->text(0), QStringLiteral("Trigger"));

    auto* pOnOff = qobject_cast<QComboBox*>(pGrid->GetEditor(kOnOff));
    ASSERT_NE(pOnOff, nullptr);
    EXPECT_EQ(pOnOff->itemText(0), QStringLiteral("False"));
    EXPECT_EQ(pOnOff->itemText(1), QStringLiteral("True"));
    const int nBefore = ValueOf(pBlock, kOnOff).GetInt();
    QTest::keyClick(pOnOff, nBefore == 0 ? Qt::Key_Down : Qt::Key_Up);
    Pump();
    EXPECT_EQ(ValueOf(pBlock, kOnOff).GetInt(), 1 - nBefore);

    // The command button: released over it, the command runs; released beside it, nothing.
    auto* pButton = qobject_cast<QPushButton*>(pGrid->GetEditor(kSwitchCommand));
    ASSERT_NE(pButton, nullptr);
    pDialog->GetWindow()->resize(400, 400);
    Pump();
    QTest::mouseClick(pButton, Qt::LeftButton);
    Pump();
    EXPECT_EQ(ValueOf(pBlock, kOnOff).GetInt(), nBefore);
    QTest::mousePress(pButton, Qt::LeftButton);
    QTest::mouseRelease(pButton, Qt::LeftButton, {}, QPoint(-20, -20));
    Pump();
    EXPECT_EQ(ValueOf(pBlock, kOnOff).GetInt(), nBefore);
}

TEST_F(BlockDialogTest, AValueAppliedWhileThePatchRunsReachesTheBlockOnItsOwnThread) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_GenericPeriodicBang, CLSID_DialogThreadWitness});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBang = BlockOf(*pDocument, 0);
    CBlockView* pWitness = BlockOf(*pDocument, 1);
    // At design time the grid's value goes to the block on the GUI thread.
    CBlockDlg* pWitnessDialog = OpenParams(*pDocument, pWitness);
    TypeInto(pWitnessDialog->GetGrid()->GetEditor(kWitnessRate), QStringLiteral("1.5"));
    QTest::mouseClick(pWitnessDialog->GetApplyButton(), Qt::LeftButton);
    EXPECT_EQ(ValueOf(pWitness, kWitnessThread).GetString(), kWitnessCreatingThread);

    pDocument->OnLockAndStart();
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();
    TypeInto(pWitnessDialog->GetGrid()->GetEditor(kWitnessRate), QStringLiteral("2.5"));
    QTest::mouseClick(pWitnessDialog->GetApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(PumpUntil([&] { return ValueOf(pWitness, kWitnessRate).GetDouble() == 2.5; }));
    EXPECT_EQ(ValueOf(pWitness, kWitnessThread).GetString(), kWitnessOwnThread);

    CBlockDlg* pDialog = OpenParams(*pDocument, pBang);
    ParamPropTree* pGrid = pDialog->GetGrid();
    constexpr int kPeriod = 0;
    auto* pPeriod = qobject_cast<QLineEdit*>(pGrid->GetEditor(kPeriod));
    ASSERT_NE(pPeriod, nullptr);
    EXPECT_FALSE(pPeriod->isReadOnly());
    // While locked the export checks cannot change.
    ASSERT_NE(pGrid->GetExportItem(kPeriod), nullptr);
    EXPECT_TRUE(pGrid->GetExportItem(kPeriod)->isDisabled());
    // The label is a design-time parameter.
    const int nLabel = pBang->GetInfo().iNumParams + kSystemParamLabel;
    EXPECT_TRUE(qobject_cast<QLineEdit*>(pGrid->GetEditor(nLabel))->isReadOnly());

    TypeInto(pPeriod, QStringLiteral("250"));
    QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(PumpUntil([&] { return ValueOf(pBang, kPeriod).GetInt() == 250; }));
    // The running block refuses what its bounds refuse, too.
    TypeInto(pPeriod, QStringLiteral("0"));
    QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
    EXPECT_NE(TakeMessages().find(kRefused), std::string::npos);
    Unlock(*pDocument);
    EXPECT_EQ(ValueOf(pBang, kPeriod).GetInt(), 250);
    // Unlocked again, the exports can be chosen.
    EXPECT_FALSE(pGrid->GetExportItem(kPeriod)->isDisabled());
}

TEST_F(BlockDialogTest, ExportChecksChangeThePinsAsOneUndoableEdit) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_GenericSwitch});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    ASSERT_EQ(pBlock->GetExported(), (std::vector<LONG>{0, 2}));
    const RECT before = pBlock->GetBoundingRect();
    CBlockDlg* pDialog = OpenParams(*pDocument, pBlock);
    ParamPropTree* pGrid = pDialog->GetGrid();
    QTreeWidgetItem* pOnOff = pGrid->GetExportItem(2);
    ASSERT_NE(pOnOff, nullptr);
    EXPECT_EQ(pOnOff->checkState(0), Qt::Checked);
    // Only run-time parameters can be exported.
    for (int ID = 0; ID < pBlock->GetInfo().iNumParams + kNumSystemParams; ++ID) {
        const bool bRunTime =
            (pBlock->GetBlockInstance()->GetParamInfo(ID)->dwFlags & ZTRP_RUNTIME_FLAG) != 0;
        EXPECT_EQ(pGrid->GetExportItem(ID) != nullptr, bRunTime) << ID;
    }

    // A check box feeds the parameter through its pin.
    CPatchView* pPatch = pDocument->GetView()->GetPatchView();
    auto* pCheck = new CCheckBoxParamChangerView(pPatch);
    pPatch->AddObject(pCheck, FALSE);
    pCheck->SetRect(RECT{300, 20, 400, 44}, FALSE);
    auto* pLink = new CParamLinkView(pPatch);
    pPatch->AddObject(pLink, TRUE);
    pLink->StartAtChanger(pCheck);
    ASSERT_TRUE(pLink->CanConnect(pBlock, pBlock->GetExportedPosition(2)));
    pLink->ConnectTo(pBlock, pBlock->GetExportedPosition(2));
    auto inPatch = [&](CObjectView* pObject) {
        const auto& objects = pPatch->GetObjects();
        return std::find(objects.begin(), objects.end(), pObject) != objects.end();
    };
    ASSERT_TRUE(inPatch(pLink));

    const std::vector<BYTE> linked = Store(*pPatch);
    CZontaraView* pWindow = pDocument->GetView();
    auto edit = [&](UINT nCommand) {
        CZontaraDoc::CCommandState state;
        EXPECT_TRUE(pWindow->GetCommandState(nCommand, state) && state.bEnabled);
        return pWindow->OnCommand(nCommand);
    };

    pOnOff->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(pBlock->GetExported(), (std::vector<LONG>{0}));
    // The link into the parameter that lost its pin went with it.
    EXPECT_FALSE(inPatch(pLink));
    EXPECT_TRUE(inPatch(pCheck));
    EXPECT_EQ(pPatch->GetHistory().GetUndoName(), "Parameter Export");
    EXPECT_TRUE(pDocument->IsModified());
    const std::vector<BYTE> unlinked = Store(*pPatch);

    // Undo gives back the pin and the very link it took, as they were.
    EXPECT_TRUE(edit(kCmdEditUndo));
    EXPECT_EQ(pBlock->GetExported(), (std::vector<LONG>{0, 2}));
    EXPECT_EQ(pOnOff->checkState(0), Qt::Checked);
    EXPECT_TRUE(inPatch(pLink));
    EXPECT_EQ(Store(*pPatch), linked);
    EXPECT_EQ(pBlock->GetBoundingRect().right - pBlock->GetBoundingRect().left,
              before.right - before.left);
    EXPECT_EQ(pBlock->GetBoundingRect().bottom - pBlock->GetBoundingRect().top,
              before.bottom - before.top);
    EXPECT_TRUE(edit(kCmdEditRedo));
    EXPECT_EQ(pBlock->GetExported(), (std::vector<LONG>{0}));
    EXPECT_EQ(pOnOff->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(inPatch(pLink));
    EXPECT_EQ(Store(*pPatch), unlinked);
    // And once more, so that the held link survives a second round.
    EXPECT_TRUE(edit(kCmdEditUndo));
    EXPECT_EQ(Store(*pPatch), linked);
}

TEST_F(BlockDialogTest, CancelDropsWhatWaitsAndOkAppliesIt) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    for (const char* pszButton : {"2", "1"}) {
        SCOPED_TRACE(pszButton);
        CBlockDlg* pDialog = OpenParams(*pDocument, pBlock);
        TypeInto(pDialog->GetGrid()->GetEditor(kEverythingName), QStringLiteral("lid"));
        QTest::mouseClick(pDialog->GetWindow()->findChild<QPushButton*>(pszButton), Qt::LeftButton);
        Pump();
        EXPECT_FALSE(pDialog->IsOpen());
        EXPECT_EQ(ValueOf(pBlock, kEverythingName).GetString(),
                  std::string(pszButton) == "1" ? "lid" : "box");
    }
}

TEST_F(BlockDialogTest, TabsFollowWhatTheBlockProvides) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything, CLSID_GenericSwitch});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pEverything = BlockOf(*pDocument, 0);
    CBlockDlg* pDialog = OpenParams(*pDocument, pEverything);
    EXPECT_EQ(TabTexts(*pDialog), (QStringList{"Params", "Custom", "About"}));
    EXPECT_EQ(pDialog->GetWindow()->windowTitle().toStdString(),
              pEverything->GetBlockInstance()->GetLabel());
    // The block's own page is the Custom page.
    QWidget* pCustom = pDialog->GetTabs()->widget(pDialog->GetTabIndex(1));
    ASSERT_NE(pCustom, nullptr);
    EXPECT_EQ(pCustom->objectName(), QString::fromLatin1(kEverythingPageName));
    EXPECT_EQ(pDialog->GetCurrentPage(), 0);
    EXPECT_TRUE(RunCommand(*pDocument, pEverything, kCmdSetCustomParams));
    EXPECT_EQ(pDialog->GetCurrentPage(), 0);

    pDialog->ShowProfilingTab(TRUE);
    EXPECT_EQ(TabTexts(*pDialog), (QStringList{"Params", "Custom", "Profiling", "About"}));
    pDialog->GetTabs()->setCurrentIndex(pDialog->GetTabIndex(2));
    EXPECT_EQ(pDialog->GetCurrentPage(), 2);
    pDialog->ShowProfilingTab(FALSE);
    EXPECT_EQ(TabTexts(*pDialog), (QStringList{"Params", "Custom", "About"}));
    EXPECT_EQ(pDialog->GetCurrentPage(), 0);
    EXPECT_EQ(pDialog->GetTabIndex(3), 2);

    // Hidden while the patch window is inactive.
    ztr::ShowBlockDialogs(*pDocument->GetView()->GetPatchView(), FALSE);
    EXPECT_FALSE(pDialog->GetWindow()->isVisible());
    ztr::ShowBlockDialogs(*pDocument->GetView()->GetPatchView(), TRUE);
    EXPECT_TRUE(pDialog->GetWindow()->isVisible());
    ztr::EnableProfilingPanes(*pDocument->GetView()->GetPatchView(), TRUE);
    EXPECT_EQ(TabTexts(*pDialog), (QStringList{"Params", "Custom", "Profiling", "About"}));
    auto* pPane = dynamic_cast<CBlockProfilingPane*>(pDialog->GetTabs()->widget(2));
    ASSERT_NE(pPane, nullptr);
    EXPECT_EQ(pPane->GetEdit()->toPlainText(), QStringLiteral("No profiling info available."));
    ztr::EnableProfilingPanes(*pDocument->GetView()->GetPatchView(), FALSE);

    // Set Label: the label item of the system parameters is selected.
    EXPECT_TRUE(RunCommand(*pDocument, pEverything, kCmdSetLabel));
    EXPECT_EQ(pDialog->GetGrid()->GetTree()->currentItem()->text(0), QStringLiteral("Label"));
    EXPECT_EQ(pDialog->GetWindow()->minimumSize(),
              QSize(CBlockDlg::kMinTrackWidth, CBlockDlg::kMinTrackHeight));

    // The block's page tells the host it changed; Apply confirms it to the page.
    auto* pPageEdit = pCustom->findChild<QLineEdit*>();
    ASSERT_NE(pPageEdit, nullptr);
    EXPECT_FALSE(pDialog->GetApplyButton()->isEnabled());
    QTest::keyClicks(pPageEdit, QStringLiteral("crate"));
    Pump();
    EXPECT_TRUE(pDialog->GetApplyButton()->isEnabled());
    QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
    EXPECT_EQ(ValueOf(pEverything, kEverythingName).GetString(), "crate");

    // Closing gives the block's page back to the block, which closes it.
    const QPointer<QWidget> page = pCustom;
    pDialog->OnCancel();
    Pump();
    EXPECT_TRUE(page.isNull());

    CBlockView* pSwitch = BlockOf(*pDocument, 1);
    CBlockDlg* pSwitchDialog = OpenParams(*pDocument, pSwitch);
    EXPECT_EQ(TabTexts(*pSwitchDialog), (QStringList{"Params", "About"}));
    QWidget* pAbout = pSwitchDialog->GetTabs()->widget(pSwitchDialog->GetTabIndex(3));
    bool bLibraryText = false;
    for (QLabel* pLabel : pAbout->findChildren<QLabel*>())
        bLibraryText |= pLabel->text().contains(QStringLiteral("Generic Blocks"));
    EXPECT_TRUE(bLibraryText);
}

TEST_F(BlockDialogTest, WhatABlockThreadAsksIsDoneOnTheGuiThread) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    CBlockDlg* pDialog = OpenParams(*pDocument, pBlock);
    auto* pName = qobject_cast<QLineEdit*>(pDialog->GetGrid()->GetEditor(kEverythingName));
    std::thread block([&] {
        CEngineBlockDialog* pEngineSide = pBlock->GetBlockDialog();
        pEngineSide->EnableApply(TRUE);
        pEngineSide->EnableParam(kEverythingName, FALSE);
    });
    block.join();
    // Nothing changed on the block's thread.
    EXPECT_FALSE(pDialog->GetApplyButton()->isEnabled());
    EXPECT_FALSE(pName->isReadOnly());
    Pump();
    EXPECT_TRUE(pDialog->GetApplyButton()->isEnabled());
    EXPECT_TRUE(pName->isReadOnly());
}

TEST_F(BlockDialogTest, TheDialogComesBackWhereItWasAfterASaveAndALoad) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    CBlockDlg* pDialog = OpenParams(*pDocument, pBlock);
    // First opened at the block's corner, as large as its names need (more than its smallest).
    POINT corner{pBlock->GetBoundingRect().left, pBlock->GetBoundingRect().top};
    pBlock->LPtoDPPoint(corner);
    EXPECT_EQ(pDialog->GetWindow()->pos(),
              pDocument->GetView()->mapToGlobal(QPoint(corner.x, corner.y)));
    EXPECT_GT(pDialog->GetWindow()->width(), CBlockDlg::kMinTrackWidth);
    EXPECT_GE(pDialog->GetWindow()->height(), CBlockDlg::kMinTrackHeight);
    pDialog->GetWindow()->move(120, 90);
    pDialog->GetWindow()->resize(300, 330);
    pDialog->GetTabs()->setCurrentIndex(pDialog->GetTabIndex(3));
    pDialog->GetGrid()->ExpandParams(FALSE);
    pDialog->GetGrid()->ExpandExported(TRUE);
    pDialog->GetGrid()->SetColumn(140);
    std::unique_ptr<CPatchView> pLoaded = SavedAndLoaded(*pDocument, "placed.ztr");
    ASSERT_NE(pLoaded, nullptr);
    auto* pLoadedBlock = dynamic_cast<CBlockView*>(pLoaded->GetObjects().at(0));
    ASSERT_NE(pLoadedBlock, nullptr);
    CBlockDlg* pReopened = pLoadedBlock->FindDialog();
    ASSERT_TRUE(pReopened != nullptr && pReopened->IsOpen());
    EXPECT_EQ(pReopened->GetWindow()->pos(), QPoint(120, 90));
    EXPECT_EQ(pReopened->GetWindow()->size(), QSize(300, 330));
    EXPECT_EQ(pReopened->GetCurrentPage(), 3);
    EXPECT_FALSE(pReopened->GetGrid()->IsParamsExpanded());
    EXPECT_TRUE(pReopened->GetGrid()->IsExportedExpanded());
    EXPECT_EQ(pReopened->GetGrid()->GetColumn(), 140);

    // A place wholly off every screen is forgotten; the window opens where the system puts it.
    pReopened->OnCancel();
    CBlockDlgStatus status = pReopened->GetStatus();
    status.m_bOpen = 1;
    status.m_rcWindow = RECT{-9000, -9000, -8700, -8700};
    pReopened->SetStatus(status, TRUE);
    EXPECT_TRUE(pReopened->IsOpen());
    const RECT stored = pReopened->GetStatus().m_rcWindow;
    EXPECT_TRUE(pReopened->GetWindow()->pos().x() > -8000);
    (void)stored;
    pLoaded.reset();
    Pump();
}

// A block that lowers its own input count in the grid loses the links that no longer fit, and the
// history that still speaks of them; the patch then locks and runs.
TEST_F(BlockDialogTest, ACountLoweredInTheGridDropsTheLinksThatNoLongerFitAndThePatchRuns) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_GenericPeriodicBang, CLSID_GenericInputSwitch});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBang = BlockOf(*pDocument, 0);
    CBlockView* pSwitch = BlockOf(*pDocument, 1);
    CPatchView* pPatch = pDocument->GetView()->GetPatchView();
    auto link = [&](int nInput) {
        auto* pLink = new CBlockLinkView(pPatch);
        pPatch->AddObject(pLink, TRUE);
        pLink->StartAtOutput(pBang, 0);
        EXPECT_TRUE(pLink->CanConnect(pSwitch, nInput, CBlockLinkView::kToInput));
        pLink->ConnectTo(pSwitch, nInput, CBlockLinkView::kToInput);
        EXPECT_NE(pLink->GetConnection(), nullptr);
        return pLink;
    };
    CBlockLinkView* pKept = link(0);
    CBlockLinkView* pLink = link(1);
    // An edit the history could take back onto the vanished pin.
    ASSERT_TRUE(RunCommand(*pDocument, pBang, kCmdEditCopy));
    ASSERT_TRUE(pDocument->GetView()->OnCommand(kCmdEditPaste));
    ASSERT_TRUE(pPatch->GetHistory().CanUndo());
    const size_t nObjects = pPatch->GetObjects().size();
    pDocument->SetModifiedFlag(FALSE);

    constexpr int kNumInputs = 1;
    CBlockDlg* pDialog = OpenParams(*pDocument, pSwitch);
    ASSERT_NE(pDialog, nullptr);
    TypeInto(pDialog->GetGrid()->GetEditor(kNumInputs), QStringLiteral("1"));
    QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
    Pump();
    EXPECT_EQ(pSwitch->GetInfo().iNumInputs, 1);
    const auto& objects = pPatch->GetObjects();
    EXPECT_EQ(std::find(objects.begin(), objects.end(), pLink), objects.end());
    EXPECT_EQ(objects.size(), nObjects - 1);
    EXPECT_EQ(pSwitch->GetInputLinks(), std::vector<CObjectView*>{pKept});
    EXPECT_EQ(pBang->GetOutputLinks(), std::vector<CObjectView*>{pKept});
    EXPECT_FALSE(pPatch->GetHistory().CanUndo());
    CZontaraDoc::CCommandState undo;
    EXPECT_TRUE(!pDocument->GetView()->GetCommandState(kCmdEditUndo, undo) || !undo.bEnabled);
    EXPECT_TRUE(pDocument->IsModified());

    ASSERT_TRUE(pDocument->GetView()->OnCommand(kCmdLockAndStart));
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();
    Unlock(*pDocument);
}

}  // namespace
}  // namespace dlgtest
