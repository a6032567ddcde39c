#include "run_and_grab.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <string>

#include "event_pump.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_app.h"

namespace examplestest {

using apptest::PumpFor;
using apptest::PumpUntil;

namespace {

QWidget* WindowTitled(const QString& title) {
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible() && pWidget->windowTitle() == title)
            return pWidget;
    }
    return nullptr;
}

}  // namespace

QImage RunAndGrab(const char* patch, const QString& title, const QString& shot) {
    QImage image;
    CZontaraApp app({"zontara", std::string(ZTR_EXAMPLES_DIR "/") + patch});
    EXPECT_TRUE(app.InitApplication());
    EXPECT_TRUE(app.InitInstance());
    CMainFrame* pFrame = app.GetMainFrame();
    EXPECT_NE(pFrame, nullptr);
    if (pFrame == nullptr)
        return image;
    pFrame->UpdateCommandStates();
    QAction* pLockAndStart = pFrame->FindCommand(kCmdLockAndStart);
    EXPECT_TRUE(pLockAndStart != nullptr && pLockAndStart->isEnabled());
    if (pLockAndStart != nullptr)
        pLockAndStart->trigger();
    const bool running = PumpUntil([pFrame] {
        pFrame->UpdateCommandStates();
        return pFrame->FindCommand(kCmdStop)->isEnabled();
    });
    EXPECT_TRUE(running) << patch << " did not start";
    if (running) {
        EXPECT_TRUE(PumpUntil([&] { return WindowTitled(title) != nullptr; }))
            << title.toStdString();
        PumpFor(1500);  // some 35 frames
        if (QWidget* pWindow = WindowTitled(title))
            image = pWindow->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    if (!image.isNull()) {
        EXPECT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
        EXPECT_TRUE(image.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/") + shot, "PNG"));
    }
    app.ExitInstance();
    return image;
}

}  // namespace examplestest
