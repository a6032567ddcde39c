// EnhancedBkgSub's Execute on a 640 x 480 8-bit frame (grey and blue-green-red) beside the same
// silhouette made directly with OpenCV: the threshold map from the background's brightness
// levels, the absolute difference, what exceeds the map, and the binarisation.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "background_subtraction.h"
#include "block_bench.h"

namespace {

using imagingbench::kHeight;
using imagingbench::kWidth;

constexpr int kLevels = 35;
constexpr int kStep = (190 - 80) / kLevels;

void Silhouette(benchmark::State& state, int channels) {
    const ZTR_IMAGE_INIT_DATA format = imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U, channels);
    imagingbench::BenchBlock block(new CEnhancedBkgSub, format, 2, false);
    const cv::Mat live = imagingbench::NoiseMat(format);
    const cv::Mat background = imagingbench::NoiseMat(format);
    cv::Mat map(live.size(), live.type());
    cv::Mat difference(live.size(), live.type());
    cv::Mat silhouette(live.size(), live.type());
    imagingbench::RunPair(
        state, [&] { block.host.Execute(); },
        [&] {
            cv::multiply(background, cv::Scalar::all(kLevels), map, 1.0 / 255.0);
            cv::multiply(map, cv::Scalar::all(kStep), map);
            cv::absdiff(live, background, difference);
            cv::subtract(difference, map, difference);
            cv::threshold(difference, silhouette, 0, 255, cv::THRESH_BINARY);
        });
}

void BM_EnhancedBkgSubGrey(benchmark::State& state) {
    Silhouette(state, 1);
}
BENCHMARK(BM_EnhancedBkgSubGrey)->UseManualTime();

void BM_EnhancedBkgSubBgr(benchmark::State& state) {
    Silhouette(state, 3);
}
BENCHMARK(BM_EnhancedBkgSubBgr)->UseManualTime();

}  // namespace
