#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

#include "shell_windows_support.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/block_tree_widget.h"
#include "zontara/app/shell/blocks_list.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/navigator.h"

namespace {

using shelltest::Pump;

class ShellWindows : public shelltest::RunningProgram {
protected:
    // The tool window of the command, opened through the frame's action when it is closed.
    QWidget* Open(UINT nCommand, EToolWindow window) {
        if (frame->GetToolWindow(window) == nullptr) {
            QAction* pAction = frame->FindCommand(nCommand);
            EXPECT_NE(pAction, nullptr);
            pAction->trigger();
            Pump();
        }
        return frame->GetToolWindow(window);
    }
};

TEST_F(ShellWindows, TheNavigatorKeepsAPatchsProportions) {
    auto* pNavigator =
        dynamic_cast<CEyeBirdDlg*>(Open(kCmdPatchNavigator, EToolWindow::PatchNavigator));
    ASSERT_NE(pNavigator, nullptr);
    EXPECT_EQ(pNavigator->GetPatchView(), app->GetActiveView());
    pNavigator->SetPatchExtent(400, 200);
    EXPECT_EQ(pNavigator->size(), QSize(200, 101));

    using Side = CEyeBirdDlg::ESide;
    struct Case {
        QRect proposed;
        Side side;
        QRect expected;
    };
    const Case cases[] = {
        // Mostly sideways: the height follows the width.
        {QRect(0, 0, 302, 110), Side::BottomRight, QRect(0, 0, 302, 152)},
        // Mostly downwards: the width follows the height.
        {QRect(0, 0, 210, 202), Side::BottomRight, QRect(0, 0, 402, 202)},
        // Within 0.001 of the patch's proportion: kept as proposed.
        {QRect(0, 0, 202, 102), Side::BottomRight, QRect(0, 0, 202, 102)},
        {QRect(10, 10, 202, 150), Side::Top, QRect(10, 10, 298, 150)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CEyeBirdDlg::KeepProportion(c.proposed, c.side, 2.0), c.expected)
            << c.proposed.width() << "x" << c.proposed.height();
    }
}

TEST_F(ShellWindows, AClickInTheNavigatorScrollsThePatchWindow) {
    CZontaraView* pView = app->GetActiveView();
    // A patch window smaller than its patch can scroll.
    frame->GetMdiArea()->activeSubWindow()->showNormal();
    Pump();  // restoring gives the window its usable size first
    frame->GetMdiArea()->activeSubWindow()->resize(140, 110);
    Pump();
    QScrollBar* pH = pView->GetHorizontalScrollBar();
    QScrollBar* pV = pView->GetVerticalScrollBar();
    ASSERT_GT(pH->maximum() + pV->maximum(), 0);

    auto* pNavigator =
        dynamic_cast<CEyeBirdDlg*>(Open(kCmdPatchNavigator, EToolWindow::PatchNavigator));
    ASSERT_NE(pNavigator, nullptr);
    pNavigator->SetPatchView(pView);
    const QPoint click(pNavigator->width() * 3 / 4, pNavigator->height() * 3 / 4);
    const QPoint target = pNavigator->ScrollTarget(click, false);
    QTest::mouseClick(pNavigator, Qt::LeftButton, {}, click);
    Pump();
    EXPECT_EQ(pH->value(), std::clamp(target.x(), 0, pH->maximum()));
    EXPECT_EQ(pV->value(), std::clamp(target.y(), 0, pV->maximum()));
    EXPECT_EQ(pView->GetPatchView()->GetScrollPosition().x, pH->value());

    // Back to the top-left corner.
    QTest::mouseClick(pNavigator, Qt::LeftButton, {}, QPoint(6, 6));
    Pump();
    EXPECT_EQ(pH->value(), 0);
    EXPECT_EQ(pV->value(), 0);
}

TEST_F(ShellWindows, ThePatchBlocksListClosesWhenAnotherWindowIsActivatedUnlessPinned) {
    auto* pList =
        dynamic_cast<CPatchBlocksDlg*>(Open(kCmdPatchBlocksList, EToolWindow::PatchBlocks));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetList()->columnCount(), 4);
    EXPECT_EQ(pList->GetList()->headerItem()->text(1), "Label");
    EXPECT_GT(pList->GetList()->topLevelItemCount(), 0);
    EXPECT_FALSE(pList->IsPinned());
    pList->activateWindow();
    Pump();
    ASSERT_TRUE(pList->isActiveWindow());
    frame->activateWindow();
    Pump();
    EXPECT_EQ(frame->GetToolWindow(EToolWindow::PatchBlocks), nullptr);

    pList = dynamic_cast<CPatchBlocksDlg*>(Open(kCmdPatchBlocksList, EToolWindow::PatchBlocks));
    ASSERT_NE(pList, nullptr);
    QTest::mouseClick(pList->GetPinButton(), Qt::LeftButton);
    EXPECT_TRUE(pList->IsPinned());
    pList->activateWindow();
    Pump();
    frame->activateWindow();
    Pump();
    EXPECT_EQ(frame->GetToolWindow(EToolWindow::PatchBlocks), pList);
}

TEST_F(ShellWindows, ThePatchBlocksListFollowsTheEditsOfItsPatch) {
    auto* pList =
        dynamic_cast<CPatchBlocksDlg*>(Open(kCmdPatchBlocksList, EToolWindow::PatchBlocks));
    ASSERT_NE(pList, nullptr);
    const int nListed = pList->GetList()->topLevelItemCount();
    ASSERT_GT(nListed, 0);
    auto command = [&](UINT nCommand) {
        QAction* pAction = frame->FindCommand(nCommand);
        ASSERT_NE(pAction, nullptr);
        pAction->trigger();
        Pump();
    };
    command(kCmdEditSelectAll);
    command(kCmdEditDelete);
    EXPECT_EQ(pList->GetList()->topLevelItemCount(), 0);
    command(kCmdEditUndo);
    EXPECT_EQ(pList->GetList()->topLevelItemCount(), nListed);
}

TEST_F(ShellWindows, TheBlockTreeShowsTheInstalledLibraries) {
    auto* pBar = dynamic_cast<CTreeDlgBar*>(frame->GetBlockTreeBar());
    ASSERT_NE(pBar, nullptr);
    Pump();
    EXPECT_NE(pBar->GetRoot(), nullptr);
    EXPECT_GT(pBar->GetTree()->topLevelItemCount(), 0);
    QAction* pOptions = frame->FindCommand(kCmdOptions);
    ASSERT_NE(pOptions, nullptr);
    EXPECT_EQ(pOptions->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F7));
}

}  // namespace
