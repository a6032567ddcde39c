// A block's work timed beside the same work done directly, in the same run: each iteration times
// one call of each, and the benchmark reports the block's time (as its own), the direct call's
// ("cv_ns") and their ratio ("ratio", block over direct). Also the cv::Mat view of an image, so
// that the direct call works on the block's own pixels.
#pragma once

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <chrono>
#include <cstddef>
#include <functional>

#include "paired_timing.h"
#include "platform/ipl.h"

namespace pairedbench {

inline int CvDepth(int iplDepth) {
    switch (iplDepth) {
        case IPL_DEPTH_8S:
            return CV_8S;
        case IPL_DEPTH_16U:
            return CV_16U;
        case IPL_DEPTH_16S:
            return CV_16S;
        case IPL_DEPTH_32S:
            return CV_32S;
        case IPL_DEPTH_32F:
            return CV_32F;
        default:
            return CV_8U;
    }
}

inline cv::Mat MatOf(IplImage* image) {
    return cv::Mat(image->height, image->width,
                   CV_MAKETYPE(CvDepth(image->depth), image->nChannels), image->imageData,
                   static_cast<std::size_t>(image->widthStep));
}

}  // namespace pairedbench
