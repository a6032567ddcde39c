// Element loops for the rules OpenCV has no function for.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

namespace ztr::ipl {

// Calls fn(T{}) with T the element type of an OpenCV depth.
template <class Fn>
decltype(auto) WithElementType(int cvDepth, Fn&& fn) {
    switch (cvDepth) {
        case CV_8S:
            return fn(std::int8_t{});
        case CV_16U:
            return fn(std::uint16_t{});
        case CV_16S:
            return fn(std::int16_t{});
        case CV_32S:
            return fn(std::int32_t{});
        case CV_32F:
            return fn(float{});
        default:
            return fn(std::uint8_t{});
    }
}

// out(i) = f(in(i)) for every element (channels included) of two matrices of one shape.
template <class In, class Out, class F>
void MapElements(const cv::Mat& in, cv::Mat& out, F&& f) {
    const int count = in.cols * in.channels();
    for (int y = 0; y < in.rows; ++y) {
        const In* from = in.ptr<In>(y);
        Out* to = out.ptr<Out>(y);
        for (int i = 0; i < count; ++i)
            to[i] = f(from[i]);
    }
}

}  // namespace ztr::ipl
