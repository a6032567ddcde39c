// Windows drawing conventions on a QPainter, for the patch objects: rectangles exclude their right
// and bottom edges, and colours are 0x00BBGGRR values.
#pragma once

#include <QColor>
#include <QRect>
#include <algorithm>

#include "platform/types.h"

class QPainter;

namespace ztr {

inline QColor ToQColor(COLORREF color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The pixels of the rectangle, right and bottom edges excluded (empty when inverted).
inline QRect ToQRect(const RECT& rc) {
    // The last pixel is right - 1; in 64 bits so that no coordinate overflows.
    const LONGLONG lastX = std::max<LONGLONG>(static_cast<LONGLONG>(rc.right) - 1, rc.left - 1LL);
    const LONGLONG lastY = std::max<LONGLONG>(static_cast<LONGLONG>(rc.bottom) - 1, rc.top - 1LL);
    if (lastX < rc.left || lastY < rc.top) {
        return QRect();
    }
    return QRect(QPoint(rc.left, rc.top), QPoint(static_cast<int>(lastX), static_cast<int>(lastY)));
}

// GDI's Rectangle: the inside filled with the painter's brush and the border drawn with its pen,
// all within the rectangle.
void DrawGdiRectangle(QPainter& dc, const RECT& rc);

}  // namespace ztr
