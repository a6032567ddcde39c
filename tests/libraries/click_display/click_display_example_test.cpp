// click_display.ztr running in the main program's window: a rectangle dragged with real mouse
// events on the first click display reaches the drawing block, whose outline shows in the second
// window; the picture of the running patch is left in the build tree beside the other pictures.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "click_test_support.h"
#include "datatype_test_support.h"
#include "event_pump.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_app.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_IMAGING_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH,
         ZTR_IMAGING_EXTRAS_LIBRARY_PATH, ZTR_IMAGING_ANALYSIS_LIBRARY_PATH}));

using apptest::PumpUntil;

constexpr QRgb kTeal = qRgb(0, 128, 128);

QWidget* WindowTitled(const char* title) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "CClickDisplayWnd" && top->isVisible() &&
            top->windowTitle() == QLatin1String(title))
            return top;
    }
    return nullptr;
}

TEST(ClickDisplayExample, ADraggedRectangleIsOutlinedInTheSecondWindow) {
    int argc = 1;
    char name[] = "zontara";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    CZontaraApp app({"zontara", ZTR_CLICK_DISPLAY_PATCH});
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
    pLockAndStart->trigger();
    ASSERT_TRUE(PumpUntil([pFrame] {
        pFrame->UpdateCommandStates();
        return pFrame->FindCommand(kCmdStop)->isEnabled();
    }));
    ASSERT_TRUE(PumpUntil([] {
        return WindowTitled("drag a rectangle") != nullptr &&
               WindowTitled("the outlined frame") != nullptr;
    }));
    QWidget* pick = WindowTitled("drag a rectangle");
    QWidget* shown = WindowTitled("the outlined frame");
    pick->move(20, 420);
    shown->move(400, 420);
    ASSERT_TRUE(PumpUntil([pick] { return pick->width() == 320 && pick->height() == 240; }));

    ASSERT_TRUE(PumpUntil([shown] { return clicktest::Grab(shown).pixel(160, 120) == kTeal; }));
    EXPECT_EQ(clicktest::Grab(shown).pixel(40, 90), kTeal) << "no outline before the drag";
    // The first press of a session only closes the start-up picture, as it does for a user.
    clicktest::Press(pick, 5, 5);
    clicktest::Release(pick, 5, 5);
    clicktest::Drag(pick, 40, 30, 200, 150);
    EXPECT_TRUE(PumpUntil([shown] { return clicktest::Grab(shown).pixel(40, 90) != kTeal; }))
        << "the left side of the outline";
    EXPECT_EQ(clicktest::Grab(shown).pixel(120, 90), kTeal) << "inside the outline";

    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (shot.isNull() || shot.width() < 100)
        shot = pFrame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(
        shot.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/zontara_click_display_running.png"), "PNG"));
    clicktest::SaveShot(clicktest::Grab(shown), "click_display_outlined");

    pFrame->FindCommand(kCmdStop)->trigger();
    app.ExitInstance();
}

}  // namespace
