// The frame built with its bars and actions, and what its commands do to them.
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QSystemTrayIcon>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "frame_test_support.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/dyn_dialog_bar.h"
#include "zontara/app/shell/message_bar.h"

namespace {

using frame_test::FrameTest;

struct BarCase {
    UINT nId;
    const char* pszTitle;
    Qt::ToolBarArea area;
    Qt::ToolBarAreas allowed;
};

TEST_F(FrameTest, BuildsTheFiveToolbarsDockedAndShownAtFirstStart) {
    auto frame = MakeFrame();
    ASSERT_TRUE(frame->IsCreated());
    const Qt::ToolBarAreas sides = Qt::LeftToolBarArea | Qt::TopToolBarArea | Qt::RightToolBarArea;
    const BarCase cases[] = {
        {kBarMainToolbar, "Main", Qt::TopToolBarArea, Qt::AllToolBarAreas},
        {kBarSystemToolbar, "System", Qt::TopToolBarArea, Qt::AllToolBarAreas},
        {kBarDesignToolbar, "Tools", Qt::RightToolBarArea, sides},
        {kBarBlockEditToolbar, "Block Edit", Qt::TopToolBarArea, sides},
        {kBarObjectEditToolbar, "Object Edit", Qt::TopToolBarArea, sides},
    };
    for (const BarCase& c : cases) {
        auto* pToolbar = qobject_cast<QToolBar*>(frame->GetBar(c.nId));
        ASSERT_NE(pToolbar, nullptr) << c.nId;
        EXPECT_EQ(pToolbar->windowTitle().toStdString(), c.pszTitle);
        EXPECT_EQ(frame->toolBarArea(pToolbar), c.area) << c.pszTitle;
        EXPECT_EQ(pToolbar->allowedAreas(), c.allowed) << c.pszTitle;
        EXPECT_FALSE(pToolbar->isHidden()) << c.pszTitle;
        // The View menu's toggle for the bar carries the bar's identifier.
        QAction* pToggle = frame->FindCommand(c.nId);
        ASSERT_EQ(pToggle, pToolbar->toggleViewAction());
        EXPECT_EQ(pToggle->data().toUInt(), c.nId);
    }
    // The top row keeps its order left to right.
    frame->show();
    QApplication::processEvents();
    EXPECT_LT(frame->GetBar(kBarMainToolbar)->x(), frame->GetBar(kBarSystemToolbar)->x());
    EXPECT_LT(frame->GetBar(kBarSystemToolbar)->x(), frame->GetBar(kBarBlockEditToolbar)->x());
    EXPECT_LT(frame->GetBar(kBarBlockEditToolbar)->x(), frame->GetBar(kBarObjectEditToolbar)->x());
    EXPECT_TRUE(frame->FindCommand(kBarMainToolbar)->isChecked());

    // Hidden from the View menu, a bar stays hidden at the next start.
    frame->FindCommand(kBarObjectEditToolbar)->trigger();
    EXPECT_FALSE(frame->GetBar(kBarObjectEditToolbar)->isVisible());
    frame->close();
    frame.reset();
    auto next = MakeFrame();
    EXPECT_TRUE(next->GetBar(kBarObjectEditToolbar)->isHidden());
    EXPECT_FALSE(next->GetBar(kBarMainToolbar)->isHidden());
}

TEST_F(FrameTest, DocksTheMessageBarAtTheBottomAndTheBlockTreeOnTheLeft) {
    auto frame = MakeFrame();
    CMessageBar* pMessageBar = frame->GetMessageBar();
    CDynDialogBar* pTree = frame->GetBlockTreeBar();
    ASSERT_NE(pMessageBar, nullptr);
    ASSERT_NE(pTree, nullptr);
    EXPECT_EQ(pMessageBar->windowTitle(), "Message");
    EXPECT_EQ(pTree->windowTitle(), "Blocks Tree");
    EXPECT_EQ(pTree->GetSection(), "BlocksTreeDlgBar");
    EXPECT_EQ(frame->dockWidgetArea(pMessageBar), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(pTree), Qt::LeftDockWidgetArea);
    EXPECT_EQ(pMessageBar->allowedAreas(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(pTree->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // At first start the message bar and the block tree show.
    EXPECT_FALSE(pMessageBar->isHidden());
    EXPECT_FALSE(pTree->isHidden());
    EXPECT_EQ(frame->FindCommand(kBarMessageBar), pMessageBar->toggleViewAction());
    EXPECT_EQ(frame->FindCommand(kBarBlockTree), pTree->toggleViewAction());

    frame->show();
    EXPECT_TRUE(frame->ExecuteCommand(kBarMessageBar));
    EXPECT_FALSE(pMessageBar->isVisible());
    EXPECT_TRUE(pTree->isVisible());
    EXPECT_TRUE(frame->ExecuteCommand(kBarBlockTree));
    EXPECT_FALSE(pTree->isVisible());
    EXPECT_TRUE(frame->ExecuteCommand(kBarStatusBar));
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_FALSE(frame->ExecuteCommand(12345));
}

// The texts of the rows the message bar shows whole, top to bottom, and whether another row
// would fit under the last of them (the view scrolls by whole rows, inside the text's margins).
struct ShownRows {
    std::vector<std::string> texts;
    bool bRoomForAnotherRow = false;
};

ShownRows RowsInView(const QPlainTextEdit& edit) {
    ShownRows rows;
    const QRect view = edit.viewport()->rect();
    const int nMargin = static_cast<int>(edit.document()->documentMargin());
    int nLastBottom = view.top() + nMargin;
    int nRowHeight = 0;
    for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next()) {
        const QRect row = edit.cursorRect(QTextCursor(block));
        if (row.top() >= view.top() && row.bottom() <= view.bottom()) {
            rows.texts.push_back(block.text().toStdString());
            nLastBottom = row.bottom() + 1;
            nRowHeight = row.height();
        }
    }
    rows.bRoomForAnotherRow = view.bottom() + 1 - nLastBottom >= nRowHeight + 2 * nMargin + 1;
    return rows;
}

// The message bar follows the newest line: it is on the last row, the lines before it fill the
// rows above, whether the lines came while the frame was still hidden (the start-up's reports),
// one by one while it shows, or the bar was made taller afterwards.
TEST_F(FrameTest, TheMessageBarShowsTheNewestLineOnItsLastRowAndTheEarlierOnesAbove) {
    for (const bool bBeforeShow : {true, false}) {
        SCOPED_TRACE(bBeforeShow ? "written before the frame showed" : "written while it shows");
        auto frame = MakeFrame();
        CMessageBar* pBar = frame->GetMessageBar();
        ASSERT_NE(pBar, nullptr);
        constexpr int kLines = 12;
        const auto write = [&] {
            for (int i = 1; i <= kLines; ++i)
                pBar->WriteLines("(Message) line " + std::to_string(i) + "\n");
        };
        if (bBeforeShow)
            write();
        frame->resize(900, 700);
        frame->show();
        QApplication::processEvents();
        if (!bBeforeShow)
            write();
        QApplication::processEvents();
        ASSERT_EQ(pBar->GetLineCount(), kLines);

        const auto expectNewestAtTheBottom = [&](size_t nAtLeast) {
            const ShownRows rows = RowsInView(*pBar->GetEdit());
            ASSERT_GE(rows.texts.size(), nAtLeast);
            for (size_t i = 0; i < rows.texts.size(); ++i) {
                EXPECT_EQ(rows.texts[i],
                          "(Message) line " + std::to_string(kLines - rows.texts.size() + 1 + i));
            }
            EXPECT_FALSE(rows.bRoomForAnotherRow);
        };
        expectNewestAtTheBottom(2);
        frame->resizeDocks({pBar}, {pBar->height() + 60}, Qt::Vertical);
        QApplication::processEvents();
        expectNewestAtTheBottom(4);
        frame->close();
    }
}

TEST_F(FrameTest, CpuMonitorCommandIsDisabledButItsCheckFollowsTheSetting) {
    for (int nStored : {0, 1}) {
        ztr::WriteProfileInt("Settings", "ShowCPUMonitor", nStored);
        auto frame = MakeFrame();
        QAction* pAction = frame->FindCommand(kCmdToggleCpuMonitor);
        ASSERT_NE(pAction, nullptr);
        EXPECT_FALSE(pAction->isEnabled());
        EXPECT_EQ(pAction->isChecked(), nStored == 1);
        EXPECT_EQ(frame->IsCpuMonitorShown(), nStored == 1);
        frame->close();
        EXPECT_EQ(ztr::GetProfileInt("Settings", "ShowCPUMonitor", 7), static_cast<UINT>(nStored));
    }
}

TEST_F(FrameTest, LockAndStartAndStopStayEnabledWithNoPatchWindow) {
    auto frame = MakeFrame();
    for (UINT nCommand : {kCmdLockAndStart, kCmdStop}) {
        EXPECT_TRUE(frame->ExecuteCommand(nCommand)) << nCommand;
    }
}

TEST_F(FrameTest, ToolbarToolTipsCanBeSwitchedOff) {
    auto frame = MakeFrame();
    auto* pSystem = qobject_cast<QToolBar*>(frame->GetBar(kBarSystemToolbar));
    pSystem->show();
    auto buttons = pSystem->findChildren<QToolButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));

    frame->EnableToolbarToolTips(false);
    EXPECT_FALSE(frame->AreToolbarToolTipsEnabled());
    EXPECT_TRUE(frame->eventFilter(buttons.first(), &tip));
    // Switching twice leaves one filter, which lets tool tips through once switched back on.
    frame->EnableToolbarToolTips(false);
    frame->EnableToolbarToolTips(true);
    EXPECT_FALSE(frame->eventFilter(buttons.first(), &tip));
}

// The menu a right click on a bar pops up.
class PopupFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    using CMainFrame::createPopupMenu;
};

TEST_F(FrameTest, ARightClickOnABarPopsUpTheViewMenu) {
    PopupFrame frame(host);
    ASSERT_TRUE(frame.Create());
    // Without a View menu, the bars' own list.
    std::unique_ptr<QMenu> pDefault(frame.createPopupMenu());
    ASSERT_NE(pDefault, nullptr);
    EXPECT_TRUE(pDefault->actions().contains(frame.FindCommand(kBarMessageBar)));

    QMenu view("&View");
    view.addAction(frame.FindCommand(kBarMainToolbar));
    view.addAction(frame.FindCommand(kBarStatusBar));
    frame.SetViewMenu(&view);
    std::unique_ptr<QMenu> pPopup(frame.createPopupMenu());
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->actions(), view.actions());
}

struct TrayCase {
    bool bEmbedding;
    bool bHidden;
    bool bTraySetting;
    const char* pszTip;
    bool bShown;
};

TEST_F(FrameTest, TrayIconTipAndVisibilityFollowHowTheProgramStarted) {
    const TrayCase cases[] = {
        {false, false, false, "Zontara 3.0", false},
        {false, false, true, "Zontara 3.0", true},
        {false, true, false, "Zontara", true},
        {true, false, false, "Zontara Remote", true},
    };
    for (const TrayCase& c : cases) {
        host.bEmbedding = c.bEmbedding;
        host.bHidden = c.bHidden;
        host.bTrayIconVisible = c.bTraySetting;
        auto frame = MakeFrame();
        ASSERT_NE(frame->GetTrayIcon(), nullptr);
        EXPECT_EQ(frame->GetTrayIcon()->toolTip().toStdString(), c.pszTip);
        EXPECT_EQ(frame->IsTrayIconShown(), c.bShown) << c.pszTip;
        // The options switch it at once.
        frame->ShowTrayIcon(!c.bShown);
        EXPECT_EQ(frame->IsTrayIconShown(), !c.bShown);
    }
}

TEST_F(FrameTest, TrayMenuRunsFrameCommandsAndStopIsItsDefault) {
    auto frame = MakeFrame();
    QMenu* pMenu = frame->GetTrayMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->title(), "Zontara");
    std::vector<std::pair<UINT, std::string>> items;
    for (QAction* pAction : pMenu->actions()) {
        items.emplace_back(pAction->data().toUInt(),
                           pAction->isSeparator() ? "-" : pAction->text().toStdString());
    }
    const std::vector<std::pair<UINT, std::string>> expected = {
        {kCmdLockAndStart, "Lock and Start"},
        {kCmdUnlock, "Unlock"},
        {kCmdStart, "Start"},
        {kCmdStop, "Stop"},
        {0, "-"},
        {kCmdPatchBlocksList, "Show Patch Blocks"},
        {0, "-"},
        {kCmdAppExit, "Exit"}};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(pMenu->defaultAction(), pMenu->actions().at(3));

    int nStops = 0;
    QObject::connect(frame->FindCommand(kCmdStop), &QAction::triggered, [&nStops] { ++nStops; });
    Q_EMIT frame->GetTrayIcon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(nStops, 1);
    pMenu->actions().at(5)->trigger();
    EXPECT_NE(frame->GetToolWindow(EToolWindow::PatchBlocks), nullptr);
}

}  // namespace
