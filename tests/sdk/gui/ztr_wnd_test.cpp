#include "zontara/sdk/gui/ztr_wnd.h"

#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui_test_support.h"
#include "platform/gui/window_places.h"
#include "platform/window_message.h"

namespace {

using ztr::test::Pump;
using ztr::test::PumpUntil;

constexpr DWORD kAllFlags = ZTRWND_DRAGMOVE | ZTRWND_CAPTION | ZTRWND_CAPTIONTOGGLE |
                            ZTRWND_SYSMENU | ZTRWND_MINIMIZEBOX | ZTRWND_MAXIMIZEBOX |
                            ZTRWND_FULLSCREEN | ZTRWND_DISPLAYRES | ZTRWND_HIDECURSOR |
                            ZTRWND_ZOOM | ZTRWND_LOCKASPECT | ZTRWND_POPUPMENU;

struct HookCall {
    std::string hook;
    std::vector<int> args;
    QThread* thread;
};

// A display window that records its hooks, with the thread each ran on.
class RecordingWnd : public CZtrWnd {
public:
    ~RecordingWnd() override { Destroy(); }

    std::vector<HookCall> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // The hooks called since the last Forget, as "Name" or "Name:arg,arg".
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const HookCall& call : Calls()) {
            std::string name = call.hook;
            for (std::size_t i = 0; i < call.args.size(); ++i) {
                // Appended one by one: GCC 12 at -O3 takes a literal put before a temporary
                // string for an overlapping copy (a false -Wrestrict).
                name += i == 0 ? ':' : ',';
                name += std::to_string(call.args[i]);
            }
            names.push_back(name);
        }
        return names;
    }
    void Forget() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    std::atomic<BOOL> allowPopup{TRUE};

protected:
    void OnWndShow() override { Record("Show"); }
    void OnWndHide() override { Record("Hide"); }
    void OnWndClose() override { Record("Close"); }
    void OnCaptionChange(BOOL b) override { Record("Caption", {b}); }
    void OnWndSize(int a, int b, int c, int d) override { Record("Size", {a, b, c, d}); }
    void OnSourceSize(int a, int b, int c, int d) override { Record("Source", {a, b, c, d}); }
    void OnWndLButtonDblClk(UINT, int, int) override { Record("DblClk"); }
    BOOL OnWndPopupMenu(POINT*) override {
        Record("PopupMenu");
        return allowPopup;
    }
    void OnWndChange(int nChange) override { Record("Change", {nChange}); }

private:
    void Record(const char* hook, std::vector<int> args = {}) {
        std::lock_guard lock(mutex_);
        calls_.push_back({hook, std::move(args), QThread::currentThread()});
    }
    std::mutex mutex_;
    std::vector<HookCall> calls_;
};

QWidget* WidgetOf(CZtrWnd& wnd) {
    return qobject_cast<QWidget*>(static_cast<QObject*>(wnd.GetSafeHwnd()));
}

CZtrWndSettings SettingsOf(CZtrWnd& wnd) {
    CZtrWndSettings settings;
    wnd.GetSettings(&settings);
    return settings;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Click(QWidget* widget, Qt::MouseButton button, QEvent::Type type) {
    const QPointF at(10, 10);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void AltEnter(QWidget* widget) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    QCoreApplication::sendEvent(widget, &event);
}

QMenu* SubmenuOf(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            return action->menu();
        }
    }
    return nullptr;
}

QAction* CommandOf(QMenu* menu, UINT id) {
    for (QAction* action : menu->actions()) {
        if (action->data().toUInt() == id && action->menu() == nullptr) {
            return action;
        }
        if (action->menu() != nullptr) {
            if (QAction* inner = CommandOf(action->menu(), id)) {
                return inner;
            }
        }
    }
    return nullptr;
}

TEST(ZtrWndTest, CreatedWindowShowsTheContentAtItsZoom) {
    RecordingWnd wnd;
    // The title is a block's label, in the ANSI code page.
    ASSERT_TRUE(wnd.Init("ImageDisplay", 320, 240, "Display \x80\xBD", nullptr, kAllFlags));
    QWidget* widget = WidgetOf(wnd);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(IsWindow(wnd.GetSafeHwnd()));
    EXPECT_TRUE(wnd.IsCreated());
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->size(), QSize(320, 240));
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Display \u20AC\u00BD"));
    EXPECT_EQ(widget->objectName(), QStringLiteral("ImageDisplay"));
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(Contains(wnd.Names(), "Show"));

    testing::internal::CaptureStderr();  // the refusal is reported in debug builds
    EXPECT_FALSE(wnd.Init("ImageDisplay", 320, 240, "Display", nullptr, kAllFlags));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(WidgetOf(wnd), widget);

    wnd.Forget();
    wnd.SetZoomMode(4);
    Pump();
    EXPECT_EQ(widget->size(), QSize(640, 480));
    EXPECT_EQ(wnd.Names(),
              (std::vector<std::string>{"Size:320,240,640,480", "Change:7", "Change:8"}));
    wnd.SetZoomFactors(0.5, 0.25);
    EXPECT_EQ(widget->size(), QSize(160, 60));
    wnd.Forget();
    wnd.SetSourceSize(100, 100);
    EXPECT_EQ(widget->size(), QSize(50, 25));
    EXPECT_TRUE(Contains(wnd.Names(), "Source:320,240,100,100"));
    wnd.SetClientSize(200, 100);
    EXPECT_EQ(widget->size(), QSize(200, 100));
    const CZtrWndSettings settings = SettingsOf(wnd);
    EXPECT_EQ(settings.nZoomMode, 0);
    EXPECT_EQ(settings.dZoomX, 2.0);
    EXPECT_EQ(settings.dZoomY, 1.0);
}

TEST(ZtrWndTest, UserSizingKeepsTheLockedAspectRatio) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    QWidget* widget = WidgetOf(wnd);
    wnd.SetLockAspectRatio(TRUE);
    EXPECT_TRUE(wnd.IsLockAspectRatio());
    wnd.Forget();

    widget->resize(400, 240);  // the user drags the right edge
    Pump();
    EXPECT_EQ(widget->size(), QSize(400, 300));
    EXPECT_TRUE(Contains(wnd.Names(), "Size:320,240,400,300"));
    const CZtrWndSettings settings = SettingsOf(wnd);
    EXPECT_EQ(settings.nZoomMode, 0);
    EXPECT_DOUBLE_EQ(settings.dZoomX, 1.25);
    EXPECT_DOUBLE_EQ(settings.dZoomY, 1.25);

    widget->resize(10, 10);
    Pump();
    EXPECT_EQ(widget->size(), QSize(20, 20));

    wnd.SetLockAspectRatio(FALSE);
    widget->resize(500, 100);
    Pump();
    EXPECT_EQ(widget->size(), QSize(500, 100));
}

TEST(ZtrWndTest, FullScreenCoversTheScreenAndComesBack) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    QWidget* widget = WidgetOf(wnd);
    const QRect normal = widget->geometry();
    wnd.Forget();

    wnd.SetFullScreen(TRUE);
    EXPECT_TRUE(wnd.IsFullScreen());
    EXPECT_EQ(widget->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(widget->isVisible());
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_TRUE(Contains(wnd.Names(), "Size:320,240," + std::to_string(screen.width()) + "," +
                                          std::to_string(screen.height())));
    EXPECT_TRUE(Contains(wnd.Names(), "Change:4"));

    Pump();
    wnd.SetSourceSize(160, 120);  // the content changes under the full-screen window
    EXPECT_EQ(widget->geometry(), QGuiApplication::primaryScreen()->geometry());
    wnd.Forget();
    wnd.SetFullScreen(FALSE);
    Pump();  // the window system's answers to the changes must not count as sizing by the user
    EXPECT_FALSE(wnd.IsFullScreen());
    EXPECT_EQ(SettingsOf(wnd).nZoomMode, 3);
    EXPECT_EQ(widget->geometry(), QRect(normal.topLeft(), QSize(160, 120)));
    EXPECT_FALSE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(Contains(wnd.Names(), "Change:4"));
}

TEST(ZtrWndTest, DisplayModeChangeIsRefusedUnlessTheScreenAlreadyHasIt) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    QWidget* widget = WidgetOf(wnd);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    wnd.SetDisplayResMode(TRUE);
    wnd.SetDisplayResolution(screen.width() + 16, screen.height());

    wnd.SetFullScreen(TRUE);
    EXPECT_FALSE(wnd.IsFullScreen());
    EXPECT_EQ(widget->size(), QSize(320, 240));
    CZtrWndSettings settings = SettingsOf(wnd);
    EXPECT_TRUE(settings.bChangeDisplayRes);
    EXPECT_EQ(settings.sizeDisplayRes.cx, screen.width() + 16);

    wnd.SetDisplayResolution(screen.width(), screen.height());
    wnd.SetFullScreen(TRUE);
    EXPECT_TRUE(wnd.IsFullScreen());
    EXPECT_EQ(widget->size(), screen);
}

TEST(ZtrWndTest, AltEnterTogglesFullScreenOnlyWhenAllowed) {
    const struct {
        DWORD flags;
        BOOL fullScreen;
    } cases[] = {{kAllFlags, TRUE}, {ZTRWND_CAPTION | ZTRWND_SYSMENU, FALSE}};
    for (const auto& c : cases) {
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, c.flags));
        AltEnter(WidgetOf(wnd));
        EXPECT_EQ(wnd.IsFullScreen(), c.fullScreen) << c.flags;
        AltEnter(WidgetOf(wnd));
        EXPECT_FALSE(wnd.IsFullScreen()) << c.flags;
    }
}

TEST(ZtrWndTest, CallsFromAWorkerThreadRunOnTheGuiThreadInOrder) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    QWidget* widget = WidgetOf(wnd);
    wnd.Forget();

    std::atomic<bool> done{false};
    BOOL fullScreen = -1;
    CZtrWndSettings settings;
    std::thread worker([&] {
        wnd.SetSourceSize(160, 120);  // queued
        wnd.SetZoomMode(4);           // queued
        fullScreen = wnd.IsFullScreen();
        wnd.GetSettings(&settings);
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();

    EXPECT_EQ(fullScreen, FALSE);
    EXPECT_EQ(settings.nZoomMode, 4) << "a queued call runs before a later waiting one";
    EXPECT_EQ(widget->size(), QSize(320, 240));
    const std::vector<HookCall> calls = wnd.Calls();
    ASSERT_FALSE(calls.empty());
    for (const HookCall& call : calls) {
        EXPECT_EQ(call.thread, QThread::currentThread()) << call.hook;
    }
    EXPECT_EQ(calls.front().hook, "Size");  // 320x240 -> 160x120 from the new content size
}

TEST(ZtrWndTest, ClosingOnlyHidesTheWindow) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    QWidget* widget = WidgetOf(wnd);
    const HWND hWnd = wnd.GetSafeHwnd();
    wnd.Forget();

    EXPECT_FALSE(widget->close());
    EXPECT_FALSE(widget->isVisible());
    EXPECT_TRUE(wnd.IsCreated());
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_EQ(wnd.Names(), (std::vector<std::string>{"Hide", "Change:0", "Close"}));
    EXPECT_FALSE(SettingsOf(wnd).bVisible);

    EXPECT_FALSE(wnd.DestroyWindow());
    EXPECT_TRUE(IsWindow(hWnd));

    wnd.Forget();
    wnd.Show(TRUE);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(wnd.Names(), (std::vector<std::string>{"Show", "Change:0"}));
}

TEST(ZtrWndTest, ShowBeforeInitOnlyChangesTheRecord) {
    RecordingWnd wnd;
    wnd.Show(FALSE);
    EXPECT_EQ(wnd.Names(), (std::vector<std::string>{"Change:0"}));
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    EXPECT_FALSE(WidgetOf(wnd)->isVisible());
}

TEST(ZtrWndTest, FullScreenRecordOfAHiddenWindowIsEnteredWhenShown) {
    RecordingWnd wnd;
    CZtrWndSettings settings;
    settings.bVisible = FALSE;
    settings.bFullScreen = TRUE;
    wnd.SetSettings(&settings);
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    QWidget* widget = WidgetOf(wnd);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(widget->size(), QSize(320, 240));

    wnd.Show(TRUE);
    EXPECT_TRUE(wnd.IsFullScreen());
    EXPECT_EQ(widget->geometry(), QGuiApplication::primaryScreen()->geometry());
    wnd.SetFullScreen(FALSE);
    EXPECT_EQ(widget->size(), QSize(320, 240));
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
}

TEST(ZtrWndTest, SavedPlacementIsUsedOnlyNearTheScreen) {
    const int screenLeft = QGuiApplication::primaryScreen()->virtualGeometry().left();
    const struct {
        int left;
        bool used;
    } cases[] = {{screenLeft - 30, true}, {screenLeft - 31, false}};
    for (const auto& c : cases) {
        CZtrWndSettings settings;
        settings.wndPlacement.length = kWindowPlacementStoredSize;
        settings.wndPlacement.rcNormalPosition = {c.left, 40, c.left + 10, 50};
        RecordingWnd wnd;
        wnd.SetSettings(&settings);
        ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
        const QRect frame = WidgetOf(wnd)->frameGeometry();
        if (c.used) {
            EXPECT_EQ(frame.topLeft(), QPoint(c.left, 40));
        } else {
            EXPECT_GE(frame.left(), screenLeft);
        }
    }
}

TEST(ZtrWndTest, DestroySavesThePlacementAndTheWindowReopensThere) {
    CZtrWndSettings saved;
    {
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
        wnd.Forget();
        WidgetOf(wnd)->move(123, 77);
        Pump();
        EXPECT_TRUE(Contains(wnd.Names(), "Change:9"));
        wnd.Destroy();
        EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
        EXPECT_FALSE(wnd.IsCreated());
        wnd.GetSettings(&saved);
    }
    EXPECT_EQ(saved.wndPlacement.length, kWindowPlacementStoredSize);
    EXPECT_EQ(saved.wndPlacement.showCmd, SW_SHOWNORMAL);
    EXPECT_EQ(saved.wndPlacement.rcNormalPosition.left, 123);
    EXPECT_EQ(saved.wndPlacement.rcNormalPosition.top, 77);
    EXPECT_TRUE(saved.bVisible);

    RecordingWnd again;
    again.SetSettings(&saved);
    ASSERT_TRUE(again.Init(320, 240, "Display", nullptr, kAllFlags));
    EXPECT_EQ(WidgetOf(again)->frameGeometry().topLeft(), QPoint(123, 77));
}

// What the program does with a window is no change of the patch: a window created visible that
// shows itself, and a place and size the program gives it (beside the other windows, cut to the
// room on the screen), report nothing and leave the record as the patch had it; a move of the
// user's afterwards is reported and kept.
TEST(ZtrWndTest, TheProgramsOwnPlacingChangesNothingThePatchKeeps) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    Pump();
    EXPECT_FALSE(Contains(wnd.Names(), "Change:0"));
    wnd.Forget();
    QWidget* widget = WidgetOf(wnd);
    const QRect place(40, 50, 300, 200);
    widget->setProperty(ztr::kProgramPlaceProperty, place);
    widget->setGeometry(place);
    Pump();
    EXPECT_TRUE(Contains(wnd.Names(), "Size:320,240,300,200"));
    EXPECT_FALSE(Contains(wnd.Names(), "Change:7"));
    EXPECT_FALSE(Contains(wnd.Names(), "Change:9"));
    CZtrWndSettings settings = SettingsOf(wnd);
    EXPECT_EQ(settings.wndPlacement.length, 0u);
    EXPECT_EQ(settings.nZoomMode, 3);

    wnd.Forget();
    widget->move(123, 77);
    Pump();
    EXPECT_TRUE(Contains(wnd.Names(), "Change:9"));
    settings = SettingsOf(wnd);
    EXPECT_EQ(settings.wndPlacement.length, kWindowPlacementStoredSize);
    EXPECT_EQ(settings.wndPlacement.rcNormalPosition.left, 123);
}

TEST(ZtrWndTest, SettingsCannotChangeUnderAnOpenWindow) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    CZtrWndSettings settings;
    settings.nZoomMode = 5;
    testing::internal::CaptureStderr();  // the refusal is reported in debug builds
    wnd.SetSettings(&settings);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(SettingsOf(wnd).nZoomMode, 3);
    EXPECT_EQ(WidgetOf(wnd)->size(), QSize(320, 240));
}

TEST(ZtrWndTest, PopupMenuOffersTheCommandsOfTheFlags) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr, kAllFlags));
    QMenu* menu = wnd.GetPopupMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> items;
    for (QAction* action : menu->actions()) {
        items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Caption", "Lock Aspect Ratio", "Minimize with GUI",
                                               "-", "Zoom x1/4", "Zoom x1/2", "Zoom x1 (Orig.)",
                                               "Zoom x2", "Zoom x4", "-", "Full Screen",
                                               "Set display res.", "Resolution"}));
    std::vector<std::string> resolutions;
    for (QAction* action : SubmenuOf(menu)->actions()) {
        resolutions.push_back(action->text().toStdString() + "=" +
                              std::to_string(action->data().toUInt()));
    }
    EXPECT_EQ(resolutions,
              (std::vector<std::string>{"640x480=32780", "800x600=32781", "1024x768=32782",
                                        "1152x864=32783", "1280x1024=32784", "1600x1200=32785"}));

    CommandOf(menu, 32775)->trigger();  // Zoom x2
    EXPECT_EQ(WidgetOf(wnd)->size(), QSize(640, 480));
    EXPECT_EQ(SettingsOf(wnd).nZoomMode, 4);

    QWidget* widget = WidgetOf(wnd);
    Click(widget, Qt::RightButton, QEvent::MouseButtonPress);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(CommandOf(menu, 32775)->isChecked());
    EXPECT_FALSE(CommandOf(menu, 32774)->isChecked());
    EXPECT_TRUE(CommandOf(menu, 32768)->isChecked());  // Caption
    EXPECT_TRUE(CommandOf(menu, 32780)->isChecked());  // 640x480, the default resolution
    EXPECT_FALSE(SubmenuOf(menu)->isEnabled());        // no display-mode change chosen
    menu->hide();

    wnd.allowPopup = FALSE;
    Click(widget, Qt::RightButton, QEvent::MouseButtonPress);
    EXPECT_FALSE(menu->isVisible());

    RecordingWnd plain;
    ASSERT_TRUE(plain.Init(320, 240, "Display", nullptr, ZTRWND_CAPTION | ZTRWND_POPUPMENU));
    ASSERT_NE(plain.GetPopupMenu(), nullptr);
    ASSERT_EQ(plain.GetPopupMenu()->actions().size(), 1);
    EXPECT_EQ(plain.GetPopupMenu()->actions()[0]->text(), QStringLiteral("Minimize with GUI"));

    RecordingWnd none;
    ASSERT_TRUE(none.Init(320, 240, "Display", nullptr, ZTRWND_CAPTION));
    EXPECT_EQ(none.GetPopupMenu(), nullptr);
}

TEST(ZtrWndTest, DoubleClickTogglesTheCaption) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Init(320, 240, "Display", nullptr,
                         ZTRWND_CAPTION | ZTRWND_CAPTIONTOGGLE | ZTRWND_SYSMENU));
    QWidget* widget = WidgetOf(wnd);
    wnd.Forget();
    Click(widget, Qt::LeftButton, QEvent::MouseButtonPress);
    Click(widget, Qt::LeftButton, QEvent::MouseButtonRelease);
    Click(widget, Qt::LeftButton, QEvent::MouseButtonPress);
    Click(widget, Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_FALSE(SettingsOf(wnd).bCaption);
    EXPECT_FALSE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->size(), QSize(320, 240));
    EXPECT_EQ(wnd.Names(), (std::vector<std::string>{"Caption:0", "Change:1", "DblClk"}));
}

}  // namespace
