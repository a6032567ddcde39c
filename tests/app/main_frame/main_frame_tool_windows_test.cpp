// The three modeless tool windows: their commands, their check marks and how they come back.
#include <QtWidgets/QApplication>

#include "frame_test_support.h"
#include "zontara/app/shell/command_ids.h"

namespace {

using frame_test::FrameTest;

struct ToolCase {
    EToolWindow window;
    UINT nCommand;
    // The host hears of the opening, and of the closing, of this window.
    bool bOpenedNotice;
    bool bClosingNotice;
};

constexpr ToolCase kToolCases[] = {
    {EToolWindow::BlockInfo, kCmdBlockInfoDialog, false, false},
    {EToolWindow::PatchNavigator, kCmdPatchNavigator, true, true},
    {EToolWindow::PatchBlocks, kCmdPatchBlocksList, true, false},
};

TEST_F(FrameTest, EachToolCommandOpensAndDestroysItsWindowWithACheckMark) {
    ztr::WriteProfileInt("Settings", "EyeBirdVisible", 0);
    auto frame = MakeFrame();
    for (const ToolCase& c : kToolCases) {
        host.opened.clear();
        host.closing.clear();
        QAction* pAction = frame->FindCommand(c.nCommand);
        ASSERT_NE(pAction, nullptr);
        EXPECT_FALSE(pAction->isChecked());

        pAction->trigger();
        QWidget* pWindow = frame->GetToolWindow(c.window);
        ASSERT_NE(pWindow, nullptr);
        EXPECT_TRUE(pWindow->isVisible());
        EXPECT_TRUE(pAction->isChecked());
        EXPECT_EQ(host.opened.size(), c.bOpenedNotice ? 1u : 0u);

        pAction->trigger();
        EXPECT_EQ(frame->GetToolWindow(c.window), nullptr);
        EXPECT_FALSE(pAction->isChecked());
        EXPECT_EQ(host.closing.size(), c.bClosingNotice ? 1u : 0u);
    }
}

TEST_F(FrameTest, AToolWindowClosedByTheUserClearsItsCheckMark) {
    ztr::WriteProfileInt("Settings", "EyeBirdVisible", 0);
    auto frame = MakeFrame();
    frame->ShowBlockInfoDialog(true);
    frame->ShowBlockInfoDialog(true);
    QWidget* pWindow = frame->GetToolWindow(EToolWindow::BlockInfo);
    ASSERT_NE(pWindow, nullptr);
    pWindow->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->GetToolWindow(EToolWindow::BlockInfo), nullptr);
    EXPECT_FALSE(frame->FindCommand(kCmdBlockInfoDialog)->isChecked());
    frame->ShowBlockInfoDialog(false);
}

struct ReopenCase {
    const char* pszName;
    bool bHidden;
    bool bEmbedding;
    bool bPinned;
    bool bBlockInfo;
    bool bNavigator;
    bool bPatchBlocks;
};

TEST_F(FrameTest, ToolWindowsOpenAtTheLastCloseComeBackAsTheStartAllows) {
    const ReopenCase cases[] = {
        {"pinned", false, false, true, true, true, true},
        {"not pinned: only the navigator", false, false, false, false, true, false},
        {"hidden: only the patch blocks list", true, false, true, false, false, true},
        {"remote: none", false, true, true, false, false, false},
    };
    for (const ReopenCase& c : cases) {
        for (const char* pszEntry : {"BlockInfoVisible", "EyeBirdVisible", "PatchBlocksVisible"}) {
            ztr::WriteProfileInt("Settings", pszEntry, 1);
        }
        host = frame_test::FakeHost();
        host.bHidden = c.bHidden;
        host.bEmbedding = c.bEmbedding;
        host.pinned = {{EToolWindow::BlockInfo, c.bPinned}, {EToolWindow::PatchBlocks, c.bPinned}};
        auto frame = MakeFrame();
        EXPECT_EQ(frame->GetToolWindow(EToolWindow::BlockInfo) != nullptr, c.bBlockInfo)
            << c.pszName;
        EXPECT_EQ(frame->GetToolWindow(EToolWindow::PatchNavigator) != nullptr, c.bNavigator)
            << c.pszName;
        EXPECT_EQ(frame->GetToolWindow(EToolWindow::PatchBlocks) != nullptr, c.bPatchBlocks)
            << c.pszName;
    }
}

TEST_F(FrameTest, ClosingRecordsWhichToolWindowsAreOpen) {
    auto frame = MakeFrame();
    // The navigator opens by default; the Block Info dialog does not.
    EXPECT_NE(frame->GetToolWindow(EToolWindow::PatchNavigator), nullptr);
    frame->ExecuteCommand(kCmdPatchBlocksList);
    frame->close();
    EXPECT_EQ(ztr::GetProfileInt("Settings", "BlockInfoVisible", 9), 0u);
    EXPECT_EQ(ztr::GetProfileInt("Settings", "EyeBirdVisible", 9), 1u);
    EXPECT_EQ(ztr::GetProfileInt("Settings", "PatchBlocksVisible", 9), 1u);
}

}  // namespace
