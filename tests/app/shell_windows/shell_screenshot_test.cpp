// Pictures for a reviewer: the main window with the block tree filled and the example patch open,
// the options sheet, the navigator and the Patch Blocks list.
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include <set>

#include "shell_windows_support.h"
#include "zontara/app/dialogs/options_sheet.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/block_tree_widget.h"
#include "zontara/app/shell/command_ids.h"

namespace {

using shelltest::Pump;

// A window that drew its controls has many colours; a blank one a few.
int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

void Save(QWidget& window, const char* pszName) {
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(DistinctColours(shot), 8) << pszName;
    EXPECT_TRUE(shot.save(QString(ZTR_SCREENSHOT_DIR "/") + pszName, "PNG"));
}

using ShellScreenshots = shelltest::RunningProgram;

TEST_F(ShellScreenshots, MainWindowWithTheBlockTreeAndTheOptionsSheet) {
    frame->show();
    for (UINT nBar : {kBarMainToolbar, kBarSystemToolbar, kBarMessageBar, kBarBlockTree}) {
        frame->GetBar(nBar)->show();
    }
    Pump(20);
    auto* pBar = dynamic_cast<CTreeDlgBar*>(frame->GetBlockTreeBar());
    ASSERT_NE(pBar, nullptr);
    frame->resizeDocks({pBar}, {230}, Qt::Horizontal);
    ASSERT_GT(pBar->GetTree()->topLevelItemCount(), 0);
    pBar->OnCommand(CTreeDlgBar::kCmdExpandAll);
    if (QTreeWidgetItem* pFirstBlock = pBar->GetTree()->topLevelItem(0)->child(0)) {
        pBar->GetTree()->setCurrentItem(pFirstBlock);
    }
    Pump(20);
    Save(*frame, "zontara_block_tree.png");
    if (QWidget* pNavigator = frame->GetToolWindow(EToolWindow::PatchNavigator)) {
        Save(*pNavigator, "patch_navigator.png");
    }
    frame->FindCommand(kCmdPatchBlocksList)->trigger();
    Pump(20);
    if (QWidget* pList = frame->GetToolWindow(EToolWindow::PatchBlocks)) {
        Save(*pList, "patch_blocks_list.png");
    }

    // The sheet is modal: it is pictured and closed from inside its own loop.
    bool bSeen = false;
    QTimer::singleShot(300, [&] {
        auto* pSheet = dynamic_cast<COptionsSheet*>(QApplication::activeModalWidget());
        if (pSheet == nullptr) {
            return;
        }
        bSeen = true;
        EXPECT_EQ(pSheet->windowTitle(), "Options");
        EXPECT_EQ(pSheet->GetTabs()->count(), 7);
        Save(*pSheet, "options_sheet.png");
        pSheet->GetTabs()->setCurrentIndex(COptionsSheet::Messages);
        Pump(5);
        Save(*pSheet, "options_sheet_messages.png");
        pSheet->GetTabs()->setCurrentIndex(COptionsSheet::Datatypes);
        Pump(5);
        Save(*pSheet, "options_sheet_datatypes.png");
        pSheet->reject();
    });
    frame->FindCommand(kCmdOptions)->trigger();
    EXPECT_TRUE(bSeen);
}

}  // namespace
