#include "zontara/app/shell/child_frame.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QShowEvent>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CChildFrame::CChildFrame(CChildFrameShared& shared, QWidget* pParent)
    : QMdiSubWindow(pParent), m_shared(shared) {
    m_balloon.Create(this);
    m_usableSizeTimer.setSingleShot(true);
    m_usableSizeTimer.setInterval(0);
    connect(&m_usableSizeTimer, &QTimer::timeout, this, [this] { EnsureUsableSize(); });
    // Ctrl+W is File > Close's, which closes the patch with its window; the window's own Close
    // keeps Ctrl+F4.
    if (QMenu* pMenu = systemMenu()) {
        for (QAction* pAction : pMenu->actions()) {
            QList<QKeySequence> keys = pAction->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
                pAction->setShortcuts(keys);
        }
    }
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
        // A window that opened maximized restores to the size it had before it was ever shown:
        // its title bar's. It takes two thirds of the area instead.
        // Qt puts the old geometry back after this notice: the size is looked at once it has.
        m_usableSizeTimer.start();
    }
}

QSize CChildFrame::UsableSize() const {
    const QMdiArea* pArea = mdiArea();
    return pArea != nullptr ? pArea->viewport()->size() * 2 / 3 : QMdiSubWindow::sizeHint();
}

QSize CChildFrame::sizeHint() const {
    return UsableSize();
}

void CChildFrame::EnsureUsableSize() {
    if (mdiArea() == nullptr || isMaximized() || isMinimized()) {
        return;
    }
    const QSize usable = UsableSize();
    if (width() < usable.width() || height() < usable.height()) {
        resize(usable.expandedTo(size()));
    }
}

void CChildFrame::closeEvent(QCloseEvent* pEvent) {
    if (m_pDocument != nullptr) {
        m_shared.pClosingWhileLocked = m_pDocument->IsPatchLocked() ? m_pDocument : nullptr;
    }
    QMdiSubWindow::closeEvent(pEvent);
}
