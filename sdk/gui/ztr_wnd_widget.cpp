// The widget of a CZtrWnd: its events, turned into the window's mouse and key handling.
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPalette>

#include "ztr_wnd_state.h"

namespace ztr::sdk::gui {

namespace {

// The stock grey brush of a window without a class background of its own.
constexpr QRgb kBackground = qRgb(128, 128, 128);

UINT MouseFlags(const QMouseEvent& event) {
    UINT flags = 0;
    const Qt::MouseButtons buttons = event.buttons();
    if ((buttons & Qt::LeftButton) != 0) {
        flags |= MK_LBUTTON;
    }
    if ((buttons & Qt::RightButton) != 0) {
        flags |= MK_RBUTTON;
    }
    if ((buttons & Qt::MiddleButton) != 0) {
        flags |= MK_MBUTTON;
    }
    if ((event.modifiers() & Qt::ShiftModifier) != 0) {
        flags |= MK_SHIFT;
    }
    if ((event.modifiers() & Qt::ControlModifier) != 0) {
        flags |= MK_CONTROL;
    }
    return flags;
}

}  // namespace

ZtrWndWidget::ZtrWndWidget(CZtrWnd* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), owner_(owner) {
    // Closing only hides the window, so it never ends the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(kBackground));
    setPalette(background);
}

void ZtrWndWidget::paintEvent(QPaintEvent* /*event*/) {
    if (owner_ != nullptr) {
        QPainter painter(this);
        owner_->HandlePaint(&painter);
    }
}

void ZtrWndWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (owner_ != nullptr) {
        owner_->HideAsClose();
    }
}

void ZtrWndWidget::mouseMoveEvent(QMouseEvent* event) {
    if (owner_ != nullptr) {
        const QPoint at = event->position().toPoint();
        const QPoint global = event->globalPosition().toPoint();
        owner_->HandleMouseMove(MouseFlags(*event), at.x(), at.y(), global.x(), global.y());
    }
}

void ZtrWndWidget::mousePressEvent(QMouseEvent* event) {
    if (owner_ == nullptr) {
        return;
    }
    const QPoint at = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        owner_->HandleLButtonDown(MouseFlags(*event), at.x(), at.y(), global.x(), global.y());
    } else if (event->button() == Qt::RightButton) {
        owner_->HandleRButtonDown(MouseFlags(*event), at.x(), at.y());
    }
}

void ZtrWndWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The window tells double clicks by its own timing: every press is a press.
    mousePressEvent(event);
}

void ZtrWndWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (owner_ == nullptr) {
        return;
    }
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        owner_->HandleLButtonUp(MouseFlags(*event), at.x(), at.y());
    } else if (event->button() == Qt::RightButton) {
        owner_->HandleRButtonUp(MouseFlags(*event), at.x(), at.y());
    }
}

void ZtrWndWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (owner_ != nullptr) {
        owner_->HandleResize(width(), height());
    }
}

void ZtrWndWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (owner_ != nullptr) {
        owner_->HandleMove(event->oldPos().x(), event->oldPos().y(), event->pos().x(),
                           event->pos().y());
    }
}

void ZtrWndWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (owner_ != nullptr && event->spontaneous()) {
        owner_->HandleSpontaneousHide();
    }
}

void ZtrWndWidget::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::AltModifier) != 0 && owner_ != nullptr &&
        owner_->HandleAltEnter()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace ztr::sdk::gui
