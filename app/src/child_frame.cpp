#include "zontara/app/child_frame.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QShowEvent>

CChildFrame::CChildFrame(CChildFrameShared& shared, QWidget* pParent)
    : QMdiSubWindow(pParent), m_shared(shared) {
    m_balloon.Create(this);
}

void CChildFrame::SetupBalloonForView(QWidget* pView) {
    m_balloon.AddTool(pView, nullptr, nullptr, 0);
    m_balloon.SetDelayTime(CBalloonTip::kDelayInitial, 300);
    m_balloon.SetDelayTime(CBalloonTip::kDelayAutoPop, 3000);
    m_balloon.SetMaxTipWidth(500);
}

void CChildFrame::showEvent(QShowEvent* pEvent) {
    QMdiSubWindow::showEvent(pEvent);
    if (m_shared.bPatchWindowsMaximized && !isMaximized()) {
        showMaximized();
        m_bMaximized = TRUE;
    }
}

void CChildFrame::changeEvent(QEvent* pEvent) {
    QMdiSubWindow::changeEvent(pEvent);
    if (pEvent->type() != QEvent::WindowStateChange) {
        return;
    }
    const Qt::WindowStates state = windowState();
    // Minimizing changes neither flag: the next patch window still opens as the others were.
    if (state & Qt::WindowMinimized) {
        return;
    }
    if (state & Qt::WindowMaximized) {
        m_shared.bPatchWindowsMaximized = TRUE;
        m_bMaximized = TRUE;
    } else if (m_bMaximized) {
        m_shared.bPatchWindowsMaximized = FALSE;
        m_bMaximized = FALSE;
    }
}

void CChildFrame::closeEvent(QCloseEvent* pEvent) {
    if (m_pDocument != nullptr) {
        m_shared.pClosingWhileLocked = m_pDocument->IsPatchLocked() ? m_pDocument : nullptr;
    }
    QMdiSubWindow::closeEvent(pEvent);
}
