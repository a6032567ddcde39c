#include "xvsy_plot.h"

#include <QPainter>
#include <cassert>

#include "trail_painter.h"

void CXvsYPlot::SetValues(double x, double y) {
    std::lock_guard lock(m_lock);
    m_dCurrentX = x;
    m_dCurrentY = y;
}

void CXvsYPlot::SetInvalid() {
    std::lock_guard lock(m_lock);
    m_dCurrentX = m_dCurrentY = kMissing;
}

void CXvsYPlot::Tick() {
    if (IsPainting()) {
        return;
    }
    {
        std::lock_guard lock(m_lock);
        if (m_dCurrentX != kMissing && m_dCurrentY != kMissing) {
            WidenX(m_dCurrentX);
            WidenY(m_dCurrentY);
        }
        m_ringX.Add(m_dCurrentX);
        m_ringY.Add(m_dCurrentY);
    }
    InvalidatePlot();
}

void CXvsYPlot::Clear() {
    {
        std::lock_guard lock(m_lock);
        m_ringX.Reset();
        m_ringY.Reset();
    }
    InvalidatePlot();
}

int CXvsYPlot::SampleCount() const {
    std::lock_guard lock(m_lock);
    return m_ringX.GetCount();
}

void CXvsYPlot::Recalc() {
    CGraphPlot::Recalc();
    if (m_nPoints != 0) {
        m_ringX.SetCapacity(m_nPoints);
        m_ringY.SetCapacity(m_nPoints);
        m_nFadeStart = static_cast<int>(m_nPoints * (1.0 - m_settings.FadeAmount / 100.0));
    }
}

void CXvsYPlot::Draw(QPainter* dc) {
    assert(m_ringX.GetCount() == m_ringY.GetCount());
    if (m_ringX.GetCount() <= 1 || m_ringX.GetCount() != m_ringY.GetCount()) {
        return;
    }
    int posX = m_ringX.GetNewest();
    int posY = m_ringY.GetNewest();
    const double headX = m_ringX.GetPrevious(posX);
    const double headY = m_ringY.GetPrevious(posY);
    const bool headValid = IsDrawable(headX) && IsDrawable(headY);
    const auto point = [&](double x, double y) { return QPoint(ClampX(MapX(x)), ClampY(MapY(y))); };
    CTrailPainter trail(dc);
    trail.Reserve(m_ringX.GetCount());
    bool broken = !headValid;
    if (headValid) {
        trail.MoveTo(point(headX, headY));
    }
    QRgb current = 0;
    QPen temporary(Qt::NoPen);
    int segment = 0;
    while (posX != CValueRing::kNoPosition && posY != CValueRing::kNoPosition) {
        const double x = m_ringX.GetPrevious(posX);
        const double y = m_ringY.GetPrevious(posY);
        if (!IsDrawable(x) || !IsDrawable(y)) {
            broken = true;
            continue;
        }
        if (broken) {
            trail.MoveTo(point(x, y));
            broken = false;
        } else {
            trail.LineTo(point(x, y), SelectFadePen(segment++, current, temporary));
        }
    }
    trail.Flush();
    if (m_settings.DrawHead && headValid) {
        const QPoint head = point(headX, headY);
        DrawHeadMarker(dc, head.x(), head.y());
    }
}
