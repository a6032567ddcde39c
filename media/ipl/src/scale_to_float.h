// Unsigned 8- and 16-bit elements scaled into float through double without a double copy.
#pragma once

#include <opencv2/core.hpp>

namespace ztr::ipl {

// out = float(double(in) * alpha) element by element, for `in` of 8u or 16u and `out` of 32f of
// the same size and channels; false (nothing written) for other depths. Rounds as OpenCV's
// scaling of a double copy by alpha does (its fused multiply-add adds nothing to round).
bool ScaleToFloat(const cv::Mat& in, cv::Mat& out, double alpha);

}  // namespace ztr::ipl
