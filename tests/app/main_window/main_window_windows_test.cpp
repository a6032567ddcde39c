// The Window menu: Cascade and Tile arrange the patch windows at a size their patch can be worked
// in, whether they were maximized or not.
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <string>

#include "main_window_support.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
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

}  // namespace
