// Painting the plot: skin borders, margin bands, the plot rectangle with its frame, the grid, the
// tick labels and the axis labels; the subclass draws the curve inside.
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "graph_plot.h"
#include "number_text.h"

namespace {

// After this many ticks an axis stops, whatever its step (a step that never reaches the end).
constexpr int kMaxTicks = 1001;

QRect QRectOf(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool IsVisible(const RECT& r) {
    return r.right > r.left && r.bottom > r.top;
}

// The pixel of a value on an axis of `extent` pixels from min over range; false when the axis
// cannot place it (an empty or unbounded range).
bool AxisOffset(double v, double min, double range, int extent, int* offset) {
    const double pixels = (v - min) * extent / range;
    if (!std::isfinite(pixels) || std::fabs(pixels) > 1.0e7) {
        return false;
    }
    *offset = static_cast<int>(pixels);
    return true;
}

// The ticks of an axis from min to max every step: min plus the absolute remainder of min over
// the step, then on by the step, at most kMaxTicks of them.
template <class Fn>
void ForEachTick(double min, double max, double step, Fn fn) {
    const double first = min + std::fabs(std::fmod(min, step));
    for (int n = 0; n < kMaxTicks; ++n) {
        const double v = first + n * step;
        if (!(v <= max)) {
            break;
        }
        fn(v);
    }
}

}  // namespace

void CGraphPlot::Paint(QPainter* dc) {
    m_bPainting = 1;
    {
        std::lock_guard lock(m_lock);
        const QSize size(std::max<int>(m_size.cx, 1), std::max<int>(m_size.cy, 1));
        if (!m_backgroundValid || m_background.size() != size) {
            m_background = QImage(size, QImage::Format_RGB32);
            m_background.fill(QColor(0xA0, 0xA0, 0xA0));
            QPainter painter(&m_background);
            PaintBackground(&painter);
            m_backgroundValid = true;
        }
        dc->drawImage(0, 0, m_background);
        if (m_bHasSettings && IsVisible(m_rcPlot)) {
            dc->save();
            // The curve needs no clipping: its points are held inside the plot rectangle inset
            // by the pen's width (clipping a long polyline costs more than drawing it).
            dc->setPen(m_penPlot);
            Draw(dc);
            dc->restore();
        }
    }
    m_bPainting = 0;
}

void CGraphPlot::PaintBackground(QPainter* dc) {
    if (m_pSkin) {
        for (int i = 0; i < 4; ++i) {
            if (IsVisible(m_rcBorder[i])) {
                m_pSkin->DrawPart(dc, m_rcBorderSrc[i], m_rcBorder[i]);
            }
        }
    }
    const QColor ruler = ColorOf(m_settings.RulerColor);
    bool bandVisible[4];
    for (int i = 0; i < 4; ++i) {
        bandVisible[i] = IsVisible(m_rcBand[i]);
        if (bandVisible[i]) {
            dc->fillRect(QRectOf(m_rcBand[i]), ruler);
        }
    }
    const bool plotVisible = IsVisible(m_rcPlot);
    if (plotVisible) {
        // The background with a three-pixel frame drawn inside the rectangle.
        const QRect plot = QRectOf(m_rcPlot);
        dc->fillRect(plot, m_penFrame.color());
        dc->fillRect(plot.adjusted(3, 3, -3, -3), m_colorBgnd);
    }
    if (m_bHasSettings) {
        dc->setPen(m_penGrid);
        PaintXAxis(dc, bandVisible[3], plotVisible);
        PaintYAxis(dc, bandVisible[1], plotVisible);
    }
}

void CGraphPlot::PaintXAxis(QPainter* dc, bool labelsAllowed, bool gridWanted) {
    dc->setFont(m_fontLabel);
    const QFontMetrics metrics(m_fontLabel);
    const bool labels = m_settings.XRuler && labelsAllowed;
    const RECT& p = m_rcPlot;
    const int width = p.right - p.left;
    int row = p.bottom + 4;
    if (labels || gridWanted) {
        const double range = m_dXMax - m_dXMin;
        // Ticks closer than their labels are wide keep their grid lines but not every label: a
        // label that would run into the one before it is left out.
        int labelsEnd = std::numeric_limits<int>::min();
        ForEachTick(m_dXMin, m_dXMax, m_settings.X.spacing, [&](double v) {
            int offset = 0;
            if (!AxisOffset(v, m_dXMin, range, width, &offset)) {
                return;
            }
            const int x = p.left + offset;
            if (labels) {
                const QString text = QString::fromLatin1(GText(v).c_str());
                const int textWidth = metrics.horizontalAdvance(text);
                const int left = x - textWidth / 2;
                if (left > labelsEnd) {
                    dc->setPen(ColorOf(m_settings.LabelColor));
                    dc->drawText(left, p.bottom + 4 + metrics.ascent(), text);
                    labelsEnd = left + textWidth + metrics.horizontalAdvance(QLatin1Char(' '));
                }
            }
            if (gridWanted && x - p.left > 1 && p.right - x > 1) {
                dc->setPen(v == 0.0 ? m_penFrame : m_penGrid);
                dc->drawLine(x, p.top, x, p.bottom);
            }
            dc->setPen(m_penGrid);
        });
        if (labels) {
            // The height of "0" in the label font, as every text row of the font.
            row += metrics.height() + 4;
        }
    }
    if (!m_settings.XLabel.empty() && labelsAllowed) {
        const QString text = QString::fromLatin1(m_settings.XLabel.c_str());
        dc->setPen(ColorOf(m_settings.LabelColor));
        dc->drawText(p.left + (width - metrics.horizontalAdvance(text)) / 2, row + metrics.ascent(),
                     text);
        dc->setPen(m_penGrid);
    }
}

void CGraphPlot::PaintYAxis(QPainter* dc, bool labelsAllowed, bool gridWanted) {
    const QFontMetrics metrics(m_fontLabel);
    const bool labels = m_settings.YRuler && labelsAllowed;
    const RECT& p = m_rcPlot;
    const int height = p.bottom - p.top;
    if (labels || gridWanted) {
        dc->setFont(m_fontLabel);
        const double range = m_dYMax - m_dYMin;
        ForEachTick(m_dYMin, m_dYMax, m_settings.Y.spacing, [&](double v) {
            int offset = 0;
            if (!AxisOffset(v, m_dYMin, range, height, &offset)) {
                return;
            }
            const int y = p.top + height - offset;
            if (labels) {
                const QString text = QString::fromLatin1(GText(v).c_str());
                dc->setPen(ColorOf(m_settings.LabelColor));
                dc->drawText(p.left - 4 - metrics.horizontalAdvance(text),
                             y - metrics.height() / 2 + metrics.ascent(), text);
            }
            if (gridWanted && y - p.top > 1 && p.bottom - y > 1) {
                dc->setPen(v == 0.0 ? m_penFrame : m_penGrid);
                dc->drawLine(p.left, y, p.right, y);
            }
            dc->setPen(m_penGrid);
        });
    }
    if (!m_settings.YLabel.empty() && labelsAllowed) {
        const QString text = QString::fromLatin1(m_settings.YLabel.c_str());
        const int textWidth = metrics.horizontalAdvance(text);
        dc->save();
        dc->setFont(m_fontLabel);
        dc->setPen(ColorOf(m_settings.LabelColor));
        // The text runs upwards from its start point, its top towards the left edge.
        dc->translate(m_rcClient.left + 5, p.top + (height + textWidth) / 2);
        dc->rotate(-90.0);
        dc->drawText(0, metrics.ascent(), text);
        dc->restore();
    }
}
