// The graph objects of the remap drawing area: the two axes, the pins, the curve through the pins
// and the free-hand curve. Positions are client pixels of the drawing area, y growing downwards;
// a rectangle excludes its right and bottom edges. Each object invalidates its rectangle in its
// owner window when it changes. GUI thread only.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

#include "remap_file.h"

class QPainter;
class QWidget;

namespace ztr::mathlib {

struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
};

class CGraphObj {
public:
    CGraphObj() = default;
    explicit CGraphObj(const GraphRect& rect) : m_rect(rect) {}
    virtual ~CGraphObj() = default;
    CGraphObj(const CGraphObj&) = delete;
    CGraphObj& operator=(const CGraphObj&) = delete;

    virtual void Draw(QPainter& /*painter*/) {}
    // The double-click action.
    virtual void Edit() {}
    virtual void SetOwner(QWidget* owner) { m_owner = owner; }

    bool Contains(QPoint point) const;
    // Asks the owner to paint the rectangle again (with its background).
    void Invalidate();
    const GraphRect& Rect() const { return m_rect; }

protected:
    GraphRect m_rect;
    QWidget* m_owner = nullptr;
};

// An axis with the extension the user sets through the Set Extension dialog.
class CAxisBase : public CGraphObj {
public:
    using CGraphObj::CGraphObj;
    // Opens the Set Extension dialog; OK takes both values over.
    void Edit() override;
    double Minimum() const { return m_min; }
    double Maximum() const { return m_max; }

protected:
    double m_min = 0.0;
    double m_max = 100.0;
};

// The x axis: a line through the middle of its strip and 14 ticks, every 20 pixels from 20.
class CAxis : public CAxisBase {
public:
    using CAxisBase::CAxisBase;
    void Draw(QPainter& painter) override;
};

// The y axis: a line through the middle of its strip and 24 ticks, every 10 pixels from 10.
class CAxisY : public CAxisBase {
public:
    using CAxisBase::CAxisBase;
    void Draw(QPainter& painter) override;
};

// A pin: a six by six pixel square around its position.
class CPnt : public CGraphObj {
public:
    void Draw(QPainter& painter) override;
    void SetPoint(int x, int y);
    // Only the row follows: the column and the box's left and right stay.
    virtual void MoveTo(int x, int y);
    QPoint GetPoint() const { return m_position; }

private:
    QPoint m_position;
};

// The smoothing spline through the pins, drawn in pixels.
class CFunction : public CGraphObj {
public:
    using CGraphObj::CGraphObj;
    void Draw(QPainter& painter) override;
    void AddPin(CPnt* pin) { m_pins.push_back(pin); }
    const std::vector<CPnt*>& Pins() const { return m_pins; }
    std::vector<RemapPoint> PinPoints() const;

private:
    // Not owned.
    std::vector<CPnt*> m_pins;
};

// The free-hand curve: at most one point per column, sorted by column.
class CFreePoint : public CGraphObj {
public:
    using CGraphObj::CGraphObj;
    void Draw(QPainter& painter) override;
    // Replaces the point of the same column, else inserts in column order.
    void AddPoint(int x, int y);
    void RemoveAll() { m_points.clear(); }
    const std::vector<RemapPoint>& Points() const { return m_points; }

private:
    std::vector<RemapPoint> m_points;
};

}  // namespace ztr::mathlib
