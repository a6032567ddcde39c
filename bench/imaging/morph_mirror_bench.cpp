// MorphMirror's Execute on a 640 x 480 8-bit image beside OpenCV's remap through maps of the same
// size, in the same run: a frame without a weight change (the remap alone) and one after a change
// (a blend of the maps first).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "block_bench.h"
#include "morph_mirror.h"

namespace {

using imagingbench::BenchBlock;
using imagingbench::kHeight;
using imagingbench::kWidth;
using imagingbench::NoiseMat;
using imagingbench::RunPair;

ZTR_IMAGE_INIT_DATA Gray8() {
    return imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U, 1);
}

void SetWeight(IZontaraBlock* block, int ID, double weight) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_DOUBLE_CAST;
    v.value.d = weight;
    block->SetParam(ID, &v);
}

// OpenCV's side: maps of the same size and type (a horizontal flip), remapped onto zeros.
struct FlipMaps {
    cv::Mat x = cv::Mat(kHeight, kWidth, CV_32FC1);
    cv::Mat y = cv::Mat(kHeight, kWidth, CV_32FC1);
    FlipMaps() {
        for (int r = 0; r < kHeight; ++r) {
            for (int c = 0; c < kWidth; ++c) {
                x.at<float>(r, c) = static_cast<float>(kWidth - 1 - c);
                y.at<float>(r, c) = static_cast<float>(r);
            }
        }
    }
};

void Mirror(benchmark::State& state, bool changeEveryFrame) {
    IZontaraBlock* block = new CMorphMirror;
    SetWeight(block, 0, 0.5);
    SetWeight(block, 2, 1.0);
    BenchBlock bench(block, Gray8(), 1, false);
    cv::Mat src = NoiseMat(Gray8());
    cv::Mat dst(src.size(), CV_8UC1);
    const FlipMaps maps;
    int frame = 0;
    RunPair(
        state,
        [&] {
            if (changeEveryFrame)
                SetWeight(bench.host.block, 0, (++frame % 2) != 0 ? 0.4 : 0.5);
            bench.Execute();
        },
        [&] {
            dst.setTo(0);
            cv::remap(src, dst, maps.x, maps.y, cv::INTER_NEAREST, cv::BORDER_TRANSPARENT);
        });
}

void MorphMirrorRemap(benchmark::State& state) {
    Mirror(state, false);
}
BENCHMARK(MorphMirrorRemap)->UseManualTime();

void MorphMirrorBlendAndRemap(benchmark::State& state) {
    Mirror(state, true);
}
BENCHMARK(MorphMirrorBlendAndRemap)->UseManualTime();

}  // namespace
