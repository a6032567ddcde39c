// CZtrWnd: creating the window, its frame and placement, showing, hiding and destroying it.
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <chrono>
#include <cstdio>
#include <random>

#include "platform/gui/gui_thread.h"
#include "platform/gui/window_places.h"
#include "platform/qt/ansi_string.h"
#include "zontara/sdk/assertion.h"
#include "zontara/sdk/gui/ztr_wnd.h"
#include "ztr_wnd_geometry.h"
#include "ztr_wnd_state.h"

namespace {

using ztr::sdk::gui::ZtrWndWidget;

constexpr int kCreationSize = 100;

RECT ToRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

RECT VirtualScreen() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? ToRect(primary->virtualGeometry()) : RECT{0, 0, 0, 0};
}

bool HasCaptionFlag(DWORD flags) {
    return (flags & (ZTRWND_CAPTION | ZTRWND_TOOLCAPTION)) != 0;
}

Qt::WindowFlags FrameFlags(DWORD flags, BOOL caption, bool fullScreen) {
    if (fullScreen) {
        return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    }
    Qt::WindowFlags frame = (flags & ZTRWND_TOOLCAPTION) != 0 ? Qt::Tool : Qt::Window;
    // Hints chosen one by one; without the title hint the window keeps a border but no caption.
    frame |= Qt::CustomizeWindowHint;
    if (!caption || !HasCaptionFlag(flags)) {
        // The system menu and the boxes sit in the caption (Qt would add one for them).
        return frame;
    }
    frame |= Qt::WindowTitleHint;
    if ((flags & ZTRWND_SYSMENU) != 0) {
        frame |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((flags & ZTRWND_MINIMIZEBOX) != 0) {
        frame |= Qt::WindowMinimizeButtonHint;
    }
    if ((flags & ZTRWND_MAXIMIZEBOX) != 0) {
        frame |= Qt::WindowMaximizeButtonHint;
    }
    return frame;
}

void ReportFlags(bool holds, LPCSTR message) {
    static_cast<void>(ZTR_BLOCK_CHECK(holds, message));
}

}  // namespace

bool ztr::sdk::gui::AtProgramPlace(const QWidget& widget) {
    const QVariant place = widget.property(ztr::kProgramPlaceProperty);
    return place.isValid() && place.toRect() == widget.geometry();
}

void CZtrWnd::CheckFlags(DWORD f) {
    const auto has = [f](DWORD flag) { return (f & flag) != 0; };
    ReportFlags(!(has(ZTRWND_CAPTION) && has(ZTRWND_TOOLCAPTION)),
                "CZtrWnd::Init(): ZTRWND_CAPTION and ZTRWND_TOOLCAPTION exclude each other.");
    ReportFlags(!has(ZTRWND_CAPTIONTOGGLE) || HasCaptionFlag(f),
                "CZtrWnd::Init(): ZTRWND_CAPTIONTOGGLE needs a caption.");
    ReportFlags(!has(ZTRWND_MINIMIZEBOX | ZTRWND_MAXIMIZEBOX) ||
                    (has(ZTRWND_SYSMENU) && !has(ZTRWND_TOOLCAPTION)),
                "CZtrWnd::Init(): minimize and maximize boxes need ZTRWND_SYSMENU and no "
                "ZTRWND_TOOLCAPTION.");
    ReportFlags(!has(ZTRWND_FIXEDFRAME) ||
                    !has(ZTRWND_MAXIMIZEBOX | ZTRWND_ZOOM | ZTRWND_LOCKASPECT | ZTRWND_FULLSCREEN),
                "CZtrWnd::Init(): ZTRWND_FIXEDFRAME excludes the maximize box, zoom, aspect lock "
                "and full screen.");
    ReportFlags(!has(ZTRWND_DISPLAYRES | ZTRWND_HIDECURSOR) || has(ZTRWND_FULLSCREEN),
                "CZtrWnd::Init(): ZTRWND_DISPLAYRES and ZTRWND_HIDECURSOR need ZTRWND_FULLSCREEN.");
}

BOOL CZtrWnd::InitOnGui(LPCSTR strClassName, UINT cxSource, UINT cySource, LPCSTR strTitle,
                        HWND hWndParent, DWORD dwFlags) {
    State& st = *m_pState;
    if (!ZTR_BLOCK_CHECK(st.widget.isNull(), "CZtrWnd::Init() called while the window exists.")) {
        return FALSE;
    }
    CheckFlags(dwFlags);
    if (!ztr::HasGuiApplication()) {
        return FALSE;
    }
    st.sizeSource = {static_cast<LONG>(cxSource), static_cast<LONG>(cySource)};
    m_dwFlags = dwFlags;
    const QScreen* primary = QGuiApplication::primaryScreen();
    st.multiMonitor = primary != nullptr && primary->size() != primary->virtualSize();
    if ((dwFlags & ZTRWND_CAPTIONTOGGLE) == 0) {
        // Either caption flag gives the window its caption; the user cannot switch it off.
        m_settings.bCaption = HasCaptionFlag(dwFlags) ? TRUE : FALSE;
    }

    auto* owner = qobject_cast<QWidget*>(ztr::FromHwnd(hWndParent));
    st.widget = new ZtrWndWidget(this, owner != nullptr ? owner->window() : nullptr,
                                 FrameFlags(dwFlags, m_settings.bCaption, false));
    st.widget->setObjectName(QString::fromUtf8(strClassName != nullptr ? strClassName : ""));
    // The title is the block's label, a text in the ANSI code page.
    st.widget->setWindowTitle(ztr::AnsiToQString(strTitle != nullptr ? strTitle : ""));
    st.widget->setGeometry(0, 0, kCreationSize, kCreationSize);
    st.cursorTimer = new QTimer(st.widget);
    st.cursorTimer->setSingleShot(true);
    st.cursorTimer->setInterval(6000);
    QObject::connect(st.cursorTimer, &QTimer::timeout, st.widget, [this] { OnCursorTimer(); });

    ApplyZoom(true);
    PlaceInitially();

    st.created = true;
    if (!st.cursor.has_value()) {
        st.cursor = QCursor(Qt::ArrowCursor);
    }
    ApplyCursor();
    if ((dwFlags & ZTRWND_POPUPMENU) != 0) {
        BuildPopupMenu();
    }
    if ((dwFlags & ZTRWND_FULLSCREEN) == 0) {
        m_settings.bFullScreen = FALSE;
    }
    if ((dwFlags & ZTRWND_LOCKASPECT) == 0) {
        m_settings.bLockAspectRatio = FALSE;
    }
    if (st.multiMonitor) {
        m_settings.bChangeDisplayRes = FALSE;
    }
    st.lastPosition = {st.widget->x(), st.widget->y()};
    // A window created hidden enters full screen when it is first shown.
    st.fullScreenPending = m_settings.bFullScreen != FALSE;
    if (m_settings.bVisible) {
        ShowOnGui(TRUE);
    }
    return TRUE;
}

void CZtrWnd::PlaceInitially() {
    State& st = *m_pState;
    const RECT screen = VirtualScreen();
    const QRect frame = st.widget->frameGeometry();
    // A generator of its own: seeding the C library's would change every other user's sequence.
    std::mt19937 random(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    const POINT position = ztr::sdk::gui::RandomWindowPosition(random(), random(), screen,
                                                               SIZE{frame.width(), frame.height()});
    st.widget->move(position.x, position.y);

    WINDOWPLACEMENT& placement = m_settings.wndPlacement;
    if (placement.length == 0) {
        return;
    }
    placement.flags = 0;
    RECT& normal = placement.rcNormalPosition;
    normal.right = normal.left + frame.width();
    normal.bottom = normal.top + frame.height();
    if (ztr::sdk::gui::PlacementOnScreen(normal, screen)) {
        st.widget->move(normal.left, normal.top);
        // Where the patch last had the window is where the user wants it, as long as that lies
        // on this screen.
        st.widget->setProperty(ztr::kUserPlacedWindowProperty, true);
        st.widget->setProperty(ztr::kRestoredWindowProperty, true);
    } else {
#ifndef NDEBUG
        std::fputs("CZtrWnd::Init(): overriding window placement (out of range).\n", stderr);
#endif
    }
}

void CZtrWnd::SavePlacement() {
    State& st = *m_pState;
    if (st.widget.isNull()) {
        return;
    }
    QWidget& w = *st.widget;
    WINDOWPLACEMENT placement = {};
    placement.length = kWindowPlacementStoredSize;
    placement.showCmd = w.isMinimized()   ? SW_SHOWMINIMIZED
                        : w.isMaximized() ? SW_SHOWMAXIMIZED
                                          : SW_SHOWNORMAL;
    placement.ptMinPosition = {-1, -1};
    placement.ptMaxPosition = {-1, -1};
    const QRect client = placement.showCmd == SW_SHOWNORMAL ? w.geometry() : w.normalGeometry();
    const QMargins frame =
        w.windowHandle() != nullptr ? w.windowHandle()->frameMargins() : QMargins();
    placement.rcNormalPosition = ToRect(client.marginsAdded(frame));
    // A place the program gave the window is given again next time: the record keeps the
    // patch's own.
    if (!ztr::sdk::gui::AtProgramPlace(w)) {
        m_settings.wndPlacement = placement;
    }
    m_settings.bVisible = w.isVisible() ? TRUE : FALSE;
}

void CZtrWnd::DestroyOnGui() {
    State& st = *m_pState;
    st.commands.clear();
    st.resolutionMenu = nullptr;
    st.popupMenu.reset();
    if (!st.widget.isNull()) {
        if (!m_settings.bFullScreen) {
            SavePlacement();
        }
        ZtrWndWidget* widget = st.widget.data();
        widget->Detach();
        delete widget;
    }
    st.widget.clear();
    st.created = false;
    st.ownResize = false;
    st.inCaptionChange = false;
    st.dragging = false;
    st.wasMaximized = false;
    st.cursorHidden = false;
    st.pendingReshow = false;
    st.fullScreenPending = false;
    st.lastClickTime = 0;
    st.lastPosition = {0, 0};
}

void CZtrWnd::ShowOnGui(BOOL bShow) {
    State& st = *m_pState;
    const bool show = bShow != FALSE;
    // What the record holds is what changes: a window created visible that shows itself changes
    // nothing the patch keeps.
    const bool wasVisible = m_settings.bVisible != FALSE;
    if (!st.widget.isNull()) {
        if (show) {
            st.widget->show();
        } else {
            st.ownHide = true;
            st.widget->hide();
            st.ownHide = false;
        }
    }
    m_settings.bVisible = show ? TRUE : FALSE;
    if (!st.widget.isNull()) {
        if (show && st.fullScreenPending) {
            st.fullScreenPending = false;
            m_settings.bFullScreen = FALSE;
            SetFullScreenOnGui(TRUE);
        }
        show ? OnWndShow() : OnWndHide();
    }
    if (wasVisible != show) {
        OnWndChange(ZTRWND_CHANGE_VISIBILITY);
    }
}

void CZtrWnd::HideAsClose() {
    State& st = *m_pState;
    if (st.widget.isNull()) {
        return;
    }
    const bool wasVisible = st.widget->isVisible();
    st.ownHide = true;
    st.widget->hide();
    st.ownHide = false;
    m_settings.bVisible = FALSE;
    OnWndHide();
    if (wasVisible) {
        OnWndChange(ZTRWND_CHANGE_VISIBILITY);
    }
    OnWndClose();
}

void CZtrWnd::ApplyFrame(bool fullScreen) {
    State& st = *m_pState;
    const Qt::WindowFlags flags = FrameFlags(m_dwFlags, m_settings.bCaption, fullScreen);
    if (st.widget.isNull() || st.widget->windowFlags() == flags) {
        return;
    }
    // Qt hides a window whose flags change; it comes back at the same place.
    const bool visible = st.widget->isVisible();
    st.ownHide = true;
    st.widget->setWindowFlags(flags);
    st.ownHide = false;
    if (visible) {
        st.widget->show();
    }
}

void CZtrWnd::SetCaptionOnGui(BOOL bCaption) {
    State& st = *m_pState;
    if (m_settings.bFullScreen || Maximized()) {
        return;
    }
    st.inCaptionChange = true;
    m_settings.bCaption = bCaption ? TRUE : FALSE;
    ApplyFrame(false);
    ApplyClientSize(st.sizeClient);
    st.inCaptionChange = false;
    OnCaptionChange(m_settings.bCaption);
    OnWndChange(ZTRWND_CHANGE_CAPTION);
}
