#include "region_display_widget.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPalette>

#include "region_display_window.h"

namespace ztr::imaging {

namespace {

// The stock grey brush of a window class without a background of its own.
constexpr QRgb kBackground = qRgb(128, 128, 128);

POINT PointOf(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    return {at.x(), at.y()};
}

}  // namespace

RegionDisplayWidget::RegionDisplayWidget(CRectRegionDisplayWnd* owner, QWidget* parent,
                                         Qt::WindowFlags flags)
    : QWidget(parent, flags), m_owner(owner) {
    // Closing only hides the window, so it never ends the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The frame covers the whole client area: nothing to erase before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(kBackground));
    setPalette(background);
}

RegionDisplayWidget::~RegionDisplayWidget() {
    if (m_owner != nullptr)
        m_owner->WidgetGone(this);
}

void RegionDisplayWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_owner != nullptr)
        m_owner->Paint(painter);
}

void RegionDisplayWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (m_owner != nullptr)
        m_owner->Closed();
}

void RegionDisplayWidget::mousePressEvent(QMouseEvent* event) {
    if (m_owner == nullptr)
        return;
    if (event->button() == Qt::LeftButton)
        m_owner->LeftButtonDown(PointOf(*event), static_cast<ULONG>(event->timestamp()));
    else if (event->button() == Qt::RightButton)
        m_owner->RightButtonDown(PointOf(*event));
}

void RegionDisplayWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click as this event alone: it is a press, and the
    // window tells quick presses apart by their times.
    mousePressEvent(event);
}

void RegionDisplayWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_owner != nullptr)
        m_owner->MouseMove(PointOf(*event));
}

void RegionDisplayWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (m_owner != nullptr && event->button() == Qt::LeftButton)
        m_owner->LeftButtonUp(PointOf(*event));
}

void RegionDisplayWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_owner != nullptr)
        m_owner->ClientResized(SIZE{width(), height()});
}

void RegionDisplayWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_owner != nullptr && event->spontaneous())
        m_owner->HiddenBySystem();
}

}  // namespace ztr::imaging
