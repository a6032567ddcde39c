// CentroidsCalc's selection dialog as a user reaches it in the program: the block's dialog from
// the patch, its "Custom" page with the stick figure, a box that enables Apply, and Apply handing
// the boxes to the block. Leaves a picture of the block dialog in the build's screenshot folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis_extras_ids.h"
#include "dialog_fixture.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"

namespace dlgtest {
namespace {

class AnalysisExtrasLibraries : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* path : {ZTR_IMAGING_DATATYPE_PATH, ZTR_ANALYSIS_EXTRAS_LIBRARY_PATH}) {
            const std::string command =
                std::string("'") + ZTR_REGSVR_PATH + "' -s '" + path + "' 2>&1";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        }
    }
};

[[maybe_unused]] auto* const g_libraries =
    ::testing::AddGlobalTestEnvironment(new AnalysisExtrasLibraries);

using CentroidsBlockDialogTest = DialogTest;

TEST_F(CentroidsBlockDialogTest, TheStickFigureIsTheCustomPageAndApplyTakesItsBoxes) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_AnalysisExtrasCentroidsCalc});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    ASSERT_TRUE(RunCommand(*pDocument, pBlock, kCmdSetParams));
    CBlockDlg* pDialog = pBlock->FindDialog();
    ASSERT_TRUE(pDialog != nullptr && pDialog->IsOpen());
    ASSERT_EQ(pDialog->GetTabs()->tabText(1), QStringLiteral("Custom"));
    pDialog->GetTabs()->setCurrentIndex(1);
    QWidget* pPage = pDialog->GetTabs()->widget(pDialog->GetTabIndex(1));
    ASSERT_NE(pPage, nullptr);
    Pump();
    auto* pFoot = pPage->findChild<QCheckBox*>(QStringLiteral("22034"));
    auto* pKnee = pPage->findChild<QCheckBox*>(QStringLiteral("22032"));
    ASSERT_TRUE(pFoot != nullptr && pKnee != nullptr);
    EXPECT_TRUE(pKnee->isChecked() && pKnee->isEnabled());
    EXPECT_FALSE(pDialog->GetApplyButton()->isEnabled());

    // Unticking the left knee takes the left foot with it and offers Apply.
    QTest::mouseClick(pKnee, Qt::LeftButton, Qt::NoModifier,
                      QPoint(pKnee->width() / 2, pKnee->height() / 2));
    Pump();
    EXPECT_FALSE(pKnee->isChecked());
    EXPECT_FALSE(pFoot->isChecked());
    EXPECT_TRUE(pDialog->GetApplyButton()->isEnabled());
    const QImage shot = pDialog->GetWindow()->grab().toImage();
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const std::string path = ZTR_SCREENSHOT_DIR "/centroids_calc_block_dialog.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(path)));
    std::printf("centroids block dialog picture: %s\n", path.c_str());

    // Apply hands the boxes to the block: its private data has the knee and the foot cleared.
    QTest::mouseClick(pDialog->GetApplyButton(), Qt::LeftButton);
    Pump();
    EXPECT_FALSE(pDialog->GetApplyButton()->isEnabled());
    EXPECT_TRUE(pDialog->IsOpen());
    EXPECT_FALSE(pKnee->isChecked());
    CBlockInstance* pInstance = pBlock->GetBlockInstance();
    ASSERT_NE(pInstance, nullptr);
    BYTE record[64] = {};
    ASSERT_EQ(pInstance->SavePrivateData(record), S_OK);
    for (int flag = 0; flag < 14; ++flag) {
        const bool cleared = flag == 10 || flag == 12;  // left knee, left foot
        EXPECT_EQ(record[4 * flag], cleared ? 0 : 1) << flag;
    }
    pDialog->OnCancel();
    Pump();
}

}  // namespace
}  // namespace dlgtest
