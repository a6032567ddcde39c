// The matrix Generator's editor as the block dialog shows it: its "Custom" page, whose typed
// entries enable Apply, Enter on the page publishing without closing the dialog. Leaves a picture
// of the dialog in the build's screenshot folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <cstdio>

#include "dialog_fixture.h"
#include "gui_test_support.h"
#include "math_clsids.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/param_value.h"

namespace dlgtest {
namespace {

class MathExtrasLibrary : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string command =
            std::string("'") + ZTR_REGSVR_PATH + "' -s '" + ZTR_MATH_EXTRAS_LIBRARY_PATH + "' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    }
};

[[maybe_unused]] auto* const g_library = ::testing::AddGlobalTestEnvironment(new MathExtrasLibrary);

using GeneratorDialogTest = DialogTest;

TEST_F(GeneratorDialogTest, TheEditorIsTheCustomPageAndItsEntriesEnableApply) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_MathMatrixGenerator});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    ASSERT_TRUE(RunCommand(*pDocument, pBlock, kCmdSetParams));
    CBlockDlg* pDialog = pBlock->FindDialog();
    ASSERT_TRUE(pDialog != nullptr && pDialog->IsOpen());
    ASSERT_EQ(pDialog->GetTabs()->tabText(1), QStringLiteral("Custom"));
    pDialog->GetTabs()->setCurrentIndex(1);
    QWidget* pPage = pDialog->GetTabs()->widget(pDialog->GetTabIndex(1));
    ASSERT_NE(pPage, nullptr);
    auto* pList = pPage->findChild<QTableWidget*>();
    ASSERT_NE(pList, nullptr);
    Pump();
    EXPECT_EQ(pList->columnCount(), 2);
    EXPECT_EQ(pList->item(0, 1)->text(), QStringLiteral("0.000000"));
    EXPECT_FALSE(pDialog->GetApplyButton()->isEnabled());

    // A page larger than the screen (as a block may give one) scrolls: the dialog still shrinks
    // to its own minimum, and OK, Cancel and Apply stay in it.
    QDialog* pWindow = pDialog->GetWindow();
    pPage->setMinimumSize(1500, 1500);
    pWindow->resize(pWindow->minimumSize());
    Pump();
    EXPECT_EQ(pWindow->size(), pWindow->minimumSize());
    for (QPushButton* pButton : {pDialog->GetApplyButton(), Control<QPushButton>(pWindow, 1),
                                 Control<QPushButton>(pWindow, 2)}) {
        ASSERT_NE(pButton, nullptr);
        const QRect inDialog(pButton->mapTo(pWindow, QPoint(0, 0)), pButton->size());
        EXPECT_TRUE(pWindow->rect().contains(inDialog)) << pButton->text().toStdString();
    }
    auto* pScroller = pWindow->findChild<QScrollArea*>();
    ASSERT_NE(pScroller, nullptr);
    EXPECT_EQ(pScroller->widget(), pDialog->GetTabs());
    EXPECT_GT(pScroller->verticalScrollBar()->maximum(), 0);
    pPage->setMinimumSize(0, 0);
    pWindow->resize(pWindow->sizeHint());
    Pump();

    QLineEdit* pEdit = mathtest::DoubleClickCell(pList, 0, 1);
    ASSERT_NE(pEdit, nullptr);
    pEdit->selectAll();
    QTest::keyClicks(pEdit, QStringLiteral("2.75"));
    Pump();
    const QImage shot = pDialog->GetWindow()->grab().toImage();
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const std::string path = ZTR_SCREENSHOT_DIR "/generator_dialog.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(path)));
    std::printf("generator dialog picture: %s\n", path.c_str());

    // Enter ends the edit and publishes on the page; the block dialog stays open.
    QTest::keyClick(pEdit, Qt::Key_Return);
    Pump();
    EXPECT_TRUE(pDialog->IsOpen());
    EXPECT_EQ(pList->item(0, 1)->text(), QStringLiteral("2.75"));
    EXPECT_TRUE(pDialog->GetApplyButton()->isEnabled());
    QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
    Pump();
    EXPECT_FALSE(pDialog->GetApplyButton()->isEnabled());
    EXPECT_TRUE(pDialog->IsOpen());

    // Escape on the page leaves the dialog open too.
    QTest::keyClick(pList, Qt::Key_Escape);
    Pump();
    EXPECT_TRUE(pDialog->IsOpen());
    pDialog->OnCancel();
    Pump();
}

// The scalar Generator set to Sine, saved and opened again: its dialog names the waveform's
// parameters as the sine has them, not as the constant signal it starts with.
TEST_F(GeneratorDialogTest, AReopenedScalarGeneratorShowsTheLabelsOfItsSignal) {
    CZontaraDoc* pFirst = OpenPatch({CLSID_MathScalarGenerator}, "sine.ztr");
    ASSERT_NE(pFirst, nullptr);
    constexpr int kSignalType = 2;  // after the period and the output type
    constexpr int kSine = 5;
    BlockOf(*pFirst, 0)->SetParam(kSignalType, CParamValue(kSine));
    const std::string strPath = TempPath("sine-saved.ztr");
    ASSERT_TRUE(ztr::SavePatchFile(strPath, *pFirst->GetPatchView(), nullptr));

    CZontaraDoc* pDocument = host.documents.OpenDocumentFile(strPath);
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    ASSERT_TRUE(RunCommand(*pDocument, pBlock, kCmdSetParams));
    CBlockDlg* pDialog = pBlock->FindDialog();
    ASSERT_TRUE(pDialog != nullptr && pDialog->IsOpen());
    Pump();
    QStringList names;
    for (QTreeWidget* pTree : pDialog->GetWindow()->findChildren<QTreeWidget*>()) {
        for (QTreeWidgetItemIterator it(pTree); *it != nullptr; ++it)
            names << (*it)->text(0);
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Amp."))) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Freq."))) << names.join(", ").toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("Constant value")))
        << names.join(", ").toStdString();
}

}  // namespace
}  // namespace dlgtest
