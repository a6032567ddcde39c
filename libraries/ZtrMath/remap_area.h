// The remap drawing area: the child window of the remap editor on which the user shapes the remap
// function, either by dragging the 14 pins of the function up and down (function mode) or by
// sketching a free-hand curve, one point per pixel column (free-drawing mode). It owns the graph
// objects, keeps the value ranges of both axes and holds the samples the Remap block evaluates.
//
// GUI thread only, except the samples (remap_samples.h), which the block reads from its own thread
// through the shared pointer it takes from Samples(). The area paints everything anew from its own
// objects at every paint.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "remap_graph.h"
#include "remap_samples.h"

class CRemapInnerDlg : public QWidget {
public:
    static constexpr int kPinCount = 14;
    // The rectangle of both curves: the frame their pixels map through.
    static constexpr ztr::mathlib::GraphRect kCurveRect{20, 5, 300, 245};

    explicit CRemapInnerDlg(QWidget* parent);
    ~CRemapInnerDlg() override;

    // What the area shows in its editor: the pointer's position in value units while drawing, and
    // the ranges after an axis was edited.
    std::function<void(double x, double y)> onPosition;
    std::function<void()> onRangesChanged;

    void ClearSamples();
    void ResetSamples(int n);
    void MapPinsToSamples(const std::vector<ztr::mathlib::RemapPoint>& pins,
                          const ztr::mathlib::PixelFrame& frame);
    void MapFreePointsToSamples(const std::vector<ztr::mathlib::RemapPoint>& points,
                                const ztr::mathlib::PixelFrame& frame);
    // The remap function at x (NaN when it cannot be fitted).
    double Evaluate(double x) const { return m_samples->Evaluate(x); }
    std::shared_ptr<ztr::mathlib::CRemapSamples> Samples() const { return m_samples; }

    bool FreeDrawing() const { return m_freeDrawing; }
    void SetFreeDrawing(bool on) { m_freeDrawing = on; }
    const ztr::mathlib::RemapRanges& Ranges() const { return m_ranges; }

    ztr::mathlib::CFunction* Function() const { return m_function; }
    ztr::mathlib::CFreePoint* FreeCurve() const { return m_freeCurve; }
    ztr::mathlib::CAxis* XAxis() const { return m_xAxis; }
    ztr::mathlib::CAxisY* YAxis() const { return m_yAxis; }
    static ztr::mathlib::PixelFrame FrameOf(const ztr::mathlib::CGraphObj& curve);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    template <class Object>
    Object* Add(std::unique_ptr<Object> object);
    void ShowPosition(QPoint point, const ztr::mathlib::CGraphObj& curve);

    // Every graph object, in drawing order; the pointers below refer into it.
    std::vector<std::unique_ptr<ztr::mathlib::CGraphObj>> m_objects;
    ztr::mathlib::CFunction* m_function = nullptr;
    ztr::mathlib::CFreePoint* m_freeCurve = nullptr;
    bool m_freeDrawing = false;
    bool m_dragging = false;
    bool m_captured = false;
    ztr::mathlib::CPnt* m_draggedPin = nullptr;
    ztr::mathlib::CAxis* m_xAxis = nullptr;
    ztr::mathlib::CAxisY* m_yAxis = nullptr;
    std::shared_ptr<ztr::mathlib::CRemapSamples> m_samples;
    ztr::mathlib::RemapRanges m_ranges;
};
