// Template matching and circles on IplImage buffers, for the pattern matching and point drawing
// blocks. Regions of interest are honoured as by the other operations; a failing call reports a
// status through the calling thread's error handler and leaves its output as it was.
#pragma once

#include "media/ipl.h"

// OpenCV's method numbers of the comparison.
inline constexpr int IPL_TM_SQDIFF = 0;
inline constexpr int IPL_TM_SQDIFF_NORMED = 1;
inline constexpr int IPL_TM_CCORR = 2;
inline constexpr int IPL_TM_CCORR_NORMED = 3;
inline constexpr int IPL_TM_CCOEFF = 4;
inline constexpr int IPL_TM_CCOEFF_NORMED = 5;

// The similarity of `pattern` with `image` at every place it fits: `result` is one-channel 32-bit
// float, (W - w + 1) × (H - h + 1). Image and pattern are one-channel images of one depth, 8-bit
// unsigned, 8-bit signed (compared by their signed values, in float) or float.
void iplMatchTemplate(IplImage* image, IplImage* pattern, IplImage* result, int method);

// A circle outline of `thickness` pixels (8-connected) round (cx, cy), value packed as blue +
// 256 green + 65536 red for three channels and the level itself for one; clipped to the image.
void iplDrawCircle(IplImage* image, int cx, int cy, int radius, int value, int thickness);
