// Deinterlacer and Interlacer on a 640 x 480 8-bit frame (fields of 640 x 240) beside OpenCV
// copying the same rows through views whose row step is two frame rows, in the same run
// (block_bench.h reports the ratio of the two times).
#include <opencv2/core.hpp>

#include "block_bench.h"
#include "interlace_blocks.h"

namespace {

using imagingbench::BenchBlock;
using imagingbench::kHeight;
using imagingbench::kWidth;
using imagingbench::NoiseMat;
using imagingbench::RunPair;

// Every other row of `frame`, from row `first`.
cv::Mat Field(const cv::Mat& frame, int first) {
    return cv::Mat(frame.rows / 2, frame.cols, frame.type(), const_cast<uchar*>(frame.ptr(first)),
                   frame.step * 2);
}

void Deinterlacer(benchmark::State& state) {
    const ZTR_IMAGE_INIT_DATA format = imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U, 3);
    BenchBlock bench(new CDeinterlacer, format, 1, false);
    const cv::Mat frame = NoiseMat(format);
    cv::Mat odd(kHeight / 2, kWidth, frame.type());
    cv::Mat even(kHeight / 2, kWidth, frame.type());
    RunPair(
        state, [&] { bench.Execute(); },
        [&] {
            Field(frame, 1).copyTo(odd);
            Field(frame, 0).copyTo(even);
        });
}
BENCHMARK(Deinterlacer)->UseManualTime();

void Interlacer(benchmark::State& state) {
    const ZTR_IMAGE_INIT_DATA format = imagingtest::Format(kWidth, kHeight / 2, IPL_DEPTH_8U, 3);
    BenchBlock bench(new CInterlacer, format, 2, false);
    const cv::Mat odd = NoiseMat(format);
    const cv::Mat even = NoiseMat(format);
    cv::Mat frame(kHeight, kWidth, odd.type());
    RunPair(
        state, [&] { bench.Execute(); },
        [&] {
            cv::Mat oddRows = Field(frame, 1);
            cv::Mat evenRows = Field(frame, 0);
            odd.copyTo(oddRows);
            even.copyTo(evenRows);
        });
}
BENCHMARK(Interlacer)->UseManualTime();

}  // namespace
