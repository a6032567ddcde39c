// The geometry of an image display window, free of any window: the display size of each zoom
// mode, which scaling brings a frame to a display size, and the conversions between display
// (client) pixels and pixels of the image as it comes.
//
// Every division truncates toward zero, as a window's integer arithmetic does; products are formed
// wide, so no size or coordinate overflows.
#pragma once

#include "platform/types.h"

namespace ztr::imageview {

// The zoom modes of a display's settings.
inline constexpr int kZoomFree = 0;
inline constexpr int kZoomQuarter = 1;
inline constexpr int kZoomHalf = 2;
inline constexpr int kZoomSource = 3;
inline constexpr int kZoomDouble = 4;
inline constexpr int kZoomFourTimes = 5;

// The display size of zoom modes 1 to 5 for the source (image / 4, / 2, x 1, x 2, x 4); the source
// size itself for any other mode. A side the zoom would make 0 stays 1 pixel.
SIZE ZoomedDisplaySize(int zoomMode, SIZE source);

// How a frame reaches the display size: enlarged when the display is larger in both directions,
// reduced when it is smaller in both, resized in any other case (also at equal sizes).
enum class Scaling { Zoom, Decimate, Resize };
Scaling ScalingFor(SIZE display, SIZE source);

// A client point in source pixels (x * source / display) and back (x * display / source); a
// display or source side of 0 maps to 0.
POINT DisplayToSource(POINT point, SIZE display, SIZE source);
POINT SourceToDisplay(POINT point, SIZE source, SIZE display);

}  // namespace ztr::imageview
