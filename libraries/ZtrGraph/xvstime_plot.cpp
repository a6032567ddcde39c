#include "xvstime_plot.h"

#include <QPainter>
#include <climits>

#include "trail_painter.h"

void CXvsTimePlot::SetValue(double value) {
    std::lock_guard lock(m_lock);
    m_dCurrent = value;
}

void CXvsTimePlot::SetInvalid() {
    std::lock_guard lock(m_lock);
    m_dCurrent = kMissing;
}

void CXvsTimePlot::Tick() {
    if (IsPainting()) {
        return;
    }
    {
        std::lock_guard lock(m_lock);
        if (m_dCurrent != kMissing) {
            WidenY(m_dCurrent);
        }
        if (m_ring.IsFull() && m_nWrap != 0 && m_ring.GetCount() > 0) {
            m_ring.RemoveOldest(m_nWrap < m_ring.GetCount() ? m_nWrap : m_ring.GetCount());
        }
        m_ring.Add(m_dCurrent);
    }
    InvalidatePlot();
}

void CXvsTimePlot::Clear() {
    {
        std::lock_guard lock(m_lock);
        m_ring.Reset();
    }
    InvalidatePlot();
}

int CXvsTimePlot::SampleCount() const {
    std::lock_guard lock(m_lock);
    return m_ring.GetCount();
}

void CXvsTimePlot::Recalc() {
    CGraphPlot::Recalc();
    if (m_nPoints != 0) {
        m_ring.SetCapacity(m_nPoints);
        m_nWrap = static_cast<int>(m_nPoints * m_settings.WrapAround / 100.0);
        m_nFadeStart = static_cast<int>(m_nPoints * (1.0 - m_settings.FadeAmount / 100.0));
    }
}

void CXvsTimePlot::Draw(QPainter* dc) {
    const double length = m_settings.X.length;
    if (m_ring.GetCount() <= 1 || m_nPoints == 0 || !(length > 0.0)) {
        return;
    }
    const int t = m_settings.PlotTickness;
    const int x0 = m_rcPlot.left + t;
    const double width = (m_rcPlot.right - m_rcPlot.left) - t;
    const double dt = length / m_nPoints;
    const double scale = width / length;
    double time = m_ring.GetCount() * dt;

    int pos = m_ring.GetNewest();
    const double newest = m_ring.GetPrevious(pos);
    const bool headValid = IsDrawable(newest);
    if (headValid) {
        m_dLastValid = newest;
    }
    const QPoint head(x0 + static_cast<int>(time * scale), ClampY(MapY(m_dLastValid)));
    // The newest sample may stand on the right edge, its pen half past it: the trace is cut
    // there (at most one segment a pixel column, so the clip costs little).
    dc->save();
    dc->setClipRect(QRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right - m_rcPlot.left,
                          m_rcPlot.bottom - m_rcPlot.top));
    CTrailPainter trail(dc);
    trail.Reserve(m_ring.GetCount());
    trail.MoveTo(head);
    int lastY = head.y();
    int lastX = INT_MIN;
    const int rightEdge = m_rcPlot.right - t / 2;
    QRgb current = 0;
    QPen temporary(Qt::NoPen);
    int segment = 0;
    while (pos != CValueRing::kNoPosition) {
        const double value = m_ring.GetPrevious(pos);
        time -= dt;
        const int x = x0 + static_cast<int>(time * scale);
        if (x > rightEdge) {
            break;
        }
        // Of the samples on one pixel column only the first is drawn.
        if (x == lastX) {
            continue;
        }
        lastX = x;
        if (!IsDrawable(value)) {
            trail.MoveTo(QPoint(x, lastY));
            continue;
        }
        lastY = ClampY(MapY(value));
        trail.LineTo(QPoint(x, lastY), SelectFadePen(segment++, current, temporary));
    }
    trail.Flush();
    dc->restore();
    if (m_settings.DrawHead && headValid) {
        DrawHeadMarker(dc, head.x(), head.y());
    }
}
