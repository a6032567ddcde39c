// The region display's geometry, free of any window: the display size of each zoom mode, the
// conversions between display (client) and source pixels, sizing with the source's aspect ratio,
// where a new window goes, and which scaling fits a display size. What it has in common with the
// other image display windows (the zoom modes, the point conversions, the scaling) is theirs.
//
// Every division truncates toward zero, as the window's integer arithmetic does; products are
// formed wide, so no size or coordinate overflows.
#pragma once

#include "media/image_view/display_geometry.h"
#include "platform/types.h"

namespace ztr::imaging {

// The zoom modes of the display record.
using imageview::kZoomDouble;
using imageview::kZoomFourTimes;
using imageview::kZoomFree;
using imageview::kZoomHalf;
using imageview::kZoomQuarter;
using imageview::kZoomSource;

// The smallest client side that sizing by the user leaves.
inline constexpr LONG kMinSizedClient = 20;

// The display size of zoom modes 1 to 5 for the source; the source size itself for any other
// mode. A side that the zoom would make 0 (a quarter of a 3-pixel image, or any mode of an empty
// one) stays 1 pixel, so that the conversions below always have something to divide by, and a
// side too large for a LONG stays the largest one. Not the other windows' ZoomedDisplaySize,
// which keeps an empty side 0 and multiplies in LONG.
SIZE ZoomedDisplaySize(int zoomMode, SIZE source);
// The free size of the scale factors (source x factor, truncated), at least 1 pixel a side.
SIZE ScaledDisplaySize(SIZE source, double scaleX, double scaleY);

// A client point in source pixels (x * source / display) and back (x * display / source), and a
// rectangle corner by corner.
using imageview::DisplayToSource;
using imageview::SourceToDisplay;
RECT SourceToDisplay(const RECT& rect, SIZE source, SIZE display);
RECT DisplayToSource(const RECT& rect, SIZE display, SIZE source);

// The point held to the client area: 0 .. width - 1, 0 .. height - 1.
POINT ClampToClient(POINT point, SIZE client);
// The rectangle between two corners, normalised (left <= right, top <= bottom) and clipped to
// the client area (0, 0, width, height).
RECT NormalizedInClient(POINT a, POINT b, SIZE client);
// Whether the source point lies inside the rectangle shrunk by `margin` on every side.
bool InsideShrunk(POINT point, const RECT& rect, int margin);

// Where the user drags when sizing: a side, or a corner.
enum class SizingEdge { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// The edge a change of client size from `before` to `after` was dragged by: a side when one
// dimension changed (right or bottom), the bottom-right corner when both did.
SizingEdge EdgeOfChange(SIZE before, SIZE after);

// The client size that sizing to `proposed` ends with when the source's aspect ratio is kept:
// both sides at least kMinSizedClient; then, when the proposal's ratio is off by more than 0.001,
// a side edge makes the height follow the width, a top or bottom edge the width follow the
// height, and a corner whichever needs the larger change (the width follows the height when
// height x ratio - width exceeds width / ratio - height); both sides at least kMinSizedClient
// again.
SIZE AspectCorrectedClient(SIZE proposed, SIZE source, SizingEdge edge);

// A stored window rectangle is used when its left lies in (-20, work-area right) and its top in
// (-20, work-area bottom), both exclusive.
bool PlacementAccepted(const RECT& normal, const RECT& workArea);
// A position for a new window of the size: x = randomX mod (work-area right - width), y alike;
// 0 on an axis where the window leaves no room.
POINT RandomWindowPosition(unsigned randomX, unsigned randomY, const RECT& workArea, SIZE window);

// How a frame reaches the display size.
using imageview::Scaling;
using imageview::ScalingFor;

}  // namespace ztr::imaging
