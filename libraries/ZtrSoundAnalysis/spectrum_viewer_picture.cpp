#include "spectrum_viewer_picture.h"

#include <QtCore/QEvent>
#include <QtCore/QRect>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>
#include <cstdlib>

namespace {

// How often the GUI thread looks for a changed picture: a little faster than the spectra come.
constexpr int kRepaintMilliseconds = 30;

}  // namespace

CSPL_BaseView::CSPL_BaseView() = default;

CSPL_BaseView::~CSPL_BaseView() {
    if (m_control != nullptr) {
        m_control->removeEventFilter(this);
    }
}

bool CSPL_BaseView::Create(QWidget* parent, int controlId) {
    QWidget* control =
        parent != nullptr ? parent->findChild<QWidget*>(QString::number(controlId)) : nullptr;
    if (control == nullptr) {
        return false;
    }
    const QSize size = control->contentsRect().size();
    // A face no system has: the system's default face takes its place.
    QFont font(QStringLiteral("font"));
    font.setPointSize(8);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_size = size;
        m_picture = QImage(size, QImage::Format_RGB32);
        m_picture.fill(Qt::black);
        m_font = font;
    }
    m_pen = Qt::white;
    m_brush = Qt::black;
    m_text = Qt::black;
    m_control = control;
    control->setAttribute(Qt::WA_OpaquePaintEvent);
    control->installEventFilter(this);
    QObject::connect(&m_repaint, &QTimer::timeout, this, [this] {
        if (m_changed.exchange(false)) {
            m_control->update();
        }
    });
    m_repaint.start(kRepaintMilliseconds);
    return true;
}

// Bresenham's steps from the current position, the last point left out.
void CSPL_BaseView::LineTo(int x, int y) {
    const QPoint from = m_position;
    m_position = QPoint(x, y);
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_picture.isNull()) {
        return;
    }
    const int dx = std::abs(x - from.x());
    const int dy = -std::abs(y - from.y());
    const int sx = from.x() < x ? 1 : -1;
    const int sy = from.y() < y ? 1 : -1;
    const QRgb colour = m_pen.rgb();
    int error = dx + dy;
    for (QPoint p = from; p != m_position;) {
        if (m_picture.rect().contains(p)) {
            reinterpret_cast<QRgb*>(m_picture.scanLine(p.y()))[p.x()] = colour;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
}

void CSPL_BaseView::SetPixel(int x, int y, QColor colour) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_picture.rect().contains(x, y)) {
        reinterpret_cast<QRgb*>(m_picture.scanLine(y))[x] = colour.rgb();
    }
}

void CSPL_BaseView::FillRect(int x, int y, int width, int height) {
    FillSolidRect(x, y, width, height, m_brush);
}

void CSPL_BaseView::FillSolidRect(int x, int y, int width, int height, QColor colour) {
    std::lock_guard<std::mutex> guard(m_lock);
    const QRect area = QRect(x, y, width, height).intersected(m_picture.rect());
    const QRgb value = colour.rgb();
    for (int row = area.top(); row <= area.bottom(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(m_picture.scanLine(row));
        for (int column = area.left(); column <= area.right(); ++column) {
            line[column] = value;
        }
    }
}

void CSPL_BaseView::TextOut(int x, int y, const QString& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(&m_picture);
    painter.setFont(m_font);
    painter.setPen(m_text);
    painter.drawText(QPoint(x, y + QFontMetrics(m_font, &m_picture).ascent()), text);
}

QSize CSPL_BaseView::TextExtent(const QString& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    const QFontMetrics metrics(m_font, &m_picture);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void CSPL_BaseView::Paint(QPainter& painter) {
    std::lock_guard<std::mutex> guard(m_lock);
    painter.drawImage(0, 0, m_picture);
}

// A shared copy: the next drawing that finds it still held detaches the view's own.
QImage CSPL_BaseView::Picture() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_picture;
}

bool CSPL_BaseView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_control && event->type() == QEvent::Paint) {
        QPainter painter(m_control);
        if (m_control->size() != m_size) {
            painter.fillRect(m_control->rect(), Qt::black);
        }
        Paint(painter);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
