#include "mtr_xvsy_plot.h"

#include <QPainter>
#include <algorithm>

#include "trail_painter.h"

BOOL CMtrXvsYPlot::Init(IPlotWindow* wnd, int cx, int cy, int n) {
    if (!CGraphPlot::Init(wnd, cx, cy)) {
        return FALSE;
    }
    std::lock_guard lock(m_lock);
    m_nPoints = std::max(n, 0);
    m_bHasData = false;
    m_x.assign(static_cast<size_t>(m_nPoints), 0.0);
    m_y.assign(static_cast<size_t>(m_nPoints), 0.0);
    return TRUE;
}

void CMtrXvsYPlot::Done() {
    {
        std::lock_guard lock(m_lock);
        m_x.clear();
        m_y.clear();
        m_bHasData = false;
    }
    CGraphPlot::Done();
}

void CMtrXvsYPlot::SetData(const double* x, const double* y) {
    if (IsPainting()) {
        return;
    }
    std::lock_guard lock(m_lock);
    std::copy(x, x + m_x.size(), m_x.begin());
    std::copy(y, y + m_y.size(), m_y.begin());
    for (size_t i = 0; i < m_x.size(); ++i) {
        WidenX(m_x[i]);
        WidenY(m_y[i]);
    }
    m_bHasData = true;
    InvalidatePlot();
}

void CMtrXvsYPlot::Clear() {
    std::lock_guard lock(m_lock);
    m_bHasData = false;
    InvalidatePlot();
}

bool CMtrXvsYPlot::HasData() const {
    std::lock_guard lock(m_lock);
    return m_bHasData;
}

void CMtrXvsYPlot::Recalc() {
    CGraphPlot::Recalc();
    if (m_nPoints != 0) {
        m_nFadeStart = static_cast<int>(m_nPoints * (1.0 - m_settings.FadeAmount / 100.0));
    }
}

void CMtrXvsYPlot::Draw(QPainter* dc) {
    const int n = static_cast<int>(m_x.size());
    if (!m_bHasData || n == 0) {
        return;
    }
    const auto point = [&](int i) {
        return QPoint(ClampX(MapX(m_x[static_cast<size_t>(i)])),
                      ClampY(MapY(m_y[static_cast<size_t>(i)])));
    };
    const auto valid = [&](int i) {
        return IsDrawable(m_x[static_cast<size_t>(i)]) && IsDrawable(m_y[static_cast<size_t>(i)]);
    };
    const bool headValid = valid(n - 1);
    bool broken = !headValid;
    QRgb current = 0;
    QPen temporary(Qt::NoPen);
    int segment = 0;
    CTrailPainter trail(dc);
    trail.Reserve(n);
    trail.MoveTo(point(n - 1));
    for (int i = n - 2; i >= 0; --i) {
        if (!valid(i)) {
            broken = true;
            continue;
        }
        if (broken) {
            trail.MoveTo(point(i));
            broken = false;
        } else {
            trail.LineTo(point(i), SelectFadePen(segment++, current, temporary));
        }
    }
    trail.Flush();
    if (m_settings.DrawHead && headValid) {
        const QPoint head = point(n - 1);
        DrawHeadMarker(dc, head.x(), head.y());
    }
}
