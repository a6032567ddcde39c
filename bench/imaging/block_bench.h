// The imaging blocks' Execute beside the same work done directly with OpenCV, in the same run:
// each iteration of a pair times one Execute of the block and one OpenCV call on images of the
// same format, and the benchmark reports the block's time (as its own), OpenCV's ("cv_ns") and
// their ratio ("ratio", block over OpenCV; the goal is at most 1.1).
#pragma once

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>

#include "image_host.h"
#include "paired_bench.h"
#include "platform/ipl.h"

namespace imagingbench {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// A block on the image host, its input images filled with noise, readied (Init, Check, Start).
struct BenchBlock {
    // The block takes `inputs` images of the format; an in-place block's output is input 0.
    BenchBlock(IZontaraBlock* block, const ZTR_IMAGE_INIT_DATA& format, int inputs, bool inPlace);

    // One Execute; the host's record of the calls is dropped, so that it does not grow with the
    // run.
    HRESULT Execute();

    imagingtest::BlockUnderTest host;
};

using pairedbench::MatOf;
using pairedbench::RunPair;

// An image of the format for OpenCV's side, filled with noise.
cv::Mat NoiseMat(const ZTR_IMAGE_INIT_DATA& format);

}  // namespace imagingbench
