// CZtrWnd: mouse, keys, moves, the cursor and being hidden with the main window.
#include <QtCore/QMetaObject>
#include <QtWidgets/QApplication>

#include "platform/clock.h"
#include "zontara/sdk/gui/ztr_wnd.h"
#include "ztr_wnd_state.h"

void CZtrWnd::HandlePaint(QPainter* painter) {
    OnWndPaint(painter);
}

void CZtrWnd::ApplyCursor() {
    State& st = *m_pState;
    if (!st.widget.isNull()) {
        st.widget->setCursor(st.cursor.value_or(QCursor(Qt::ArrowCursor)));
    }
}

void CZtrWnd::ShowHiddenCursor() {
    State& st = *m_pState;
    if (st.cursorHidden) {
        st.cursorHidden = false;
        ApplyCursor();
    }
}

void CZtrWnd::OnCursorTimer() {
    State& st = *m_pState;
    QWidget& w = *st.widget;
    if (m_settings.bFullScreen && w.rect().contains(w.mapFromGlobal(QCursor::pos()))) {
        w.setCursor(Qt::BlankCursor);
        st.cursorHidden = true;
    }
    st.cursorTimer->stop();
}

void CZtrWnd::HandleMouseMove(UINT flags, int x, int y, int globalX, int globalY) {
    State& st = *m_pState;
    if (st.dragging) {
        st.widget->move(globalX - st.dragOffset.x(), globalY - st.dragOffset.y());
    }
    st.cursorHidden = false;
    ApplyCursor();
    if (m_settings.bFullScreen && (m_dwFlags & ZTRWND_HIDECURSOR) != 0) {
        st.cursorTimer->start();
    }
    OnWndMouseMove(flags, x, y);
}

void CZtrWnd::HandleLButtonDown(UINT flags, int x, int y, int globalX, int globalY) {
    State& st = *m_pState;
    const DWORD now = GetTickCount();
    const auto interval = static_cast<DWORD>(QApplication::doubleClickInterval());
    if (st.lastClickTime != 0 && now - st.lastClickTime <= interval) {
        st.lastClickTime = 0;
        if ((m_dwFlags & ZTRWND_CAPTIONTOGGLE) != 0) {
            SetCaptionOnGui(!m_settings.bCaption);
        }
        OnWndLButtonDblClk(flags, x, y);
    } else {
        // 0 stands for "no click yet"; a click at tick 0 counts as tick 1.
        st.lastClickTime = now != 0 ? now : 1;
        if ((m_dwFlags & ZTRWND_DRAGMOVE) != 0 && !m_settings.bFullScreen && !Maximized()) {
            st.dragging = true;
            st.dragOffset = QPoint(globalX, globalY) - st.widget->frameGeometry().topLeft();
        }
    }
    OnWndLButtonDown(flags, x, y);
}

void CZtrWnd::HandleLButtonUp(UINT flags, int x, int y) {
    m_pState->dragging = false;
    OnWndLButtonUp(flags, x, y);
}

void CZtrWnd::HandleRButtonDown(UINT flags, int x, int y) {
    OnWndRButtonDown(flags, x, y);
    if ((m_dwFlags & ZTRWND_POPUPMENU) != 0 && m_pState->popupMenu != nullptr) {
        TrackPopupMenu(x, y);
    }
}

void CZtrWnd::HandleRButtonUp(UINT flags, int x, int y) {
    OnWndRButtonUp(flags, x, y);
}

void CZtrWnd::HandleMove(int xOld, int yOld, int xNew, int yNew) {
    State& st = *m_pState;
    if (!st.created || st.inCaptionChange || (xOld == xNew && yOld == yNew)) {
        return;
    }
    st.lastPosition = {xNew, yNew};
    OnWndMove(xOld, yOld, xNew, yNew);
    if (ztr::sdk::gui::AtProgramPlace(*st.widget)) {
        // Placed by the program among the other windows: nothing of the patch changed.
        return;
    }
    if (!m_settings.bFullScreen) {
        const RECT before = m_settings.wndPlacement.rcNormalPosition;
        const UINT lengthBefore = m_settings.wndPlacement.length;
        SavePlacement();
        const RECT& after = m_settings.wndPlacement.rcNormalPosition;
        // The window manager framing a window shown where its patch had it moves its client
        // but leaves the place the record holds.
        if (lengthBefore == m_settings.wndPlacement.length && before.left == after.left &&
            before.top == after.top && before.right == after.right &&
            before.bottom == after.bottom) {
            return;
        }
    }
    OnWndChange(ZTRWND_CHANGE_POSITION);
}

void CZtrWnd::HandleSpontaneousHide() {
    State& st = *m_pState;
    if (!st.created || st.ownHide || m_settings.bMinimizeWithGUI) {
        return;
    }
    // Only a hide that comes with minimising the owner is undone.
    const QWidget* owner = st.widget->parentWidget();
    if (owner == nullptr || !owner->window()->isMinimized()) {
        return;
    }
    st.pendingReshow = true;
    QMetaObject::invokeMethod(
        st.widget,
        [this] {
            State& state = *m_pState;
            if (state.pendingReshow && !state.widget.isNull()) {
                state.pendingReshow = false;
                state.widget->show();
            }
        },
        Qt::QueuedConnection);
}

bool CZtrWnd::HandleAltEnter() {
    if ((m_dwFlags & ZTRWND_FULLSCREEN) == 0) {
        return false;
    }
    SetFullScreenOnGui(!m_settings.bFullScreen);
    return true;
}
