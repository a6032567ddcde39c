// The registrar as the main program offers it: its command stands in the frame's Tools menu,
// and choosing it opens the start dialog on the frame, which leads to the main dialog.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include "frame_test_support.h"
#include "registrar_dialogs.h"
#include "shown_window.h"

namespace {

using namespace ztr::freeframe_registrar;
using registrartest::Shown;

class RegistrarMenuTest : public frame_test::FrameTest {};

TEST_F(RegistrarMenuTest, TheToolsMenuOpensTheRegistrar) {
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    auto* command = frame->findChild<QAction*>(QString::fromUtf8(kFreeFrameRegistrarCommand));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    // In the Tools menu the frame shows now.
    QMenu* tools = nullptr;
    for (QAction* menu : frame->menuBar()->actions()) {
        if (menu->text() == "&Tools") {
            tools = menu->menu();
        }
    }
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->actions().contains(command));
    EXPECT_EQ(command->text(), "&FreeFrame Plugins Registration...");

    // Chosen from the open menu with the mouse.
    tools->popup(frame->mapToGlobal(QPoint(40, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tools));
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    EXPECT_TRUE(
        tools->grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/freeframe_registrar_menu.png")));
    QTest::mouseClick(tools, Qt::LeftButton, {}, tools->actionGeometry(command).center());
    StartDialog* start = Shown<StartDialog>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->parentWidget(), frame.get());
    EXPECT_TRUE(start->isModal());
    QTest::mouseClick(start->registerButton(), Qt::LeftButton);
    QPointer<CRegistrarDialog> dialog = Shown<CRegistrarDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), frame.get());
    // It starts in the program's own folder.
    EXPECT_EQ(dialog->FolderText()->text(), QCoreApplication::applicationDirPath());
    dialog->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }));
}

}  // namespace
