// The settings manager's window under offscreen Qt: its three buttons, and the About box its
// system menu opens, pictured in the build tree.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include "settings_dialog.h"
#include "system_menu_driver.h"

namespace {

TEST(SettingsDialogTest, TheSystemMenuOpensTheAboutBox) {
    static int argc = 1;
    static char name[] = "settings_dialog_test";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    ztr::settings::CSettingsDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Zontara  Settings Manager");
    EXPECT_FALSE(dialog.windowIcon().isNull());
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/settings_manager.png")));

    // A right click between the buttons, on the window itself.
    const QPoint between = dialog.ImportButton()->geometry().topLeft() - QPoint(4, 0);
    const tooltest::CSeenBox seen = tooltest::ChooseFromSystemMenu(
        &dialog, between, "&About ZtrSMgr...", ZTR_SCREENSHOT_DIR "/settings_manager_about");
    EXPECT_EQ(seen.menuItems, QStringList{"&About ZtrSMgr..."});
    EXPECT_EQ(seen.title, "About ZtrSMgr");
    EXPECT_EQ(seen.texts, QStringList{"ZtrSMgr Version 1.0"});
    EXPECT_TRUE(seen.hasPicture);
    EXPECT_TRUE(dialog.isVisible());  // the box closed, the manager stays
}

}  // namespace
