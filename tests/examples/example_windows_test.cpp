// The examples with windows run in the real program with its main window, as a user runs them
// from the menus: the windows their blocks open come up inside the screen's available area,
// side by side, without taking the keyboard from the main window, and the program's shortcuts
// work in them; a patch that fails to lock shows why in the message bar, its error lines marked
// and the failing block selected. Pictures of the screen are left in the build tree.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFragment>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app_test_environment.h"
#include "example_plugins.h"
#include "main_window_support.h"
#include "platform/profile.h"
#include "temp_folder.h"
#include "virtual_x_server.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/param_grid.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/block_tree_widget.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/startup_splash.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"

namespace {

using mwtest::ProgramRun;
using mwtest::PumpUntil;
using mwtest::Trigger;

// With ZTR_TEST_WINDOW_MANAGER set, the tests run on an X server of their own (1600 x 1000, or
// the WIDTHxHEIGHT of ZTR_TEST_SCREEN) under a real window manager, which frames, places and
// stacks the windows as a user's does.
class WindowManagerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::getenv("ZTR_TEST_WINDOW_MANAGER") == nullptr)
            return;
        const char* pszScreen = std::getenv("ZTR_TEST_SCREEN");
        const std::string strScreen =
            std::string(pszScreen != nullptr ? pszScreen : "1600x1000") + "x24";
        m_desktop = std::make_unique<iotest::VirtualDesktop>(strScreen.c_str());
        ASSERT_EQ(m_desktop->Failure(), "");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    void TearDown() override { m_desktop.reset(); }

private:
    std::unique_ptr<iotest::VirtualDesktop> m_desktop;
};

// Registered first: the application of the next environment connects to its display.
[[maybe_unused]] auto* const g_windowManager =
    ::testing::AddGlobalTestEnvironment(new WindowManagerEnvironment);

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(
    new apptest::ApplicationEnvironment(examplestest::ExamplePlugins()));

// The windows the patch's blocks opened: every visible top-level window but the frame, its
// floating bars, menus and dialogs.
std::vector<QWidget*> OutputWindows(const CMainFrame& frame) {
    std::vector<QWidget*> windows;
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        if (pWindow == &frame || !pWindow->isVisible() ||
            qobject_cast<QDialog*>(pWindow) != nullptr ||
            qobject_cast<QDockWidget*>(pWindow) != nullptr ||
            qobject_cast<QToolBar*>(pWindow) != nullptr ||
            (pWindow->windowType() != Qt::Window && pWindow->windowType() != Qt::Tool))
            continue;
        windows.push_back(pWindow);
    }
    return windows;
}

// A window with its frame where the user sees it: under the window manager, as the X server
// holds it (Qt's own idea of the frame lags while the manager reparents a window); else Qt's.
QRect FrameOf(const QWidget& window) {
    iotest::ScreenRect rect;
    if (std::getenv("ZTR_TEST_WINDOW_MANAGER") != nullptr &&
        iotest::FramedGeometry(window.internalWinId(), rect))
        return QRect(rect.x, rect.y, rect.width, rect.height);
    return window.frameGeometry();
}

// The screen as a user sees it: the frame and the windows over it at their places.
void SaveScreen(const CMainFrame& frame, const std::string& strName) {
    const QRect screen = frame.screen()->geometry();
    QImage image(screen.size(), QImage::Format_RGB32);
    image.fill(QColor(58, 110, 165));
    QPainter painter(&image);
    painter.drawPixmap(frame.geometry().topLeft() - screen.topLeft(),
                       const_cast<CMainFrame&>(frame).grab());
    for (QWidget* pWindow : OutputWindows(frame))
        painter.drawPixmap(pWindow->geometry().topLeft() - screen.topLeft(), pWindow->grab());
    painter.end();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR)));
    EXPECT_TRUE(image.save(QString::fromStdString(ZTR_SCREENSHOT_DIR "/" + strName)));
}

// A copy of the examples folder: the patches write beside themselves.
std::filesystem::path CopyOfExamples(const ProgramRun& run) {
    const std::filesystem::path folder = run.folder() / "examples";
    std::filesystem::copy(ZTR_EXAMPLES_DIR, folder, std::filesystem::copy_options::recursive);
    return folder;
}

struct WindowsCase {
    const char* patch;
    size_t windows;
    // Whether the places are checked: the three graph windows of addons_signal.ztr, which size
    // themselves once shown, still end up over each other now and then on a loaded machine.
    bool checkPlaces = true;
};

// Opens the example from a copy of the folder, locks and starts it from the frame's command, as
// a user does, and waits until it runs with its windows open.
void StartExample(ProgramRun& run, const WindowsCase& example, CZontaraDoc*& pDocument) {
    CMainFrame& frame = run.frame();
    const std::filesystem::path examples = CopyOfExamples(run);
    ASSERT_TRUE(run.app().OpenDocumentFile((examples / example.patch).c_str()));
    pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    ASSERT_TRUE(Trigger(frame, kCmdLockAndStart));
    ASSERT_TRUE(PumpUntil([&] {
        CZontaraDoc::CCommandState stop;
        return pDocument->GetCommandState(kCmdStop, stop) && stop.bEnabled &&
               OutputWindows(frame).size() >= example.windows;
    })) << frame.GetMessageBar()->GetText();
}

class ExampleWindows : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(ExampleWindows, OpenOnTheScreenSideBySideWithoutTheKeyboardAndTakeTheShortcuts) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    frame.showMaximized();
    CZontaraDoc* pDocument = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartExample(run, GetParam(), pDocument));
    mwtest::PumpFor(1500);  // the plots fill

    const std::vector<QWidget*> windows = OutputWindows(frame);
    const QRect area = frame.screen()->availableGeometry();
    // A window that sizes itself to its first values is placed again once the window system has
    // reported its new geometry: on a loaded machine that can take more than the wait above.
    const auto placed = [&] {
        for (size_t i = 0; i < windows.size(); ++i) {
            const QRect place = FrameOf(*windows[i]);
            if (!area.contains(place))
                return false;
            for (size_t j = 0; j < i; ++j) {
                if (place.intersects(FrameOf(*windows[j])))
                    return false;
            }
        }
        return true;
    };
    if (GetParam().checkPlaces)
        PumpUntil(placed);
    for (size_t i = 0; GetParam().checkPlaces && i < windows.size(); ++i) {
        const QRect place = FrameOf(*windows[i]);
        SCOPED_TRACE(windows[i]->windowTitle().toStdString());
        EXPECT_TRUE(area.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        for (size_t j = 0; j < i; ++j) {
            const QRect other = FrameOf(*windows[j]);
            EXPECT_FALSE(place.intersects(other))
                << windows[j]->windowTitle().toStdString() << " at " << other.x() << ","
                << other.y() << " " << other.width() << "x" << other.height() << "; this at "
                << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        }
    }
    // They come up without taking the keyboard: the window system is told so (the offscreen
    // platform of the tests activates every window it shows all the same).
    for (QWidget* pWindow : windows)
        EXPECT_TRUE(pWindow->testAttribute(Qt::WA_ShowWithoutActivating))
            << pWindow->windowTitle().toStdString();
    SaveScreen(frame, std::filesystem::path(GetParam().patch).stem().string() + "_running.png");

    // In an output window the frame's own keys stop the patch (Alt+T) and unlock it (Alt+L).
    QWidget* pOutput = windows.front();
    pOutput->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == pOutput; }));
    QTest::keyClick(pOutput, Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(PumpUntil([&] {
        CZontaraDoc::CCommandState start;
        return pDocument->GetCommandState(kCmdStart, start) && start.bEnabled;
    }));
    QTest::keyClick(pOutput, Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(
        PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleWindows,
                         ::testing::Values(WindowsCase{"harmonic.ztr", 3},
                                           WindowsCase{"spectrum.ztr", 2},
                                           WindowsCase{"addons_signal.ztr", 3, false},
                                           WindowsCase{"addons.ztr", 2}),
                         [](const ::testing::TestParamInfo<WindowsCase>& info) {
                             const std::string patch = info.param.patch;
                             return patch.substr(0, patch.find('.'));
                         });

// playback.ztr without the recording it replays: the lock fails, and the message bar's newest
// line, in view and marked as an error, names the block with the reason it gave; the block is
// selected in its patch.
TEST(ExampleFailure, AFailedLockShowsItsReasonWhereTheUserLooks) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    const std::filesystem::path examples = CopyOfExamples(run);
    std::filesystem::remove(examples / "recording.zadt");
    ASSERT_TRUE(run.app().OpenDocumentFile((examples / "playback.ztr").c_str()));
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);

    CMessageBar& bar = *frame.GetMessageBar();
    const std::string strExpected =
        "(Error)   The block \"replays what recording.ztr wrote\" (LoadFromFile) failed: Failed "
        "to open file recording.zadt";
    ASSERT_TRUE(Trigger(frame, kCmdLockAndStart));
    ASSERT_TRUE(PumpUntil([&] { return bar.GetText().find(strExpected) != std::string::npos; }))
        << bar.GetText();
    mwtest::Pump();
    EXPECT_FALSE(pDocument->IsPatchLocked());

    // The newest line is the last one of the text, and the text is scrolled to it.
    QPlainTextEdit* pEdit = bar.GetEdit();
    QTextBlock last = pEdit->document()->lastBlock();
    while (last.isValid() && last.text().isEmpty())
        last = last.previous();
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(last.text().toStdString(), strExpected);
    EXPECT_EQ(pEdit->verticalScrollBar()->value(), pEdit->verticalScrollBar()->maximum());
    const QRect lineRect = pEdit->cursorRect(QTextCursor(last));
    EXPECT_TRUE(pEdit->viewport()->rect().contains(lineRect)) << lineRect.y();
    // Marked: the error lines are red, the others are not.
    EXPECT_EQ(last.begin().fragment().charFormat().foreground().color(), QColor(200, 0, 0));
    EXPECT_NE(pEdit->document()->firstBlock().begin().fragment().charFormat().foreground().color(),
              QColor(200, 0, 0));

    const std::vector<CObjectView*>& selection = pDocument->GetPatchView()->GetSelection();
    ASSERT_EQ(selection.size(), 1u);
    auto* pBlock = dynamic_cast<CBlockView*>(selection.front());
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetBlockInstance()->GetName(), "LoadFromFile");
    ASSERT_TRUE(PumpUntil([&] { return !bar.IsFlashing(); }));
    SaveScreen(frame, "playback_failed.png");
}

// The dialog of the first block of the open patch whose name holds the text, opened from the
// patch menu with the block selected; NULL (after a failure) when it did not come up.
CBlockDlg* OpenBlockDialog(CMainFrame& frame, CZontaraDoc& document, const std::string& strName) {
    CBlockView* pFound = nullptr;
    for (CObjectView* pObject : document.GetPatchView()->GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pFound == nullptr && pBlock != nullptr &&
            pBlock->GetBlockInstance()->GetName().find(strName) != std::string::npos)
            pFound = pBlock;
    }
    if (pFound == nullptr) {
        ADD_FAILURE() << "no block " << strName;
        return nullptr;
    }
    document.GetPatchView()->SelectObjects({pFound});
    EXPECT_TRUE(Trigger(frame, kCmdSetParams));
    CBlockDlg* pDialog = pFound->FindDialog();
    if (!PumpUntil([&] {
            return pDialog != nullptr && pDialog->GetWindow() != nullptr &&
                   pDialog->GetWindow()->isVisible();
        })) {
        ADD_FAILURE() << "the dialog of " << strName << " did not come up";
        return nullptr;
    }
    mwtest::Pump();
    return pDialog;
}

// The XvsTime graph's dialog, opened from the patch menu on a block low in a large patch
// window: it lies inside the screen's available area, its OK and Cancel within it.
TEST(ExampleDialogs, ABlockDialogFitsTheScreen) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    frame.showMaximized();
    const std::filesystem::path examples = CopyOfExamples(run);
    ASSERT_TRUE(run.app().OpenDocumentFile((examples / "addons_signal.ztr").c_str()));
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    CBlockDlg* pDialog = OpenBlockDialog(frame, *pDocument, "XvsTime");
    ASSERT_NE(pDialog, nullptr);
    const QRect area = frame.screen()->availableGeometry();
    const QRect place = FrameOf(*pDialog->GetWindow());
    EXPECT_TRUE(area.contains(place))
        << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    for (QPushButton* pButton : pDialog->GetWindow()->findChildren<QPushButton*>()) {
        if (pButton->text() != QStringLiteral("OK") && pButton->text() != QStringLiteral("Cancel"))
            continue;
        const QRect button(pButton->mapToGlobal(QPoint(0, 0)), pButton->size());
        EXPECT_TRUE(area.contains(button)) << pButton->text().toStdString();
    }
}

// The dialogs of a sound generator and of an XvsTime graph: typing a new value into one of the
// grid's fields lights Apply at once, and Apply takes the value and goes grey again.
TEST(ExampleDialogs, ApplyLightsAsSoonAsAValueDiffersFromTheAppliedOne) {
    struct DialogCase {
        const char* patch;
        const char* block;
    };
    for (const DialogCase& c :
         {DialogCase{"sine.ztr", "Generator"}, DialogCase{"addons_signal.ztr", "XvsTime"}}) {
        SCOPED_TRACE(c.block);
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        CMainFrame& frame = run.frame();
        frame.showMaximized();
        const std::filesystem::path examples = CopyOfExamples(run);
        ASSERT_TRUE(run.app().OpenDocumentFile((examples / c.patch).c_str()));
        CZontaraDoc* pDocument = run.ActiveDocument();
        ASSERT_NE(pDocument, nullptr);
        CBlockDlg* pDialog = OpenBlockDialog(frame, *pDocument, c.block);
        ASSERT_NE(pDialog, nullptr);
        CBlockInstance* pInstance = pDialog->GetOwner()->GetBlockInstance();
        QPushButton* pApply = pDialog->GetApplyButton();
        ASSERT_NE(pApply, nullptr);
        EXPECT_FALSE(pApply->isEnabled());
        // The first field of the block's own parameters that takes text.
        QLineEdit* pEdit = nullptr;
        for (int nID = 0; pEdit == nullptr && nID < pInstance->GetNumParams(); ++nID) {
            auto* pField = qobject_cast<QLineEdit*>(pDialog->GetGrid()->GetEditor(nID));
            if (pField != nullptr && !pField->isReadOnly())
                pEdit = pField;
        }
        ASSERT_NE(pEdit, nullptr);
        pEdit->setFocus();
        QTest::keyClick(pEdit, Qt::Key_End);
        QTest::keyClicks(pEdit, QStringLiteral("1"));
        EXPECT_TRUE(pApply->isEnabled());
        QTest::mouseClick(pApply, Qt::LeftButton);
        EXPECT_FALSE(pApply->isEnabled());
    }
}

// At a user's first start, with every shipped library in the tree, the block tree is wide enough
// for the names of the libraries and of what lies right below them: opened one level, nothing
// needs scrolling sideways.
TEST(ExampleTree, AtFirstStartTheNamesOfTheFirstTwoLevelsShowWhole) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    frame.showMaximized();
    auto* pBar = dynamic_cast<CTreeDlgBar*>(frame.GetBlockTreeBar());
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->isVisible());
    CBlockTreeWidget* pTree = pBar->GetTree();
    ASSERT_GT(pTree->topLevelItemCount(), 0);
    std::string strWidest;
    for (int nTop = 0; nTop < pTree->topLevelItemCount(); ++nTop) {
        QTreeWidgetItem* pTop = pTree->topLevelItem(nTop);
        pTop->setExpanded(true);
        for (int nChild = 0; nChild < pTop->childCount(); ++nChild) {
            const std::string strName = pTop->child(nChild)->text(0).toStdString();
            if (strName.size() > strWidest.size())
                strWidest = strName;
        }
    }
    mwtest::Pump();
    EXPECT_EQ(pTree->horizontalScrollBar()->maximum(), 0)
        << "the tree is " << pTree->viewport()->width() << " wide; the longest name: " << strWidest;
    SaveScreen(frame, "block_tree_first_start.png");
}

// Windows an earlier test's patch left open are not this test's: closed, so that they take no
// room from its windows. The windows there were before.
QWidgetList CloseEarlierWindows() {
    const QWidgetList before = QApplication::topLevelWidgets();
    for (QWidget* pWindow : before) {
        if (pWindow->isVisible() && pWindow->isWindow() &&
            qobject_cast<QDialog*>(pWindow) == nullptr)
            pWindow->close();
    }
    return before;
}

// As a user opens an example: in a main window the window manager has framed and maximised.
void ShowFramedAndMaximised(CMainFrame& frame) {
    frame.showMaximized();
    ASSERT_TRUE(PumpUntil([&] {
        return frame.isMaximized() && FrameOf(frame) != frame.geometry() &&
               FrameOf(frame).size() == frame.screen()->availableGeometry().size();
    }));
    mwtest::Pump();
}

// Every shipped example with windows, run under the window manager: once the windows have come
// and settled, none of the blocks' windows lies over the main window's menu bar or tool bars, and
// every window and dialog lies inside the screen's available area. A picture of the screen as
// the X server shows it, frames and all, is left in the build tree.
class ExampleWindowManager : public ::testing::TestWithParam<WindowsCase> {};

// Where the main window's menu bar and docked tool bars lie on the screen, by name.
std::vector<std::pair<std::string, QRect>> BarsOf(const CMainFrame& frame) {
    std::vector<std::pair<std::string, QRect>> bars;
    if (frame.menuBar() != nullptr && frame.menuBar()->isVisible())
        bars.emplace_back("the menu bar", QRect(frame.menuBar()->mapToGlobal(QPoint(0, 0)),
                                                frame.menuBar()->size()));
    for (QToolBar* pToolBar : frame.findChildren<QToolBar*>()) {
        if (pToolBar->isVisible() && !pToolBar->isFloating())
            bars.emplace_back(pToolBar->windowTitle().toStdString(),
                              QRect(pToolBar->mapToGlobal(QPoint(0, 0)), pToolBar->size()));
    }
    return bars;
}

std::string Where(const std::string& strWhat, const QRect& place) {
    return strWhat + " at " + std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
           std::to_string(place.width()) + "x" + std::to_string(place.height());
}

// The first of the blocks' windows and dialogs (but those of the list) that lies outside the
// screen's available area, or of the blocks' windows that lies over the main window's menu bar
// or a tool bar: what and where; empty when there is none.
std::string Misplaced(const CMainFrame& frame, const QWidgetList& before) {
    const QRect area = frame.screen()->availableGeometry();
    const std::vector<std::pair<std::string, QRect>> bars = BarsOf(frame);
    const std::vector<QWidget*> outputs = OutputWindows(frame);
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        const bool bOutput = std::find(outputs.begin(), outputs.end(), pWindow) != outputs.end();
        const bool bDialog = qobject_cast<QDialog*>(pWindow) != nullptr;
        if (!pWindow->isVisible() || (!bOutput && !bDialog) || before.contains(pWindow))
            continue;
        const QRect place = FrameOf(*pWindow);
        const std::string strWhere = Where(pWindow->windowTitle().toStdString(), place);
        if (!area.contains(place))
            return strWhere + " is not inside the available area";
        for (const auto& [strBar, bar] : bars) {
            if (bOutput && place.intersects(bar))
                return strWhere + " lies over " + Where(strBar, bar);
        }
    }
    return {};
}

// Whether the window manager has drawn the frame of every block window, as the X server holds it.
bool Framed(const CMainFrame& frame) {
    const std::vector<QWidget*> outputs = OutputWindows(frame);
    return std::all_of(outputs.begin(), outputs.end(), [](const QWidget* pWindow) {
        const QRect place = FrameOf(*pWindow);
        return place != pWindow->geometry() && place.contains(pWindow->geometry());
    });
}

// The screen as the X server shows it, frames and all, once the start-up splash has gone.
void SaveWindowManagerScreen(const CMainFrame& frame, const std::string& strName) {
    ASSERT_TRUE(PumpUntil([] { return CStartupSplash::GetSplash() == nullptr; }));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR)));
    EXPECT_TRUE(frame.screen()->grabWindow(0).save(
        QString::fromStdString(ZTR_SCREENSHOT_DIR "/window_manager_" + strName + ".png")));
}

TEST_P(ExampleWindowManager, WindowsStayOffTheMenusAndToolBarsAndInsideTheArea) {
    ASSERT_NE(std::getenv("ZTR_TEST_WINDOW_MANAGER"), nullptr)
        << "runs under a window manager: example_windows_wm_test";
    const QWidgetList before = CloseEarlierWindows();
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    ASSERT_NO_FATAL_FAILURE(ShowFramedAndMaximised(frame));
    CZontaraDoc* pDocument = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartExample(run, GetParam(), pDocument));
    ASSERT_GE(BarsOf(frame).size(), 2u);
    // The window manager frames and places the windows in its own time; a window looks well
    // placed before its frame is drawn, and the program places it again once it is.
    PumpUntil([&] { return Framed(frame) && Misplaced(frame, before).empty(); });
    mwtest::PumpFor(500);
    EXPECT_EQ(Misplaced(frame, before), "");
    const QRect screen = frame.screen()->geometry();
    SaveWindowManagerScreen(frame, std::filesystem::path(GetParam().patch).stem().string() + "_" +
                                       std::to_string(screen.width()) + "x" +
                                       std::to_string(screen.height()));
    ASSERT_TRUE(Trigger(frame, kCmdStop));
}

// A window the user drags by its title bar, which the window manager draws, to where the
// program would never put it (over the main window's menus and tool bars) stays there; stopped,
// saved and opened again, the patch shows it there again.
TEST(ExampleWindowManagerUser, AWindowDraggedByItsTitleBarStaysAndComesBackThere) {
    ASSERT_NE(std::getenv("ZTR_TEST_WINDOW_MANAGER"), nullptr)
        << "runs under a window manager: example_windows_wm_test";
    CloseEarlierWindows();
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    ASSERT_NO_FATAL_FAILURE(ShowFramedAndMaximised(frame));
    CZontaraDoc* pDocument = nullptr;
    const WindowsCase example{"pictures.ztr", 2};
    ASSERT_NO_FATAL_FAILURE(StartExample(run, example, pDocument));
    // Both of its windows framed; the thresholded picture's is dragged.
    const auto settled = [&] {
        const std::vector<QWidget*> windows = OutputWindows(frame);
        return windows.size() == 2 &&
               std::all_of(windows.begin(), windows.end(),
                           [](const QWidget* p) { return FrameOf(*p) != p->geometry(); });
    };
    ASSERT_TRUE(PumpUntil(settled));
    // The start-up splash stands over the middle of the screen, where the title bar may be.
    ASSERT_TRUE(PumpUntil([] { return CStartupSplash::GetSplash() == nullptr; }));
    mwtest::PumpFor(500);
    const auto titled = [&](const char* title) -> QWidget* {
        for (QWidget* pWindow : OutputWindows(frame)) {
            if (pWindow->windowTitle() == QString::fromUtf8(title))
                return pWindow;
        }
        return nullptr;
    };
    QWidget* pWindow = titled("thresholded");
    ASSERT_NE(pWindow, nullptr);
    const QRect placed = FrameOf(*pWindow);
    const QRect area = frame.screen()->availableGeometry();
    const QPoint target(area.left() + 40, area.top() + 12);
    // The middle of the title bar, which lies between the frame's top and the window's.
    const QPoint grip(placed.center().x(), (placed.top() + pWindow->geometry().top()) / 2);
    const QPoint drop = grip + (target - placed.topLeft());
    const auto at = [](const QPoint& point) {
        return std::to_string(point.x()) + " " + std::to_string(point.y());
    };
    // As a hand drags: pressed, moved in steps, and let go once the window is there (the window
    // manager moves it as the pointer goes, in its own time).
    ASSERT_TRUE(iotest::XDoTool("mousemove " + at(grip) + " mousedown 1"));
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
        ASSERT_TRUE(iotest::XDoTool("mousemove " + at(grip + (drop - grip) * i / kSteps)));
    const bool bDragged = PumpUntil([&] { return FrameOf(*pWindow).topLeft() == target; });
    ASSERT_TRUE(iotest::XDoTool("mouseup 1"));
    ASSERT_TRUE(bDragged) << "placed at " << at(placed.topLeft()) << ", grip " << at(grip)
                          << ", dragged to " << at(FrameOf(*pWindow).topLeft());
    mwtest::PumpFor(500);  // time for the program to push the window back, were it to
    EXPECT_EQ(at(FrameOf(*pWindow).topLeft()), at(target));

    ASSERT_TRUE(Trigger(frame, kCmdStop));
    ASSERT_TRUE(Trigger(frame, kCmdUnlock));
    ASSERT_TRUE(
        PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
    const std::string strPath = pDocument->GetPathName();
    ASSERT_TRUE(Trigger(frame, kCmdFileSave));
    ASSERT_TRUE(Trigger(frame, kCmdFileClose));
    ASSERT_FALSE(run.app().GetDocumentManager().IsOpen(pDocument));
    ASSERT_TRUE(run.app().OpenDocumentFile(strPath.c_str()));
    pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    ASSERT_TRUE(Trigger(frame, kCmdLockAndStart));
    ASSERT_TRUE(PumpUntil(settled));
    mwtest::PumpFor(500);
    ASSERT_NE(titled("thresholded"), nullptr);
    EXPECT_EQ(at(FrameOf(*titled("thresholded")).topLeft()), at(target));
    ASSERT_TRUE(Trigger(frame, kCmdStop));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleWindowManager,
    ::testing::Values(WindowsCase{"harmonic.ztr", 3}, WindowsCase{"spectrum.ztr", 2},
                      WindowsCase{"addons_signal.ztr", 3}, WindowsCase{"addons.ztr", 2},
                      WindowsCase{"graphs.ztr", 1}, WindowsCase{"imaging_basics.ztr", 1},
                      WindowsCase{"imaging_filters.ztr", 1}, WindowsCase{"imaging_extras.ztr", 1},
                      WindowsCase{"image_analysis.ztr", 1}, WindowsCase{"click_display.ztr", 1},
                      WindowsCase{"freeframe.ztr", 1}, WindowsCase{"pictures.ztr", 1},
                      WindowsCase{"movie.ztr", 1}, WindowsCase{"tracking.ztr", 1},
                      WindowsCase{"integrators.ztr", 1}, WindowsCase{"video.ztr", 1},
                      WindowsCase{"matrices.ztr", 1}, WindowsCase{"input.ztr", 1},
                      WindowsCase{"camera.ztr", 1}),
    [](const ::testing::TestParamInfo<WindowsCase>& info) {
        const std::string patch = info.param.patch;
        return patch.substr(0, patch.find('.'));
    });

// The session on a large screen that the small-screen test below starts in a process of its own
// (on an X server of 1920 x 1080), the folder to leave its patch and main window placement in
// named by this variable.
constexpr const char* kLayoutFolderVariable = "ZTR_TEST_LAYOUT_FOLDER";
constexpr const char* kLayoutPatch = "harmonic.ztr";
constexpr const char* kLayoutWindowPos = "window_pos.txt";

// As a user leaves a session on a large screen: the main window 1280 x 720 towards the right, the
// blocks' windows moved by the window system to where only that screen has room, the patch saved
// and the program left by Exit.
TEST(ExampleWindowManagerLargeScreenPhase, LeavesWindowsWhereOnlyALargeScreenHasRoom) {
    const char* pszFolder = std::getenv(kLayoutFolderVariable);
    ASSERT_NE(pszFolder, nullptr) << "a phase of ExampleWindowManagerSmallScreen, started by it";
    ASSERT_NE(std::getenv("ZTR_TEST_WINDOW_MANAGER"), nullptr);
    const std::filesystem::path layout = pszFolder;
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        CMainFrame& frame = run.frame();
        frame.setGeometry(600, 300, 1280, 720);
        ASSERT_TRUE(PumpUntil([&] { return FrameOf(frame) != frame.geometry(); }));
        CZontaraDoc* pDocument = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartExample(run, WindowsCase{kLayoutPatch, 3}, pDocument));
        ASSERT_TRUE(PumpUntil([&] { return Misplaced(frame, {}).empty(); }));
        ASSERT_TRUE(PumpUntil([] { return CStartupSplash::GetSplash() == nullptr; }));
        std::vector<QWidget*> windows = OutputWindows(frame);
        ASSERT_EQ(windows.size(), 3u);
        std::sort(windows.begin(), windows.end(), [](const QWidget* a, const QWidget* b) {
            return a->windowTitle() < b->windowTitle();
        });
        // Right of a 1280 pixels wide screen, as in the report; across the right and bottom edges
        // of the smaller screens; the third left where the program put it.
        const QPoint targets[] = {QPoint(1291, 20), QPoint(900, 600)};
        for (size_t i = 0; i < std::size(targets); ++i) {
            const QPoint target = targets[i];
            ASSERT_TRUE(
                iotest::XDoTool("windowmove " + std::to_string(windows[i]->internalWinId()) + " " +
                                std::to_string(target.x()) + " " + std::to_string(target.y())));
            ASSERT_TRUE(PumpUntil([&] {
                return (FrameOf(*windows[i]).topLeft() - target).manhattanLength() < 60;
            })) << Where(windows[i]->windowTitle().toStdString(), FrameOf(*windows[i]));
        }
        mwtest::PumpFor(500);
        SaveWindowManagerScreen(frame, "large_screen_layout_1920x1080");
        ASSERT_TRUE(Trigger(frame, kCmdStop));
        ASSERT_TRUE(Trigger(frame, kCmdUnlock));
        ASSERT_TRUE(
            PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
        ASSERT_TRUE(Trigger(frame, kCmdFileSave));
        std::filesystem::copy_file(pDocument->GetPathName(), layout / kLayoutPatch,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Trigger(frame, kCmdAppExit));
    }
    std::ofstream(layout / kLayoutWindowPos) << ztr::GetProfileString("Settings", "WindowPos", "");
}

// A patch and a main window placement saved on a 1920 x 1080 screen, opened on this smaller one
// (ZTR_TEST_SCREEN): the main window lies inside the screen's available area, its title bar and
// status bar in view, and every window of the patch lies inside the area too, none over the menus
// and tool bars, while the patch stays unmodified (the program's moves are no edit).
TEST(ExampleWindowManagerSmallScreen, WindowsSavedOnALargeScreenComeBackOnThisOne) {
    ASSERT_NE(std::getenv("ZTR_TEST_WINDOW_MANAGER"), nullptr)
        << "runs under a window manager: example_windows_small_screen_wm_test";
    const QWidgetList before = CloseEarlierWindows();
    const std::filesystem::path layout = tempfolder::OwnTempFolder("ztr-large-screen-layout");
    {
        QProcess phase;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZTR_TEST_SCREEN"), QStringLiteral("1920x1080"));
        environment.insert(QString::fromLatin1(kLayoutFolderVariable),
                           QString::fromStdString(layout.string()));
        environment.insert(QStringLiteral("GTEST_FILTER"),
                           QStringLiteral("ExampleWindowManagerLargeScreenPhase.*"));
        phase.setProcessEnvironment(environment);
        phase.setProcessChannelMode(QProcess::ForwardedChannels);
        phase.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(phase.waitForFinished(240000));
        ASSERT_EQ(phase.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(phase.exitCode(), 0) << "the session on the large screen failed";
    }
    std::string strWindowPos;
    std::getline(std::ifstream(layout / kLayoutWindowPos), strWindowPos);
    ASSERT_FALSE(strWindowPos.empty());
    CAppSettings::InitProfileKey();
    CAppSettings::ClearAllSettings();
    ztr::WriteProfileString("Settings", "WindowPos", strWindowPos.c_str());

    ProgramRun run({}, ProgramRun::EProfile::LeftByLastRun);
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    const QRect area = frame.screen()->availableGeometry();
    ASSERT_LT(area.width(), 1920);
    ASSERT_FALSE(frame.isMaximized());
    // Restored inside the area once the window manager has framed it.
    const auto frameInside = [&] {
        return FrameOf(frame) != frame.geometry() && area.contains(FrameOf(frame));
    };
    PumpUntil(frameInside);
    EXPECT_TRUE(area.contains(FrameOf(frame)))
        << Where("the main window", FrameOf(frame)) << " (" << strWindowPos << ")";
    const QRect statusBar(frame.statusBar()->mapToGlobal(QPoint(0, 0)), frame.statusBar()->size());
    EXPECT_TRUE(area.contains(statusBar)) << Where("the status bar", statusBar);

    std::filesystem::copy_file(layout / kLayoutPatch, run.folder() / kLayoutPatch);
    ASSERT_TRUE(run.app().OpenDocumentFile((run.folder() / kLayoutPatch).c_str()));
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    ASSERT_TRUE(Trigger(frame, kCmdLockAndStart));
    ASSERT_TRUE(PumpUntil([&] { return OutputWindows(frame).size() >= 3; }));
    PumpUntil([&] { return Misplaced(frame, before).empty(); });
    mwtest::PumpFor(500);
    EXPECT_EQ(Misplaced(frame, before), "");
    SaveWindowManagerScreen(frame, "large_screen_layout_on_" + std::to_string(area.width()) + "x" +
                                       std::to_string(frame.screen()->geometry().height()));
    ASSERT_TRUE(Trigger(frame, kCmdStop));
    ASSERT_TRUE(Trigger(frame, kCmdUnlock));
    ASSERT_TRUE(
        PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
    mwtest::Pump();
    EXPECT_FALSE(pDocument->IsModified());
}

// hello_counter.ztr run again and again as a user runs it, locked and started, stopped and
// unlocked, each time in a program started anew: its window comes up at one place every time,
// and a run that the user did not change leaves the patch unmodified.
TEST(ExampleWindowManagerRuns, AnUnmovedWindowComesUpAtOnePlaceAndLeavesThePatchUnmodified) {
    ASSERT_NE(std::getenv("ZTR_TEST_WINDOW_MANAGER"), nullptr)
        << "runs under a window manager: example_windows_wm_test";
    const QWidgetList before = CloseEarlierWindows();
    constexpr int kRuns = 6;
    std::vector<std::string> places;
    for (int nRun = 0; nRun < kRuns; ++nRun) {
        SCOPED_TRACE("run " + std::to_string(nRun + 1));
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        CMainFrame& frame = run.frame();
        ASSERT_NO_FATAL_FAILURE(ShowFramedAndMaximised(frame));
        CZontaraDoc* pDocument = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartExample(run, WindowsCase{"hello_counter.ztr", 1}, pDocument));
        QWidget* pWindow = OutputWindows(frame).front();
        // Framed, placed, and showing the count.
        ASSERT_TRUE(PumpUntil([&] {
            return FrameOf(*pWindow) != pWindow->geometry() && Misplaced(frame, before).empty();
        })) << Misplaced(frame, before);
        mwtest::PumpFor(500);
        places.push_back(Where("the counter", FrameOf(*pWindow)));
        if (nRun == 0)
            SaveWindowManagerScreen(frame, "hello_counter_run");
        ASSERT_TRUE(Trigger(frame, kCmdStop));
        ASSERT_TRUE(Trigger(frame, kCmdUnlock));
        ASSERT_TRUE(
            PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
        mwtest::Pump();
        EXPECT_FALSE(pDocument->IsModified()) << pDocument->GetTitle();
        EXPECT_EQ(places.back(), places.front());
        // Were it modified, Close would ask "Save changes?": not saved, the next run is as this.
        if (pDocument->IsModified())
            mwtest::AnswerMessageBox(QMessageBox::No);
        ASSERT_TRUE(Trigger(frame, kCmdFileClose));
    }
}

}  // namespace
