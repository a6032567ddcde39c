#include "media/click_view/click_geometry.h"

#include <algorithm>
#include <utility>

namespace ztr::clickview {

RECT MakeRect(LONG left, LONG top, LONG right, LONG bottom) {
    RECT rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

RECT Normalized(RECT rect) {
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

RECT Intersection(RECT a, RECT b) {
    const RECT common = MakeRect(std::max(a.left, b.left), std::max(a.top, b.top),
                                 std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    if (common.left >= common.right || common.top >= common.bottom)
        return MakeRect(0, 0, 0, 0);
    return common;
}

RECT Shrunk(RECT rect, LONG dx, LONG dy) {
    return MakeRect(rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy);
}

RECT Offset(RECT rect, LONG dx, LONG dy) {
    return MakeRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

bool Contains(RECT rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

POINT ClampedToClient(POINT point, SIZE client) {
    POINT clamped;
    clamped.x = std::clamp<LONG>(point.x, 0, std::max<LONG>(client.cx - 1, 0));
    clamped.y = std::clamp<LONG>(point.y, 0, std::max<LONG>(client.cy - 1, 0));
    return clamped;
}

}  // namespace ztr::clickview
