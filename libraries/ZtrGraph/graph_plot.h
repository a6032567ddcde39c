// CGraphPlot: what the three graph windows draw. It lays the window's client area out (the skin's
// border pieces, the margin bands, the plot rectangle), draws the frame, grid, tick labels and axis
// labels, and lets its subclasses draw the curve with its fading trail and head marker. It keeps
// the current axis ranges and widens them under automatic ranging.
//
// Threads: data arrives on the scheduler or the timer thread, settings on the GUI or the scheduler
// thread, painting on the GUI thread; one lock serialises them. A data update that finds a paint
// in progress is dropped rather than waiting for it, so the producer never waits on the screen.
// The plot asks its window for repaints (queued, never painted on the caller's thread).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <memory>
#include <mutex>
#include <string>

#include "graph_settings.h"
#include "picture.h"
#include "platform/types.h"

class QPainter;

// The window a plot draws for.
class IPlotWindow {
public:
    // A repaint of the plot, queued to the GUI thread.
    virtual void InvalidatePlot() = 0;
    // The window's content size (the skin's picture size, or the default size).
    virtual void SetPlotSourceSize(int cx, int cy) = 0;

protected:
    ~IPlotWindow() = default;
};

// The value that marks a missing sample.
inline constexpr double kMissing = DBL_MAX;

class CGraphPlot {
public:
    CGraphPlot() = default;
    virtual ~CGraphPlot();
    CGraphPlot(const CGraphPlot&) = delete;
    CGraphPlot& operator=(const CGraphPlot&) = delete;

    virtual BOOL Init(IPlotWindow* wnd, int cx, int cy);
    virtual void Done();
    // The curve, clipped to the plot rectangle; called by Paint under the lock.
    virtual void Draw(QPainter* dc) = 0;
    // The layout; subclasses extend it. Called under the lock.
    virtual void Recalc();

    // FALSE when the skin cannot be loaded (TakeErrorText says why): the settings are not taken.
    BOOL SetSettings(const CGraphSettings& settings);
    void SetSize(int cx, int cy);
    void SetNumPoints(int n);
    SIZE GetSize() const;
    // The whole picture, on the GUI thread.
    void Paint(QPainter* dc);
    std::string TakeErrorText();

    // The layout and the ranges as they stand (for the windows and tests).
    RECT GetPlotRect() const;
    RECT GetClientRect() const;
    double XMin() const;
    double XMax() const;
    double YMin() const;
    double YMax() const;
    int GetNumPoints() const;

protected:
    // Whether a paint runs now: data updates test it before they take the lock.
    bool IsPainting() const { return m_bPainting.load() != 0; }
    void InvalidatePlot();

    // A curve point in pixels, mapped into the plot rectangle inset by the pen width; the
    // clamped form keeps it inside that inset rectangle.
    // Inline: they run for every point of every paint.
    int MapX(double x) const {
        const int t = m_settings.PlotTickness;
        const double range = m_dXMax - m_dXMin;
        const double width = (m_rcPlot.right - m_rcPlot.left) - t;
        return m_rcPlot.left + t + ToPixels(range != 0.0 ? (x - m_dXMin) * width / range : 0.0);
    }
    int MapY(double y) const {
        const int t = m_settings.PlotTickness;
        const double range = m_dYMax - m_dYMin;
        const double height = (m_rcPlot.bottom - m_rcPlot.top) - t;
        return m_rcPlot.bottom - t - ToPixels(range != 0.0 ? (y - m_dYMin) * height / range : 0.0);
    }
    int ClampX(int px) const {
        const int low = m_rcPlot.left + m_settings.PlotTickness;
        const int high = std::max(low, static_cast<int>(m_rcPlot.right) - m_settings.PlotTickness);
        return px < low ? low : (px > high ? high : px);
    }
    int ClampY(int py) const {
        const int low = m_rcPlot.top + m_settings.PlotTickness;
        const int high = std::max(low, static_cast<int>(m_rcPlot.bottom) - m_settings.PlotTickness);
        return py < low ? low : (py > high ? high : py);
    }
    // A pixel offset; huge values go to a far edge rather than overflow, no number goes to 0.
    static int ToPixels(double value) {
        constexpr double kPixelLimit = 1.0e7;
        if (!(value > -kPixelLimit)) {
            return value != value ? 0 : static_cast<int>(-kPixelLimit);
        }
        return value < kPixelLimit ? static_cast<int>(value) : static_cast<int>(kPixelLimit);
    }

    // The pen of trail segment i (0 = newest): the plot pen, or a fading one; `current` is the
    // colour of the fading pen in use, replaced only when the colour changes.
    const QPen& SelectFadePen(int i, QRgb& current, QPen& temporary) const;
    void DrawHeadMarker(QPainter* dc, int px, int py) const;

    // Automatic ranging with a new value (only under Automatic ranging; ranges only widen).
    void WidenX(double value);
    void WidenY(double value);

    mutable std::recursive_mutex m_lock;
    std::atomic<int> m_bPainting{0};
    IPlotWindow* m_pWnd = nullptr;
    std::string m_strError;
    CGraphSettings m_settings;
    bool m_bHasSettings = false;
    SIZE m_size{0, 0};
    SIZE m_defaultSize{0, 0};
    RECT m_rcSkinClient{};
    RECT m_rcBorder[4]{};
    RECT m_rcBorderSrc[4]{};
    RECT m_rcClient{};
    RECT m_rcBand[4]{};
    RECT m_rcPlot{};
    std::unique_ptr<CPicture> m_pSkin;
    double m_dLastValid = 0.0;
    double m_dXMin = kMissing;
    double m_dXMax = kMissing;
    double m_dYMin = kMissing;
    double m_dYMax = kMissing;
    int m_nPoints = 0;
    int m_nFadeStart = 0;

    // The picture without the curve (skin, bands, frame, grid, labels), drawn again only when
    // the layout, the settings or the ranges change.
    QImage m_background;
    bool m_backgroundValid = false;

    QFont m_fontLabel;
    QPen m_penPlot;
    QPen m_penGrid;
    QPen m_penFrame;
    QColor m_colorBgnd;
    QColor m_colorHead;

private:
    void FreeSkin() { m_pSkin.reset(); }
    void CreateDrawingObjects();
    void ComputeMargins(RECT* margins) const;
    void PaintBackground(QPainter* dc);
    void PaintXAxis(QPainter* dc, bool labelsAllowed, bool gridWanted);
    void PaintYAxis(QPainter* dc, bool labelsAllowed, bool gridWanted);
    void Widen(double value, double& min, double& max, CGraphAxis& axis);
};

// The colour of a COLORREF.
QColor ColorOf(COLORREF color);
COLORREF ColorRefOf(const QColor& color);
// A finite value short of the missing mark: one a curve can be drawn through.
bool IsDrawable(double value);
