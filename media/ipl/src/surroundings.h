// The pixels around a region that neighbourhood operations read, for the cases OpenCV's own
// border handling cannot serve: depths its kernels lack (widened first, so the real neighbours
// must be gathered before the copy loses them) and borders that wrap round the whole image.
#pragma once

#include <opencv2/core.hpp>

#include "operand.h"

namespace ztr::ipl {

// How far a neighbourhood reaches from the pixel it is computed for, on each side.
struct Reach {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The reach of a nCols × nRows neighbourhood at the given anchor.
Reach ReachOf(cv::Size size, cv::Point anchor);
// The same reach on every side.
Reach ReachOf(int around);

// Pass as the border: the values end where the image ends (no pixel is made up beyond it).
inline constexpr int kImageEdge = -1;

struct Surroundings {
    cv::Mat values;   // the grown region, channels as gathered; may share the image's memory
    cv::Rect region;  // where the region itself lies in `values`
};

// The source region grown by `reach`: the image's own pixels as far as they go and, beyond the
// image's edges, pixels made by the OpenCV border code `border` (constant 0; a wrap reaches round
// to the opposite edge of the whole image, not of the region), or none with kImageEdge.
Surroundings Surround(const Operand& from, const Reach& reach, int border);

// The element depth to compute in when OpenCV's kernel lacks `cvDepth`: signed 8-bit in 32-bit
// float and signed 32-bit in 64-bit float, both exact for every value of the depth; any other
// depth unchanged. Deliver rounds and saturates the result back into the destination's depth.
int WideDepthOf(int cvDepth);
// Whether `cvDepth` is one of those.
bool NeedsWidening(int cvDepth);
// The values in WideDepthOf(their depth), as a view when no conversion is needed.
cv::Mat Widened(const cv::Mat& values);

}  // namespace ztr::ipl
