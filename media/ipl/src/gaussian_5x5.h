// The fixed 5 × 5 Gaussian of 8-bit images in integers.
#pragma once

#include <opencv2/core.hpp>

namespace ztr::ipl {

// `result` (made the source's size and type unless it is) becomes `source` correlated with the
// fixed 5 × 5 Gaussian, whose weights are integers over 571, rounded to nearest: the same pixels
// as OpenCV's general filter gives with those weights, as the sum over 571 never lies within the
// float sum's error of a half. Beyond the source's edges `border` applies as it does for OpenCV's
// filters (a view inside a larger image sees its real neighbours).
void FixedGaussian5x5(const cv::Mat& source, cv::Mat& result, int border);

}  // namespace ztr::ipl
