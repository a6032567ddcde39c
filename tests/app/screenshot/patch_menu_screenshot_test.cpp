// The main window over a running patch with its Patch menu open, as a user sees it on a desktop
// (a virtual X server), left in the build tree beside the other pictures.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <set>

#include "datatype_test_support.h"
#include "event_pump.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH}));

using apptest::PumpUntil;

TEST(MainWindow, ScreenshotWithThePatchMenuOpenOverARunningPatch) {
    int argc = 1;
    char name[] = "zontara";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    CZontaraApp app({"zontara", ZTR_COUNTER_PATCH});
    ASSERT_TRUE(app.InitApplication());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* pFrame = app.GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    pFrame->setGeometry(40, 40, 1100, 700);
    pFrame->show();
    PumpUntil([pFrame] { return pFrame->isVisible(); });

    // Run the patch from its menu, as a user does.
    pFrame->UpdateCommandStates();
    ASSERT_TRUE(pFrame->IsPatchMenuShown());
    QAction* pLockAndStart = pFrame->FindCommand(kCmdLockAndStart);
    ASSERT_NE(pLockAndStart, nullptr);
    ASSERT_TRUE(pLockAndStart->isEnabled());
    pLockAndStart->trigger();
    ASSERT_TRUE(PumpUntil([pFrame] {
        pFrame->UpdateCommandStates();
        return pFrame->FindCommand(kCmdStop)->isEnabled();
    }));
    // The string display of the patch opens a window of its own; the main window comes first.
    pFrame->raise();
    pFrame->activateWindow();

    QMenu* pPatchMenu = pFrame->GetMenu(QStringLiteral("&Patch"));
    ASSERT_NE(pPatchMenu, nullptr);
    pFrame->menuBar()->setActiveAction(pPatchMenu->menuAction());
    ASSERT_TRUE(PumpUntil([pPatchMenu] { return pPatchMenu->isVisible(); }));
    for (int i = 0; i < 30; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    // The open menu is a window of its own: the screen is taken, not the frame alone.
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (shot.isNull() || shot.width() < 100) {
        shot = pFrame->grab().toImage();
    }
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(
        shot.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/zontara_patch_menu_running.png"), "PNG"));
    // The menu shows the run's state: Stop offered, Lock and Start not.
    EXPECT_TRUE(pFrame->FindCommand(kCmdStop)->isEnabled());
    EXPECT_FALSE(pLockAndStart->isEnabled());
    pPatchMenu->close();

    app.ExitInstance();
}

}  // namespace
