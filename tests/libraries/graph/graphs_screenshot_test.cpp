// graphs.ztr running in the main program's window, as a user sees it on a desktop (a virtual X
// server): the patch and the three graph windows over it, left in the build tree beside the
// other pictures.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "datatype_test_support.h"
#include "event_pump.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_app.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH,
         ZTR_MATH_LIBRARY_PATH, ZTR_MATH_EXTRAS_LIBRARY_PATH, ZTR_GRAPH_LIBRARY_PATH}));

using apptest::PumpUntil;

// Handles events for `ms` milliseconds of real time.
void PumpFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

int GraphWindows() {
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        shown += top->objectName() == "ZtrGraphWnd" && top->isVisible() ? 1 : 0;
    return shown;
}

TEST(GraphsExample, ScreenshotOfTheRunningPatchWithItsGraphs) {
    int argc = 1;
    char name[] = "zontara";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    CZontaraApp app({"zontara", ZTR_GRAPHS_PATCH});
    ASSERT_TRUE(app.InitApplication());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* pFrame = app.GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    pFrame->setGeometry(0, 0, 1280, 800);
    pFrame->show();
    PumpUntil([pFrame] { return pFrame->isVisible(); });

    pFrame->UpdateCommandStates();
    QAction* pLockAndStart = pFrame->FindCommand(kCmdLockAndStart);
    ASSERT_NE(pLockAndStart, nullptr);
    ASSERT_TRUE(pLockAndStart->isEnabled());
    pLockAndStart->trigger();
    ASSERT_TRUE(PumpUntil([pFrame] {
        pFrame->UpdateCommandStates();
        return pFrame->FindCommand(kCmdStop)->isEnabled();
    }));
    ASSERT_TRUE(PumpUntil([] { return GraphWindows() == 3; }));
    // The three windows side by side under the patch, then two and a half seconds of sampling:
    // the time plot half full, the circle closed, the vectors drawn twice.
    int x = 10;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "ZtrGraphWnd") {
            top->move(x, 420);
            top->raise();
            x += 420;
        }
    }
    PumpFor(2500);
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (shot.isNull() || shot.width() < 100)
        shot = pFrame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/zontara_graphs_running.png"), "PNG"));

    pFrame->FindCommand(kCmdStop)->trigger();
    app.ExitInstance();
}

}  // namespace
