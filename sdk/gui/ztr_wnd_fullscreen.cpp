// CZtrWnd: full screen on the nearest screen, and the display mode that full screen may ask for.
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cstdlib>
#include <limits>

#include "platform/gui/gui_thread.h"
#include "zontara/sdk/gui/ztr_wnd.h"
#include "ztr_wnd_state.h"

namespace {

// The screen the window overlaps most; when it overlaps none, the one whose centre is closest.
QScreen* NearestScreen(const QWidget& widget) {
    const QRect frame = widget.frameGeometry();
    QScreen* nearest = nullptr;
    long long bestOverlap = 0;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->geometry().intersected(frame);
        const long long area = overlap.isEmpty() ? 0LL : 1LL * overlap.width() * overlap.height();
        const QPoint offset = screen->geometry().center() - frame.center();
        const long long distance = std::llabs(offset.x()) + std::llabs(offset.y());
        if (area > bestOverlap || (bestOverlap == 0 && area == 0 && distance < bestDistance)) {
            nearest = screen;
            bestOverlap = area;
            bestDistance = distance;
        }
    }
    return nearest != nullptr ? nearest : QGuiApplication::primaryScreen();
}

}  // namespace

bool CZtrWnd::ChangeDisplayMode() {
    // Qt offers no switching of display modes: a resolution the primary screen already has is
    // granted, any other is refused as the system would refuse it.
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr && primary->size().width() == m_settings.sizeDisplayRes.cx &&
           primary->size().height() == m_settings.sizeDisplayRes.cy;
}

void CZtrWnd::SetFullScreenOnGui(BOOL bFullScreen) {
    State& st = *m_pState;
    const BOOL before = m_settings.bFullScreen;
    if (bFullScreen && (m_dwFlags & ZTRWND_DISPLAYRES) != 0 && m_settings.bChangeDisplayRes &&
        !ChangeDisplayMode()) {
        return;
    }
    if (st.fullScreenPending) {
        st.fullScreenPending = false;
        m_settings.bFullScreen = FALSE;
    }
    if (bFullScreen) {
        EnterFullScreen();
    } else {
        LeaveFullScreen();
    }
    if ((before != FALSE) != (m_settings.bFullScreen != FALSE)) {
        OnWndChange(ZTRWND_CHANGE_FULLSCREEN);
    }
}

void CZtrWnd::EnterFullScreen() {
    State& st = *m_pState;
    if (st.widget.isNull()) {
        m_settings.bFullScreen = TRUE;
        return;
    }
    QWidget& w = *st.widget;
    if (!m_settings.bFullScreen) {
        st.savedNormal = w.geometry();
        m_settings.bFullScreen = TRUE;
        ApplyTrackLimits();
        ApplyFrame(true);
    }
    const QRect screen = NearestScreen(w)->geometry();
    const SIZE old = {st.savedNormal.width(), st.savedNormal.height()};
    st.sizeClient = {screen.width(), screen.height()};
    st.ownResize = true;
    w.setGeometry(screen);
    st.ownResize = false;
    // Full screen is a visible window.
    if (!w.isVisible()) {
        w.show();
        m_settings.bVisible = TRUE;
    }
    if (ztr::HasDisplay()) {
        w.raise();
    }
    OnWndSize(old.cx, old.cy, st.sizeClient.cx, st.sizeClient.cy);
    OnWndChange(ZTRWND_CHANGE_CLIENTSIZE);
}

void CZtrWnd::LeaveFullScreen() {
    State& st = *m_pState;
    if (!m_settings.bFullScreen) {
        return;
    }
    m_settings.bFullScreen = FALSE;
    if (st.widget.isNull()) {
        return;
    }
    st.cursorTimer->stop();
    ApplyFrame(false);
    ApplyTrackLimits();
    st.ownResize = true;
    st.widget->setGeometry(st.savedNormal);
    st.ownResize = false;
    ApplyZoom(true);
    if (m_settings.bLockAspectRatio) {
        ApplyAspectLockToWindow();
    }
    ShowHiddenCursor();
}

void CZtrWnd::SetDisplayResModeOnGui(BOOL bChange) {
    m_settings.bChangeDisplayRes = bChange ? TRUE : FALSE;
    if (m_settings.bFullScreen && !m_pState->widget.isNull()) {
        SetFullScreenOnGui(TRUE);
    }
    OnWndChange(ZTRWND_CHANGE_DISPLAYRESMODE);
}

void CZtrWnd::SetDisplayResolutionOnGui(int cx, int cy) {
    m_settings.sizeDisplayRes = {cx, cy};
    if (m_settings.bFullScreen && m_settings.bChangeDisplayRes && !m_pState->widget.isNull()) {
        SetFullScreenOnGui(TRUE);
    }
    OnWndChange(ZTRWND_CHANGE_DISPLAYRES);
}
