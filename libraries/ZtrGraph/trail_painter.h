// Draws a curve's trail segment by segment, newest first, as polylines: consecutive segments that
// share a pen go out in one call, so a long trail costs about what one polyline does, and a
// fading trail changes its pen only where the colour changes.
#pragma once

#include <QPainter>
#include <QPen>
#include <QPoint>
#include <vector>

class CTrailPainter {
public:
    explicit CTrailPainter(QPainter* dc) : m_dc(dc) {}
    ~CTrailPainter() { Flush(); }
    CTrailPainter(const CTrailPainter&) = delete;
    CTrailPainter& operator=(const CTrailPainter&) = delete;

    // Room for a trail of n points.
    void Reserve(int n) { m_points.reserve(static_cast<size_t>(n > 0 ? n : 0)); }
    // Starts a new piece of the curve (after a gap, or at the head).
    void MoveTo(QPoint at);
    // A segment from the current point to `to`, drawn with `pen`.
    void LineTo(QPoint to, const QPen& pen);
    void Flush();

private:
    QPainter* m_dc;
    QPen m_pen;
    std::vector<QPoint> m_points;
    QPoint m_at;
};
