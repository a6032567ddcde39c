#include "remap_graph.h"

#include <QPainter>
#include <QPen>
#include <QWidget>
#include <algorithm>

#include "gcv_spline.h"
#include "set_extension_dlg.h"

namespace ztr::mathlib {

namespace {

constexpr int kPinHalf = 3;
constexpr int kXTicks = 14;
constexpr int kXTickStep = 20;
constexpr int kYTicks = 24;
constexpr int kYTickStep = 10;
// The drawn curve's spline: smoothing p = 1 on a quintic natural spline, in pixels.
constexpr GCVSplineParams kDrawnSpline{1, 3, 1.0, 0, 20.0, 0};
constexpr double kFarOff = 1e6;

}  // namespace

bool CGraphObj::Contains(QPoint point) const {
    return point.x() >= m_rect.left && point.x() < m_rect.right && point.y() >= m_rect.top &&
           point.y() < m_rect.bottom;
}

void CGraphObj::Invalidate() {
    if (m_owner != nullptr)
        m_owner->update(m_rect.ToQRect());
}

void CAxisBase::Edit() {
    CSetExtensionDlg dialog(m_owner);
    dialog.m_minValue = m_min;
    dialog.m_maxValue = m_max;
    if (dialog.exec() == QDialog::Accepted) {
        m_min = dialog.m_minValue;
        m_max = dialog.m_maxValue;
    }
}

void CAxis::Draw(QPainter& painter) {
    const int middle = (m_rect.top + m_rect.bottom) / 2;
    painter.drawLine(m_rect.left, middle, m_rect.right, middle);
    for (int i = 0; i < kXTicks; ++i) {
        const int x = kXTickStep * (i + 1);
        painter.drawLine(x, m_rect.bottom, x, m_rect.top);
    }
}

void CAxisY::Draw(QPainter& painter) {
    const int middle = (m_rect.left + m_rect.right) / 2;
    painter.drawLine(middle, m_rect.top, middle, m_rect.bottom);
    for (int i = 0; i < kYTicks; ++i) {
        const int y = kYTickStep * (i + 1);
        painter.drawLine(m_rect.left, y, m_rect.right, y);
    }
}

void CPnt::Draw(QPainter& painter) {
    painter.fillRect(m_rect.ToQRect(), Qt::black);
}

void CPnt::SetPoint(int x, int y) {
    m_position = QPoint(x, y);
    m_rect = {x - kPinHalf, y - kPinHalf, x + kPinHalf, y + kPinHalf};
}

void CPnt::MoveTo(int /*x*/, int y) {
    Invalidate();
    m_rect.top = y - kPinHalf;
    m_rect.bottom = y + kPinHalf;
    m_position.setY(y);
    Invalidate();
}

std::vector<RemapPoint> CFunction::PinPoints() const {
    std::vector<RemapPoint> points;
    points.reserve(m_pins.size());
    for (const CPnt* pin : m_pins)
        points.push_back({pin->GetPoint().x(), pin->GetPoint().y()});
    return points;
}

void CFunction::Draw(QPainter& painter) {
    if (m_pins.empty())
        return;
    GCVSplineParams params = kDrawnSpline;
    params.count = static_cast<int>(m_pins.size());
    params.outCount = m_rect.Width();
    CGCVSpline spline(params);
    for (std::size_t i = 0; i < m_pins.size(); ++i) {
        spline.Abscissae()[i] = m_pins[i]->GetPoint().x();
        spline.AddSample(m_rect.bottom - m_pins[i]->GetPoint().y());
    }
    // Pins out of column order (a loaded file can make them) give no curve, only the pins.
    if (spline.Compute() != 0)
        return;
    QPoint from = m_pins.front()->GetPoint();
    for (int i = 0; i < params.outCount; ++i) {
        // Far off the area is as good as off it, and stays inside the pixel range.
        const double value =
            std::clamp(spline.Outputs()[static_cast<std::size_t>(i)], -kFarOff, kFarOff);
        const QPoint to(m_rect.left + 1 + i, m_rect.bottom - static_cast<int>(value));
        painter.drawLine(from, to);
        from = to;
    }
}

void CFreePoint::Draw(QPainter& painter) {
    const QPen previous = painter.pen();
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine));
    for (const RemapPoint& point : m_points)
        painter.drawLine(point.x, point.y, point.x + 1, point.y + 1);
    painter.setPen(previous);
}

void CFreePoint::AddPoint(int x, int y) {
    for (auto it = m_points.begin(); it != m_points.end(); ++it) {
        if (it->x == x) {
            it->y = y;
            return;
        }
        if (it->x > x) {
            m_points.insert(it, {x, y});
            return;
        }
    }
    m_points.push_back({x, y});
}

}  // namespace ztr::mathlib
