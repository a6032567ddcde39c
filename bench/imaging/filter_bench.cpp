// The filter blocks' Execute on a 640 x 480 8-bit image beside the OpenCV call that does the same
// work, in the same run (block_bench.h reports the ratio of the two times). The rectangular and
// colour medians, which OpenCV does not have, run beside its square median of the same area.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "block_bench.h"
#include "filter_linear.h"
#include "filter_morphology.h"
#include "filter_nonlinear.h"

namespace {

using imagingbench::BenchBlock;
using imagingbench::kHeight;
using imagingbench::kWidth;
using imagingbench::NoiseMat;
using imagingbench::RunPair;

ZTR_IMAGE_INIT_DATA Image8(int channels = 1) {
    return imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U, channels);
}

IZontaraBlock* WithParam(IZontaraBlock* block, int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    block->SetParam(ID, &v);
    return block;
}

// Both sides correlate with the kernel, zeros beyond the edges.
void FixedFilter(benchmark::State& state, int filterType, const cv::Mat& kernel) {
    BenchBlock bench(WithParam(new CLinearFilterFixed, 0, filterType), Image8(), 1, false);
    cv::Mat src = NoiseMat(Image8());
    cv::Mat dst(src.size(), CV_8UC1);
    RunPair(
        state, [&] { bench.Execute(); },
        [&] { cv::filter2D(src, dst, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT); });
}

void FixedSobel3x3Vert(benchmark::State& state) {
    FixedFilter(state, 3, (cv::Mat_<double>(3, 3) << -1, 0, 1, -2, 0, 2, -1, 0, 1));
}
BENCHMARK(FixedSobel3x3Vert)->UseManualTime();

void FixedGaussian5x5(benchmark::State& state) {
    FixedFilter(state, 8,
                (cv::Mat_<double>(5, 5) << 2, 7, 12, 7, 2, 7, 31, 52, 31, 7, 12, 52, 127, 52, 12, 7,
                 31, 52, 31, 7, 2, 7, 12, 7, 2) /
                    571.0);
}
BENCHMARK(FixedGaussian5x5)->UseManualTime();

// In place on both sides.
void Blur3x3(benchmark::State& state) {
    BenchBlock bench(new CLinearFilterBlur, Image8(), 1, true);
    cv::Mat image = NoiseMat(Image8());
    RunPair(
        state, [&] { bench.Execute(); },
        [&] { cv::blur(image, image, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_CONSTANT); });
}
BENCHMARK(Blur3x3)->UseManualTime();

void Rank(benchmark::State& state, int type, int columns, int rows, int channels,
          const std::function<void(const cv::Mat&, cv::Mat&)>& opencv) {
    IZontaraBlock* block = WithParam(new CNonlinearFilter, 1, columns);
    BenchBlock bench(WithParam(WithParam(block, 2, rows), 0, type), Image8(channels), 1, false);
    cv::Mat src = NoiseMat(Image8(channels));
    cv::Mat dst(src.size(), src.type());
    RunPair(
        state, [&] { bench.Execute(); }, [&] { opencv(src, dst); });
}

void Median3x3(benchmark::State& state) {
    Rank(state, 1, 3, 3, 1, [](const cv::Mat& s, cv::Mat& d) { cv::medianBlur(s, d, 3); });
}
BENCHMARK(Median3x3)->UseManualTime();

// A rectangle of nine pixels beside the 3 x 3 square.
void Median9x1(benchmark::State& state) {
    Rank(state, 1, 9, 1, 1, [](const cv::Mat& s, cv::Mat& d) { cv::medianBlur(s, d, 3); });
}
BENCHMARK(Median9x1)->UseManualTime();

// The colour median beside the channel-by-channel square median of the same image.
void ColorMedian3x3(benchmark::State& state) {
    Rank(state, 4, 3, 3, 3, [](const cv::Mat& s, cv::Mat& d) { cv::medianBlur(s, d, 3); });
}
BENCHMARK(ColorMedian3x3)->UseManualTime();

void Min3x3(benchmark::State& state) {
    Rank(state, 2, 3, 3, 1,
         [](const cv::Mat& s, cv::Mat& d) { cv::erode(s, d, cv::Mat::ones(3, 3, CV_8U)); });
}
BENCHMARK(Min3x3)->UseManualTime();

void Max3x3(benchmark::State& state) {
    Rank(state, 3, 3, 3, 1,
         [](const cv::Mat& s, cv::Mat& d) { cv::dilate(s, d, cv::Mat::ones(3, 3, CV_8U)); });
}
BENCHMARK(Max3x3)->UseManualTime();

// In place on both sides, one iteration.
void Morphology(benchmark::State& state, int operation, int cvOperation) {
    BenchBlock bench(WithParam(new CMorphologicalOp, 0, operation), Image8(), 1, true);
    cv::Mat image = NoiseMat(Image8());
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    RunPair(
        state, [&] { bench.Execute(); },
        [&] { cv::morphologyEx(image, image, cvOperation, element); });
}

void Erode(benchmark::State& state) {
    Morphology(state, CMorphologicalOp::kErode, cv::MORPH_ERODE);
}
BENCHMARK(Erode)->UseManualTime();

void Open(benchmark::State& state) {
    Morphology(state, CMorphologicalOp::kOpen, cv::MORPH_OPEN);
}
BENCHMARK(Open)->UseManualTime();

}  // namespace
