// The rectangle arithmetic of a click display, in the window system's rules: a rectangle's right
// and bottom edges lie outside it, a normalised rectangle has left <= right and top <= bottom, and
// an intersection without area is the empty rectangle 0, 0, 0, 0.
#pragma once

#include "platform/types.h"

namespace ztr::clickview {

RECT MakeRect(LONG left, LONG top, LONG right, LONG bottom);
// Left and right (top and bottom) swapped where they are in the wrong order.
RECT Normalized(RECT rect);
// The common part of a and b; 0, 0, 0, 0 when they do not overlap.
RECT Intersection(RECT a, RECT b);
// Each side moved inwards by dx (left and right) and dy (top and bottom).
RECT Shrunk(RECT rect, LONG dx, LONG dy);
RECT Offset(RECT rect, LONG dx, LONG dy);
// Whether point lies inside: left <= x < right and top <= y < bottom.
bool Contains(RECT rect, POINT point);
bool operator==(const RECT& a, const RECT& b);
// The point clamped into 0 .. cx - 1, 0 .. cy - 1 of a client area of that size.
POINT ClampedToClient(POINT point, SIZE client);

}  // namespace ztr::clickview
