// The two block dialogs on the offscreen platform, as a user opens them from the block: the
// ExcludeAreas area list refilled by a rectangle the running block takes, its Remove button, and
// the ExtractMultColors blob list with a blob added. Leaves pictures of both in the build tree's
// screenshots folder.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "analysis_host.h"
#include "exclude_areas.h"
#include "exclude_areas_dialog.h"
#include "extract_mult_colors.h"
#include "multi_colour_dialog.h"

namespace analysistest {
namespace {

QString Screenshots() {
    const QString dir = QStringLiteral(ZTR_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir;
}

template <class Dialog>
Dialog* Open(AnalysisHost& host) {
    HWND window = nullptr;
    EXPECT_EQ(host.block->OpenCustomDlg(&window), S_OK);
    return static_cast<Dialog*>(reinterpret_cast<QObject*>(window));
}

TEST(ExcludeAreasDlg, ListsTheAreasAndRemovesThem) {
    AnalysisHost host(new CExcludeAreas);
    host.manager.label = "erase the lamps";
    host.scheduler.SetInput(0, imagingtest::Format(64, 48, IPL_DEPTH_8U));
    host.scheduler.SetInput(1, imagingtest::Format(64, 48, IPL_DEPTH_8U));
    host.scheduler.MakeInPlace(0, 0);
    host.scheduler.MakeInPlace(1, 1);
    host.scheduler.SetMatrixInput(2, {0, 2, 2});
    auto* dialog = Open<CExcludeAreasDlg>(host);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "erase the lamps");
    ASSERT_EQ(host.Ready(), S_OK);
    host.scheduler.SetMatrixValues(2, {10, 5, 30, 20});
    host.scheduler.timeStamp = 1;
    ASSERT_EQ(host.Execute(), S_OK);
    QCoreApplication::processEvents();
    auto* list = dialog->findChild<QListWidget*>(QString::number(CExcludeAreasDlg::kList));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), "(10, 5)-(30, 20)");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(dialog->grab().save(Screenshots() + QStringLiteral("/exclude_areas_dialog.png")));
    auto* remove = dialog->findChild<QPushButton*>(QString::number(CExcludeAreasDlg::kRemove));
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(static_cast<CExcludeAreas*>(host.block)->Snapshot().addMode, 1);
    ASSERT_EQ(host.block->CloseCustomDlg(), S_OK);
}

TEST(MultColorDlg, AddsABlobFromItsFields) {
    AnalysisHost host(new CExtractMultColors);
    host.manager.label = "balls";
    auto* dialog = Open<CMultColorDlg>(host);
    ASSERT_NE(dialog, nullptr);
    auto* label = dialog->findChild<QLineEdit*>(QString::number(CMultColorDlg::kLabel));
    QTest::keyClicks(label, "red ball");
    EXPECT_EQ(dialog->windowTitle().toStdString(), "balls < MODIFIED >");
    dialog->findChild<QLineEdit*>(QString::number(CMultColorDlg::kHue))->setText("0.6");
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::number(CMultColorDlg::kAdd)),
                      Qt::LeftButton);
    const CExtractMultColors::Record r = static_cast<CExtractMultColors*>(host.block)->Snapshot();
    ASSERT_EQ(r.count, 1);
    EXPECT_STREQ(r.blobs[0].label, "BlobLabelred ball");
    EXPECT_DOUBLE_EQ(r.blobs[0].hue, 0.6);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "balls");
    EXPECT_TRUE(dialog->grab().save(Screenshots() + QStringLiteral("/multi_colour_dialog.png")));
    ASSERT_EQ(host.block->CloseCustomDlg(), S_OK);
}

}  // namespace
}  // namespace analysistest
