// pictures.ztr as a user runs it: the real program, in the test's process, opens the patch and
// Lock and Start runs it; the two displays' windows show picture.png as it is and thresholded at
// 127. Both windows and the main window with the running patch are grabbed (pictures in the build
// tree's screenshots) and the displays' pixels checked against the picture the example reads.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <string>

#include "app_test_environment.h"
#include "event_pump.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_app.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new apptest::ApplicationEnvironment(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_IMAGING_DATATYPE_PATH,
         ZTR_IMAGING_LIBRARY_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH}));

using apptest::PumpFor;
using apptest::PumpUntil;

QWidget* WindowTitled(const QString& title) {
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible() && pWidget->windowTitle() == title)
            return pWidget;
    }
    return nullptr;
}

QImage Grab(QWidget* pWidget, const QString& shot) {
    const QImage image = pWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/") + shot, "PNG"));
    return image;
}

TEST(PicturesExampleRun, ShowsThePictureAndItsThresholdInTwoDisplays) {
    const QImage picture(QStringLiteral(ZTR_EXAMPLES_DIR "/picture.png"));
    ASSERT_FALSE(picture.isNull());
    QImage shown;
    QImage thresholded;
    {
        CZontaraApp app({"zontara", std::string(ZTR_EXAMPLES_DIR "/pictures.ztr")});
        ASSERT_TRUE(app.InitApplication());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame* pFrame = app.GetMainFrame();
        ASSERT_NE(pFrame, nullptr);
        pFrame->UpdateCommandStates();
        QAction* pLockAndStart = pFrame->FindCommand(kCmdLockAndStart);
        ASSERT_TRUE(pLockAndStart != nullptr && pLockAndStart->isEnabled());
        pLockAndStart->trigger();
        const bool running = PumpUntil([pFrame] {
            pFrame->UpdateCommandStates();
            return pFrame->FindCommand(kCmdStop)->isEnabled();
        });
        EXPECT_TRUE(running);
        if (running) {
            EXPECT_TRUE(PumpUntil([] {
                return WindowTitled(QStringLiteral("the picture")) != nullptr &&
                       WindowTitled(QStringLiteral("thresholded")) != nullptr;
            }));
            PumpFor(500);
            if (QWidget* pWindow = WindowTitled(QStringLiteral("the picture")))
                shown = Grab(pWindow, QStringLiteral("pictures_display.png"));
            if (QWidget* pWindow = WindowTitled(QStringLiteral("thresholded")))
                thresholded = Grab(pWindow, QStringLiteral("pictures_thresholded.png"));
            Grab(pFrame, QStringLiteral("pictures_main_window.png"));
        }
        app.ExitInstance();
    }
    ASSERT_EQ(shown.size(), picture.size());
    ASSERT_EQ(thresholded.size(), picture.size());
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 5) {
            const QColor want = picture.pixelColor(x, y);
            ASSERT_EQ(shown.pixelColor(x, y), want) << x << ", " << y;
            const QColor black_white(want.red() >= 127 ? 255 : 0, want.green() >= 127 ? 255 : 0,
                                     want.blue() >= 127 ? 255 : 0);
            ASSERT_EQ(thresholded.pixelColor(x, y), black_white) << x << ", " << y;
        }
    }
}

}  // namespace
