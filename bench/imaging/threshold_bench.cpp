// The threshold, bit reduction and depth scaling blocks' Execute on a 640 x 480 8-bit image beside
// the OpenCV call that does the same work, in the same run (block_bench.h reports the ratio of the
// two times).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

#include "block_bench.h"
#include "depth_scale.h"
#include "reduce_bits.h"
#include "threshold_blocks.h"

namespace {

using imagingbench::BenchBlock;
using imagingbench::kHeight;
using imagingbench::kWidth;
using imagingbench::NoiseMat;
using imagingbench::RunPair;

ZTR_IMAGE_INIT_DATA Gray8() {
    return imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U, 1);
}

IZontaraBlock* WithParam(IZontaraBlock* block, int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    block->SetParam(ID, &v);
    return block;
}

// Both sides binarise their own image in place (at or above 127: OpenCV's above 126).
void Threshold(benchmark::State& state) {
    BenchBlock bench(new CThreshold, Gray8(), 1, true);
    cv::Mat image = NoiseMat(Gray8());
    RunPair(
        state, [&] { bench.host.Execute(); },
        [&] { cv::threshold(image, image, 126, 255, cv::THRESH_BINARY); });
}
BENCHMARK(Threshold)->UseManualTime();

// OpenCV has no one-bit images: its side writes one byte a pixel.
void ThresholdBitonal(benchmark::State& state) {
    BenchBlock bench(new CThresholdBitonal, Gray8(), 1, false);
    cv::Mat src = NoiseMat(Gray8());
    cv::Mat dst(src.size(), CV_8UC1);
    RunPair(
        state, [&] { bench.host.Execute(); },
        [&] { cv::threshold(src, dst, 126, 1, cv::THRESH_BINARY); });
}
BENCHMARK(ThresholdBitonal)->UseManualTime();

// Four levels of 8 bits; OpenCV's side looks the levels up in a table.
void ReduceBits(benchmark::State& state, int dithering) {
    constexpr int kLevels = 4;
    BenchBlock bench(WithParam(WithParam(new CReduceBits, 3, kLevels), 2, dithering), Gray8(), 1,
                     false);
    cv::Mat table(1, 256, CV_8UC1);
    for (int v = 0; v < 256; ++v) {
        const double step = std::floor(v / 255.0 * (kLevels - 1) + 0.5);
        table.at<uchar>(v) = cv::saturate_cast<uchar>(step * 255.0 / (kLevels - 1));
    }
    cv::Mat src = NoiseMat(Gray8());
    cv::Mat dst(src.size(), CV_8UC1);
    RunPair(
        state, [&] { bench.host.Execute(); }, [&] { cv::LUT(src, table, dst); });
}

void ReduceBitsNoDithering(benchmark::State& state) {
    ReduceBits(state, 0);
}
BENCHMARK(ReduceBitsNoDithering)->UseManualTime();

// Error diffusion has no OpenCV counterpart: the table look-up shows what the diffusion costs.
void ReduceBitsFloydSteinberg(benchmark::State& state) {
    ReduceBits(state, 1);
}
BENCHMARK(ReduceBitsFloydSteinberg)->UseManualTime();

void DepthScale(benchmark::State& state, int index, int type, double alpha) {
    BenchBlock bench(WithParam(new CScale, 0, index), Gray8(), 1, false);
    cv::Mat src = NoiseMat(Gray8());
    cv::Mat dst(src.size(), type);
    RunPair(
        state, [&] { bench.host.Execute(); }, [&] { src.convertTo(dst, type, alpha); });
}

void DepthScaleTo16u(benchmark::State& state) {
    DepthScale(state, 2, CV_16UC1, 257.0);
}
BENCHMARK(DepthScaleTo16u)->UseManualTime();

void DepthScaleTo32f(benchmark::State& state) {
    DepthScale(state, 3, CV_32FC1, 1.0 / 255.0);
}
BENCHMARK(DepthScaleTo32f)->UseManualTime();

}  // namespace
