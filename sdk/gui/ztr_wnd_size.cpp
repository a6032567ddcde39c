// CZtrWnd: zoom, client size, sizing by the user with a locked aspect ratio, and size limits.
#include <algorithm>
#include <cmath>

#include "zontara/sdk/gui/ztr_wnd.h"
#include "ztr_wnd_geometry.h"
#include "ztr_wnd_state.h"

namespace {

bool Equal(SIZE a, SIZE b) {
    return a.cx == b.cx && a.cy == b.cy;
}

// A zoom factor comes from the block's private data: one that is not a number or would give a
// size beyond what a window can have is held to the range of window sizes.
LONG ScaledLength(LONG length, double factor) {
    const double scaled = length * factor;
    if (!(scaled > 0.0)) {
        return 0;
    }
    return static_cast<LONG>(std::min<double>(scaled, QWIDGETSIZE_MAX));
}

}  // namespace

bool CZtrWnd::Maximized() const {
    return !m_pState->widget.isNull() && m_pState->widget->isMaximized();
}

void CZtrWnd::ApplyZoom(bool fromFactors) {
    State& st = *m_pState;
    const SIZE source = st.sizeSource;
    SIZE client = st.sizeClient;
    if (m_settings.nZoomMode == 0) {
        if (fromFactors) {
            client = {ScaledLength(source.cx, m_settings.dZoomX),
                      ScaledLength(source.cy, m_settings.dZoomY)};
            st.sizeUserClient = client;
        } else if (source.cx > 0 && source.cy > 0) {
            m_settings.dZoomX = static_cast<double>(client.cx) / source.cx;
            m_settings.dZoomY = static_cast<double>(client.cy) / source.cy;
        }
    } else if (!ztr::sdk::gui::ZoomedClientSize(m_settings.nZoomMode, source, &client)) {
        // A mode from a damaged record: the window keeps its size.
        client = st.sizeClient;
    }
    ApplyClientSize(client);
}

void CZtrWnd::TakeFreeClientSize(SIZE client) {
    State& st = *m_pState;
    m_settings.nZoomMode = 0;
    st.sizeUserClient = client;
    if (st.sizeSource.cx > 0 && st.sizeSource.cy > 0) {
        m_settings.dZoomX = static_cast<double>(client.cx) / st.sizeSource.cx;
        m_settings.dZoomY = static_cast<double>(client.cy) / st.sizeSource.cy;
    }
    ApplyClientSize(client);
}

void CZtrWnd::ApplyClientSize(SIZE client) {
    State& st = *m_pState;
    client.cx = std::max<LONG>(client.cx, 0);
    client.cy = std::max<LONG>(client.cy, 0);
    // The size limits hold for the window's own changes as for the user's.
    if (!m_settings.bFullScreen) {
        if (st.sizeMinTrack.cx > 0) {
            client.cx = std::max(client.cx, st.sizeMinTrack.cx);
        }
        if (st.sizeMinTrack.cy > 0) {
            client.cy = std::max(client.cy, st.sizeMinTrack.cy);
        }
        if (st.sizeMaxTrack.cx > 0) {
            client.cx = std::min(client.cx, st.sizeMaxTrack.cx);
        }
        if (st.sizeMaxTrack.cy > 0) {
            client.cy = std::min(client.cy, st.sizeMaxTrack.cy);
        }
    }
    const SIZE old = st.sizeClient;
    st.sizeClient = client;
    if (!st.widget.isNull()) {
        ApplyTrackLimits();
        st.ownResize = true;
        st.widget->resize(client.cx, client.cy);
        st.ownResize = false;
    }
    if (!st.inCaptionChange) {
        OnWndSize(old.cx, old.cy, client.cx, client.cy);
        if (st.created) {
            OnWndChange(ZTRWND_CHANGE_CLIENTSIZE);
        }
    }
}

void CZtrWnd::ApplyTrackLimits() {
    State& st = *m_pState;
    if (st.widget.isNull()) {
        return;
    }
    QWidget& w = *st.widget;
    if (m_settings.bFullScreen) {
        w.setMinimumSize(0, 0);
        w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if ((m_dwFlags & ZTRWND_FIXEDFRAME) != 0) {
        // A thin frame cannot be sized by the user.
        w.setFixedSize(st.sizeClient.cx, st.sizeClient.cy);
    } else {
        w.setMinimumSize(st.sizeMinTrack.cx, st.sizeMinTrack.cy);
        w.setMaximumSize(st.sizeMaxTrack.cx > 0 ? st.sizeMaxTrack.cx : QWIDGETSIZE_MAX,
                         st.sizeMaxTrack.cy > 0 ? st.sizeMaxTrack.cy : QWIDGETSIZE_MAX);
    }
}

void CZtrWnd::SetZoomModeOnGui(int nMode) {
    m_settings.nZoomMode = nMode;
    if (!m_settings.bFullScreen && !Maximized()) {
        ApplyZoom(false);
    }
    OnWndChange(ZTRWND_CHANGE_ZOOM);
}

void CZtrWnd::SetLockAspectRatioOnGui(BOOL bLock) {
    m_settings.bLockAspectRatio = bLock ? TRUE : FALSE;
    if (bLock && !m_pState->widget.isNull() && !m_settings.bFullScreen && !Maximized()) {
        ApplyAspectLockToWindow();
    }
    OnWndChange(ZTRWND_CHANGE_LOCKASPECT);
}

void CZtrWnd::ApplyAspectLockToWindow() {
    State& st = *m_pState;
    // As if the user had dragged the bottom-right corner to where the window is now.
    const SIZE locked =
        ztr::sdk::gui::AspectLockedClientSize(st.sizeClient, st.sizeClient, st.sizeSource);
    if (!Equal(locked, st.sizeClient)) {
        TakeFreeClientSize(locked);
    }
}

void CZtrWnd::HandleResize(int cx, int cy) {
    State& st = *m_pState;
    if (!st.created || st.ownResize || st.widget->isMinimized()) {
        return;
    }
    const SIZE now = {cx, cy};
    const bool maximized = st.widget->isMaximized();
    const bool stateChange = maximized || st.wasMaximized;
    st.wasMaximized = maximized;
    if (Equal(now, st.sizeClient)) {
        return;
    }
    const SIZE old = st.sizeClient;
    SIZE client = now;
    if (ztr::sdk::gui::AtProgramPlace(*st.widget)) {
        // Cut by the program to the room on the screen: the zoom the patch keeps stays as it was.
        st.sizeClient = client;
        st.widget->update();
        OnWndSize(old.cx, old.cy, client.cx, client.cy);
        return;
    }
    if (!stateChange && !m_settings.bFullScreen) {
        // Sized by the user: the size becomes the user's, the zoom free.
        if ((m_dwFlags & ZTRWND_LOCKASPECT) != 0 && m_settings.bLockAspectRatio) {
            client = ztr::sdk::gui::AspectLockedClientSize(old, now, st.sizeSource);
        }
        m_settings.nZoomMode = 0;
        st.sizeUserClient = client;
        if (st.sizeSource.cx > 0 && st.sizeSource.cy > 0) {
            m_settings.dZoomX = static_cast<double>(client.cx) / st.sizeSource.cx;
            m_settings.dZoomY = static_cast<double>(client.cy) / st.sizeSource.cy;
        }
    }
    st.sizeClient = client;
    if (!Equal(client, now)) {
        st.ownResize = true;
        st.widget->resize(client.cx, client.cy);
        st.ownResize = false;
    }
    st.widget->update();
    OnWndSize(old.cx, old.cy, client.cx, client.cy);
    OnWndChange(ZTRWND_CHANGE_CLIENTSIZE);
}
