// The imaging-extras blocks' Execute beside the same work done directly with OpenCV, in the same
// run: each iteration of a pair times one Execute of the block and one OpenCV call on images of
// the same format, and the benchmark reports the block's time (as its own), OpenCV's ("cv_ns")
// and their ratio ("ratio", block over OpenCV; the goal is at most 1.1). The program registers the
// datatype libraries and the block library into a registry folder of its own before it runs.
#pragma once

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <functional>

#include "extras_pins.h"
#include "paired_bench.h"

namespace extrasbench {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

using pairedbench::MatOf;
using pairedbench::RunPair;

// Every element of the image random.
void FillNoise(IplImage* image);

}  // namespace extrasbench
