#include "trail_painter.h"

void CTrailPainter::MoveTo(QPoint at) {
    Flush();
    m_at = at;
}

void CTrailPainter::LineTo(QPoint to, const QPen& pen) {
    if (!m_points.empty() && pen != m_pen) {
        Flush();
    }
    if (m_points.empty()) {
        m_pen = pen;
        m_points.push_back(m_at);
    }
    m_points.push_back(to);
    m_at = to;
}

void CTrailPainter::Flush() {
    if (m_points.size() >= 2) {
        m_dc->setPen(m_pen);
        m_dc->drawPolyline(m_points.data(), static_cast<int>(m_points.size()));
    }
    m_points.clear();
}
