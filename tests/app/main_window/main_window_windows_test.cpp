// The Window menu: Cascade and Tile arrange the patch windows at a size their patch can be worked
// in, whether they were maximized or not; the list of open windows activates the one picked.
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

#include <string>
#include <vector>

#include "main_window_support.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/window_list_menu.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::ProgramRun;
using mwtest::Trigger;

TEST(MainWindowWindows, CascadeAndTileKeepUsableWindows) {
    ProgramRun run({mwtest::Example("hello_counter.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    ASSERT_TRUE(Trigger(frame, kCmdFileNew));
    ASSERT_TRUE(Trigger(frame, kCmdFileNew));
    frame.resize(1000, 750);
    mwtest::Pump();
    QMdiArea* pArea = frame.GetMdiArea();
    for (bool bMaximized : {false, true}) {
        for (UINT nCommand : {kCmdWindowCascade, kCmdWindowTile}) {
            SCOPED_TRACE(std::string(bMaximized ? "maximized, " : "restored, ") +
                         (nCommand == kCmdWindowTile ? "Tile" : "Cascade"));
            if (bMaximized) {
                pArea->activeSubWindow()->showMaximized();
            }
            mwtest::Pump();
            ASSERT_TRUE(Trigger(frame, nCommand));
            mwtest::Pump();
            const QList<QMdiSubWindow*> windows = pArea->subWindowList();
            ASSERT_EQ(windows.size(), 3);
            const QSize area = pArea->viewport()->size();
            for (QMdiSubWindow* pWindow : windows) {
                auto* pView = dynamic_cast<CZontaraView*>(pWindow->widget());
                ASSERT_NE(pView, nullptr);
                EXPECT_FALSE(pWindow->isMaximized());
                EXPECT_GE(pView->width(), area.width() / 3);
                EXPECT_GE(pView->height(), area.height() / 3);
                // Tiled windows lie side by side.
                for (QMdiSubWindow* pOther : windows) {
                    if (nCommand == kCmdWindowTile && pOther != pWindow) {
                        EXPECT_FALSE(pWindow->geometry().intersects(pOther->geometry()));
                    }
                }
            }
        }
    }
}

TEST(MainWindowWindows, TheWindowMenuListsTheOpenWindowsAndActivatesThePickedOne) {
    ProgramRun run({mwtest::Example("hello_counter.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CZontaraDoc* pFirst = run.ActiveDocument();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_TRUE(Trigger(frame, kCmdFileNew));
    CZontaraDoc* pSecond = run.ActiveDocument();
    ASSERT_NE(pSecond, pFirst);

    frame.UpdateCommandStates();
    QMenu* pMenu = frame.GetMenu(QStringLiteral("&Window"));
    ASSERT_NE(pMenu, nullptr);
    // Each time the menu opens, as a user opens it.
    auto listed = [&] {
        pMenu->popup(QPoint(0, 0));
        mwtest::Pump();
        pMenu->hide();
        std::vector<QAction*> items;
        for (QAction* pAction : pMenu->actions()) {
            if (pAction->data().toUInt() >= ztr::kFirstWindowListItem)
                items.push_back(pAction);
        }
        return items;
    };
    std::vector<QAction*> items = listed();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->text().toStdString(), "&1 hello_counter.ztr");
    EXPECT_EQ(items[1]->text().toStdString(), "&2 " + pSecond->GetTitle());
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());

    items[0]->trigger();
    mwtest::Pump();
    EXPECT_EQ(run.ActiveDocument(), pFirst);
    items = listed();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());

    // A closed window leaves the list.
    ASSERT_TRUE(Trigger(frame, kCmdFileClose));
    mwtest::Pump();
    items = listed();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->text().toStdString(), "&1 " + pSecond->GetTitle());
}

}  // namespace
