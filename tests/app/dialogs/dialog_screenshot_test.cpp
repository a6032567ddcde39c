// Leaves pictures of the block dialog of a generic block (its Params and About pages) and of the
// Block Info window in the build tree, for a reviewer to look at.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include <set>

#include "dialog_fixture.h"
#include "generic_clsids.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/block_info_dialog.h"
#include "zontara/app/dialogs/param_grid.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"

namespace dlgtest {
namespace {

int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

void Save(QWidget* pWindow, const char* pszName) {
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const QImage shot = pWindow->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(DistinctColours(shot), 8) << pszName;
    EXPECT_TRUE(shot.save(QString::fromLatin1(ZTR_SCREENSHOT_DIR "/") + pszName, "PNG"));
}

class DialogScreenshotTest : public DialogTest {};

TEST_F(DialogScreenshotTest, BlockDialogPagesAndBlockInfo) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_GenericExecute});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    ASSERT_TRUE(RunCommand(*pDocument, pBlock, kCmdSetParams));
    CBlockDlg* pDialog = pBlock->FindDialog();
    ASSERT_TRUE(pDialog != nullptr && pDialog->IsOpen());
    pDialog->GetWindow()->resize(360, 420);
    pDialog->GetGrid()->ExpandExported(TRUE);
    pDialog->GetGrid()->GetTree()->setCurrentItem(pDialog->GetGrid()->GetParamItem(0));
    Save(pDialog->GetWindow(), "block_dialog_params.png");
    pDialog->GetTabs()->setCurrentIndex(pDialog->GetTabIndex(3));
    Save(pDialog->GetWindow(), "block_dialog_about.png");

    ASSERT_TRUE(RunCommand(*pDocument, pBlock, kCmdBlockInfo));
    CBlockInfoDlg* pInfo = ztr::FindBlockInfo();
    ASSERT_NE(pInfo, nullptr);
    pInfo->resize(640, 300);
    Save(pInfo, "block_info.png");
    pInfo->close();
    pDialog->OnCancel();
    Pump();
}

}  // namespace
}  // namespace dlgtest
