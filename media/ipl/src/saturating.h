// How the arithmetic keeps IPL's saturation where OpenCV's integer arithmetic does not: the
// operation runs on wider elements (double), and the result is rounded and saturated into the
// destination's depth.
#pragma once

#include <vector>

#include "operand.h"

namespace ztr::ipl {

// Runs `op` as it is when the destination's depth is not one of `widened` (OpenCV depths, of
// integers), else on the inputs converted to double, the result rounded and saturated into the
// destination.
template <class Op>
auto WidenedFor(std::initializer_list<int> widened, Op op) {
    const std::vector<int> depths(widened);
    return [op, depths](const std::vector<cv::Mat>& in, cv::Mat& out) {
        bool widen = false;
        for (int depth : depths)
            widen = widen || out.depth() == depth;
        if (!widen) {
            op(in, out);
            return;
        }
        std::vector<cv::Mat> wide(in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i].convertTo(wide[i], CV_64F);
        cv::Mat result(out.size(), CV_MAKETYPE(CV_64F, out.channels()));
        op(wide, result);
        int iplDepth = IPL_DEPTH_32S;
        switch (out.depth()) {
            case CV_16U:
                iplDepth = IPL_DEPTH_16U;
                break;
            case CV_16S:
                iplDepth = IPL_DEPTH_16S;
                break;
            default:
                break;
        }
        // OpenCV's own conversion of a double beyond 32 bits into 16 bits wraps: clamp first.
        cv::min(result, cv::Scalar::all(HighestOf(iplDepth)), result);
        cv::max(result, cv::Scalar::all(LowestOf(iplDepth)), result);
        cv::Mat converted;
        ConvertForDepth(result, iplDepth, &converted);
        converted.copyTo(out);
    };
}

// OpenCV wraps 32-bit integer sums and products around; here they saturate as every other
// integer depth does.
template <class Op>
auto Saturating(Op op) {
    return WidenedFor({CV_32S}, op);
}

// OpenCV computes 16-bit products in 32-bit integers, which overflow (62818 × 62818 comes out as
// 47492, 62818 × 70000 as 0): products of 16-bit elements are widened as well.
template <class Op>
auto SaturatingProduct(Op op) {
    return WidenedFor({CV_16U, CV_16S, CV_32S}, op);
}

}  // namespace ztr::ipl
