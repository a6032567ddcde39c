// The geometric transform blocks' Execute on a 640 x 480 8-bit image beside the OpenCV call that
// does the same work, in the same run (block_bench.h reports the ratio of the two times).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "block_bench.h"
#include "geometry_merge.h"
#include "geometry_mirror.h"
#include "geometry_rescale.h"

namespace {

using imagingbench::BenchBlock;
using imagingbench::kHeight;
using imagingbench::kWidth;
using imagingbench::NoiseMat;
using imagingbench::RunPair;

ZTR_IMAGE_INIT_DATA Frame(int channels) {
    return imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U, channels);
}

IZontaraBlock* WithInt(IZontaraBlock* block, int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    block->SetParam(ID, &v);
    return block;
}

IZontaraBlock* WithFactors(IZontaraBlock* block, double x, double y, int interpolation) {
    for (int ID = 0; ID < 2; ++ID) {
        ZTR_PARAM_VALUE v{};
        v.castType = ZTRP_DOUBLE_CAST;
        v.value.d = ID == 0 ? x : y;
        block->SetParam(ID, &v);
    }
    return WithInt(block, 2, interpolation);
}

// Both sides resample a noise frame of `channels` into a frame of the factors' size.
void Rescale(benchmark::State& state, IZontaraBlock* block, double x, double y, int interpolation,
             bool divides) {
    const int width = static_cast<int>(divides ? kWidth / x : kWidth * x);
    const int height = static_cast<int>(divides ? kHeight / y : kHeight * y);
    BenchBlock bench(WithFactors(block, x, y, interpolation), Frame(3), 1, false);
    const cv::Mat src = NoiseMat(Frame(3));
    cv::Mat dst(height, width, src.type());
    RunPair(
        state, [&] { bench.Execute(); },
        [&] { cv::resize(src, dst, dst.size(), 0, 0, interpolation); });
}

void DecimateHalfSuperSample(benchmark::State& state) {
    Rescale(state, new CDecimate, 2.0, 2.0, cv::INTER_AREA, true);
}
BENCHMARK(DecimateHalfSuperSample)->UseManualTime();

void DecimateHalfLinear(benchmark::State& state) {
    Rescale(state, new CDecimate, 2.0, 2.0, cv::INTER_LINEAR, true);
}
BENCHMARK(DecimateHalfLinear)->UseManualTime();

void ResizeThreeQuartersCubic(benchmark::State& state) {
    Rescale(state, new CResize, 0.75, 0.75, cv::INTER_CUBIC, false);
}
BENCHMARK(ResizeThreeQuartersCubic)->UseManualTime();

void ZoomTwiceNearest(benchmark::State& state) {
    Rescale(state, new CZoom, 2.0, 2.0, cv::INTER_NEAREST, false);
}
BENCHMARK(ZoomTwiceNearest)->UseManualTime();

void ZoomTwiceLinear(benchmark::State& state) {
    Rescale(state, new CZoom, 2.0, 2.0, cv::INTER_LINEAR, false);
}
BENCHMARK(ZoomTwiceLinear)->UseManualTime();

// Both axes, on the block's own image in place; OpenCV's side flips its frame into another.
void MirrorBothAxes(benchmark::State& state) {
    BenchBlock bench(WithInt(WithInt(new CMirror, 0, 1), 1, 1), Frame(3), 1, true);
    const cv::Mat src = NoiseMat(Frame(3));
    cv::Mat dst(src.size(), src.type());
    RunPair(
        state, [&] { bench.Execute(); }, [&] { cv::flip(src, dst, -1); });
}
BENCHMARK(MirrorBothAxes)->UseManualTime();

// Two frames side by side in one of 1280 x 480.
void MergeHorizontal(benchmark::State& state) {
    BenchBlock bench(new CMerge, Frame(3), 2, false);
    const cv::Mat a = NoiseMat(Frame(3));
    const cv::Mat b = NoiseMat(Frame(3));
    cv::Mat merged(kHeight, 2 * kWidth, a.type());
    RunPair(
        state, [&] { bench.Execute(); },
        [&] {
            a.copyTo(merged(cv::Rect(0, 0, kWidth, kHeight)));
            b.copyTo(merged(cv::Rect(kWidth, 0, kWidth, kHeight)));
        });
}
BENCHMARK(MergeHorizontal)->UseManualTime();

}  // namespace
