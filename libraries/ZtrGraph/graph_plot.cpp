#include "graph_plot.h"

#include <QPainter>
#include <algorithm>
#include <cassert>
#include <cmath>

#include "skin_file.h"

namespace {

int MulDivRound(int value, int numerator, int denominator) {
    if (denominator == 0) {
        return 0;
    }
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

RECT Scaled(const RECT& r, SIZE from, SIZE to) {
    return RECT{MulDivRound(r.left, to.cx, from.cx), MulDivRound(r.top, to.cy, from.cy),
                MulDivRound(r.right, to.cx, from.cx), MulDivRound(r.bottom, to.cy, from.cy)};
}

Qt::PenStyle StyleOf(int stroke) {
    switch (stroke) {
        case kStrokeDash:
            return Qt::DashLine;
        case kStrokeDot:
            return Qt::DotLine;
        case kStrokeDashDot:
            return Qt::DashDotLine;
        case kStrokeDashDotDot:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}

}  // namespace

QColor ColorOf(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF ColorRefOf(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

bool IsDrawable(double value) {
    return std::isfinite(value) && value != kMissing;
}

CGraphPlot::~CGraphPlot() {
    CGraphPlot::Done();
}

BOOL CGraphPlot::Init(IPlotWindow* wnd, int cx, int cy) {
    std::lock_guard lock(m_lock);
    m_pWnd = wnd;
    m_size = m_defaultSize = SIZE{cx, cy};
    m_dLastValid = 0.0;
    m_dXMin = m_dXMax = m_dYMin = m_dYMax = kMissing;
    m_nPoints = 0;
    m_bPainting = 0;
    return TRUE;
}

void CGraphPlot::Done() {
    std::lock_guard lock(m_lock);
    FreeSkin();
    m_pWnd = nullptr;
}

BOOL CGraphPlot::SetSettings(const CGraphSettings& s) {
    assert(m_pWnd != nullptr);
    std::lock_guard lock(m_lock);
    if (s.SkinFile != m_settings.SkinFile) {
        if (s.SkinFile.empty()) {
            FreeSkin();
            m_size = m_defaultSize;
        } else {
            SIZE picture{};
            RECT client{};
            // The new skin is loaded before the old one goes, so that a refused change leaves
            // the plot exactly as it was and the block can put the old name back.
            std::unique_ptr<CPicture> skin = LoadSkin(s.SkinFile, &picture, &client, &m_strError);
            if (!skin) {
                return FALSE;
            }
            m_pSkin = std::move(skin);
            m_size = picture;
            m_rcSkinClient = client;
            const LONG w = picture.cx;
            const LONG h = picture.cy;
            m_rcBorderSrc[0] = RECT{0, 0, w, client.top};
            m_rcBorderSrc[1] = RECT{0, client.top, client.left, client.bottom};
            m_rcBorderSrc[2] = RECT{client.right, client.top, w, client.bottom};
            m_rcBorderSrc[3] = RECT{0, client.bottom, w, h};
        }
        if (m_pWnd != nullptr) {
            m_pWnd->SetPlotSourceSize(m_size.cx, m_size.cy);
        }
    }
    if (m_dXMin == kMissing || s.RangeMode == kRangeFixed) {
        m_dXMin = s.X.start;
        m_dXMax = s.X.start + s.X.length;
        m_dYMin = s.Y.start;
        m_dYMax = s.Y.start + s.Y.length;
    }
    m_settings = s;
    m_bHasSettings = true;
    m_backgroundValid = false;
    CreateDrawingObjects();
    Recalc();
    return TRUE;
}

void CGraphPlot::CreateDrawingObjects() {
    m_fontLabel = QFontOf(m_settings.LabelFont);
    const int thickness = std::max(m_settings.PlotTickness, 1);
    // Styled strokes exist only for one-pixel pens; wider pens are always solid.
    m_penPlot = QPen(ColorOf(m_settings.PlotColor), thickness,
                     thickness == 1 ? StyleOf(m_settings.PlotStroke) : Qt::SolidLine, Qt::RoundCap,
                     Qt::RoundJoin);
    m_penGrid = QPen(ColorOf(m_settings.GridColor), 1);
    m_penFrame = QPen(ColorOf(m_settings.GridColor), 3, Qt::SolidLine, Qt::FlatCap);
    m_colorBgnd = ColorOf(m_settings.BgndColor);
    m_colorHead = ColorOf(m_settings.HeadColor);
}

void CGraphPlot::SetSize(int cx, int cy) {
    std::lock_guard lock(m_lock);
    m_size = SIZE{cx, cy};
    Recalc();
}

void CGraphPlot::SetNumPoints(int n) {
    {
        std::lock_guard lock(m_lock);
        m_nPoints = n;
        Recalc();
    }
    InvalidatePlot();
}

SIZE CGraphPlot::GetSize() const {
    std::lock_guard lock(m_lock);
    return m_size;
}

std::string CGraphPlot::TakeErrorText() {
    std::lock_guard lock(m_lock);
    std::string text;
    text.swap(m_strError);
    return text;
}

RECT CGraphPlot::GetPlotRect() const {
    std::lock_guard lock(m_lock);
    return m_rcPlot;
}

RECT CGraphPlot::GetClientRect() const {
    std::lock_guard lock(m_lock);
    return m_rcClient;
}

double CGraphPlot::XMin() const {
    std::lock_guard lock(m_lock);
    return m_dXMin;
}
double CGraphPlot::XMax() const {
    std::lock_guard lock(m_lock);
    return m_dXMax;
}
double CGraphPlot::YMin() const {
    std::lock_guard lock(m_lock);
    return m_dYMin;
}
double CGraphPlot::YMax() const {
    std::lock_guard lock(m_lock);
    return m_dYMax;
}
int CGraphPlot::GetNumPoints() const {
    std::lock_guard lock(m_lock);
    return m_nPoints;
}

void CGraphPlot::InvalidatePlot() {
    if (m_pWnd != nullptr) {
        m_pWnd->InvalidatePlot();
    }
}

void CGraphPlot::Recalc() {
    m_backgroundValid = false;
    if (m_pSkin) {
        const SIZE picture = m_pSkin->GetSize();
        m_rcClient = Scaled(m_rcSkinClient, picture, m_size);
        for (int i = 0; i < 4; ++i) {
            m_rcBorder[i] = Scaled(m_rcBorderSrc[i], picture, m_size);
        }
    } else {
        m_rcClient = RECT{0, 0, m_size.cx, m_size.cy};
    }
    RECT margins{};
    ComputeMargins(&margins);
    m_rcPlot = RECT{m_rcClient.left + margins.left, m_rcClient.top + margins.top,
                    m_rcClient.right - margins.right, m_rcClient.bottom - margins.bottom};
    const RECT& c = m_rcClient;
    const RECT& p = m_rcPlot;
    m_rcBand[0] = RECT{c.left, c.top, c.right, p.top};
    m_rcBand[1] = RECT{c.left, p.top, p.left, p.bottom};
    m_rcBand[2] = RECT{p.right, p.top, c.right, p.bottom};
    m_rcBand[3] = RECT{c.left, p.bottom, c.right, c.bottom};
}

const QPen& CGraphPlot::SelectFadePen(int i, QRgb& current, QPen& temporary) const {
    if (i < m_nFadeStart) {
        return m_penPlot;
    }
    const int k = i + 1 - m_nFadeStart;
    const int m = std::max(m_nPoints - m_nFadeStart, 1);
    const auto fade = [&](int bg, int plot) { return (bg + ((bg - plot) * k) / m) & 255; };
    const COLORREF bg = m_settings.BgndColor;
    const COLORREF plot = m_settings.PlotColor;
    const QRgb color =
        qRgb(fade(GetRValue(bg), GetRValue(plot)), fade(GetGValue(bg), GetGValue(plot)),
             fade(GetBValue(bg), GetBValue(plot)));
    if (color != current || temporary.style() == Qt::NoPen) {
        current = color;
        // Fading pens are solid whatever the stroke.
        temporary = QPen(QColor(color), std::max(m_settings.PlotTickness, 1), Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin);
    }
    return temporary;
}

void CGraphPlot::DrawHeadMarker(QPainter* dc, int px, int py) const {
    const int r = m_settings.HeadRadius;
    // A head wider than the pen may reach past the plot rectangle: it is cut at its edge.
    dc->save();
    dc->setClipRect(QRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right - m_rcPlot.left,
                          m_rcPlot.bottom - m_rcPlot.top));
    dc->setPen(QPen(m_colorHead, 1));
    dc->setBrush(m_colorHead);
    // The ellipse's bounding box runs from (px - r, py - r) to (px + r - 1, py + r - 1).
    dc->drawEllipse(QRect(px - r, py - r, 2 * r - 1, 2 * r - 1).adjusted(0, 0, -1, -1));
    dc->restore();
}

void CGraphPlot::Widen(double value, double& min, double& max, CGraphAxis& axis) {
    // A value that is no number (or infinite) would poison the range for the rest of the run.
    if (m_settings.RangeMode != kRangeAutomatic || !IsDrawable(value)) {
        return;
    }
    bool changed = false;
    if (value < min) {
        min = value;
        changed = true;
    } else if (value > max) {
        max = value;
        changed = true;
    }
    if (!changed) {
        return;
    }
    m_backgroundValid = false;
    if (m_settings.GridMode == kGridDisabled) {
        axis.spacing = max - min;
    } else if (m_settings.GridMode == kGridAutomatic) {
        axis.SetRange(min, max - min);
    }
    // The ruler labels of the wider range may need more room than the margins have: measured
    // again at once, or a longer number would be cut at the window's edge until the next resize.
    RECT margins{};
    ComputeMargins(&margins);
    if (margins.left > m_rcPlot.left - m_rcClient.left ||
        margins.top > m_rcPlot.top - m_rcClient.top ||
        margins.right > m_rcClient.right - m_rcPlot.right ||
        margins.bottom > m_rcClient.bottom - m_rcPlot.bottom) {
        Recalc();
    }
}

void CGraphPlot::WidenX(double value) {
    Widen(value, m_dXMin, m_dXMax, m_settings.X);
}

void CGraphPlot::WidenY(double value) {
    Widen(value, m_dYMin, m_dYMax, m_settings.Y);
}
