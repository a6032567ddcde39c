// Grey levels of 8-bit three-channel pixels as OpenCV's float weighted channel sum gives them.
#pragma once

#include <opencv2/core.hpp>

namespace ztr::ipl {

// `grey` (8-bit, one channel, the size of `colour`) becomes w0 c0 + w1 c1 + w2 c2 of each 8-bit
// three-channel pixel of `colour`, rounded to nearest, eight pixels a step. The sum is formed as
// cv::transform forms it where the processor has fused multiply-adds, so that every pixel is
// the one cv::transform gives; false, with nothing written, on a processor without them.
bool WeightedGrey(const cv::Mat& colour, const float weights[3], cv::Mat& grey);

}  // namespace ztr::ipl
