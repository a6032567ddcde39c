// CRectRegionDisplayWnd: picking with the left button, a point or a rectangle of the source
// image. A drag in rectangle mode draws a new rectangle, or moves the stored one when it starts
// well inside it.
#include <QtGui/QCursor>

#include "region_display_geometry.h"
#include "region_display_widget.h"
#include "region_display_window.h"

namespace ztr::imaging {

namespace {

// A press this far (source pixels) inside the stored rectangle moves it.
constexpr int kMoveMargin = 4;

RECT Offset(const RECT& rect, LONG dx, LONG dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

}  // namespace

void CRectRegionDisplayWnd::LeftButtonDown(POINT point, ULONG time) {
    bool toggle = false;
    {
        CAutoSync lock(&m_lock);
        if (m_widget == nullptr)
            return;
        // Unsigned: a clock that wrapped still gives the interval.
        toggle = m_pressedOnce && time - m_lastPress < kCaptionTogglePressInterval;
        m_pressedOnce = true;
        m_lastPress = time;
        if (!toggle) {
            m_captured = true;
            m_pressed = true;
            if (m_rectangles) {
                m_dragStart = point;
                m_dragPoint = point;
            } else {
                const POINT at = DisplayToSource(point, m_display, m_source);
                m_record.pick[0] = at.x;
                m_record.pick[1] = at.y;
                m_newOutput = true;
            }
            m_widget->update();
        }
    }
    if (toggle)
        ToggleCaption();
}

void CRectRegionDisplayWnd::MouseMove(POINT point) {
    bool changed = false;
    {
        CAutoSync lock(&m_lock);
        if (m_widget == nullptr)
            return;
        if (!m_captured) {
            m_pressed = false;
            if (m_rectangles) {
                const POINT at = DisplayToSource(point, m_display, m_source);
                const RECT stored = {m_record.pick[0], m_record.pick[1], m_record.pick[2],
                                     m_record.pick[3]};
                m_moveMode = InsideShrunk(at, stored, kMoveMargin);
                m_widget->setCursor(m_moveMode ? Qt::SizeAllCursor : Qt::ArrowCursor);
            }
        } else if (!m_rectangles) {
            const POINT at = DisplayToSource(ClampToClient(point, m_display), m_display, m_source);
            m_record.pick[0] = at.x;
            m_record.pick[1] = at.y;
            m_newOutput = true;
            changed = true;
        } else {
            m_dragPoint = point;
            m_widget->update();
        }
    }
    if (changed)
        m_host.PrivateDataChanged();
}

void CRectRegionDisplayWnd::LeftButtonUp(POINT point) {
    bool changed = false;
    {
        CAutoSync lock(&m_lock);
        if (m_widget == nullptr || !m_captured)
            return;
        if (m_rectangles) {
            RECT picked;
            if (m_moveMode) {
                const RECT moved =
                    Offset(StoredRectInDisplay(), point.x - m_dragStart.x, point.y - m_dragStart.y);
                picked = NormalizedInClient(POINT{moved.left, moved.top},
                                            POINT{moved.right, moved.bottom}, m_display);
            } else {
                picked = NormalizedInClient(m_dragStart, point, m_display);
            }
            const RECT source = DisplayToSource(picked, m_display, m_source);
            m_record.pick = {source.left, source.top, source.right, source.bottom};
            m_newOutput = true;
            changed = true;
        }
        m_captured = false;
        m_widget->update();
    }
    if (changed)
        m_host.PrivateDataChanged();
}

}  // namespace ztr::imaging
