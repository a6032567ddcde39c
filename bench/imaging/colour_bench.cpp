// The colour and channel conversion blocks' Execute on a 640 x 480 8-bit image beside the OpenCV
// call that does the same work, in the same run (block_bench.h reports the ratio of the two times).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

#include "block_bench.h"
#include "channel_compose.h"
#include "channel_extract.h"
#include "colour_bitonal.h"
#include "colour_gray.h"
#include "colour_model.h"

namespace {

using imagingbench::BenchBlock;
using imagingbench::kHeight;
using imagingbench::kWidth;
using imagingbench::NoiseMat;
using imagingbench::RunPair;

ZTR_IMAGE_INIT_DATA Bgr8() {
    return imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U, 3);
}

ZTR_IMAGE_INIT_DATA Gray8() {
    return imagingtest::Format(kWidth, kHeight, IPL_DEPTH_8U, 1);
}

// The block with a design-time parameter set, as a patch file sets it before Init.
IZontaraBlock* WithParam(IZontaraBlock* block, int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    block->SetParam(ID, &v);
    return block;
}

void ColorModel(benchmark::State& state, int index, int code) {
    BenchBlock bench(WithParam(new CColorConvert, 0, index), Bgr8(), 1, false);
    cv::Mat src = NoiseMat(Bgr8());
    cv::Mat dst(src.size(), src.type());
    RunPair(
        state, [&] { bench.host.Execute(); }, [&] { cv::cvtColor(src, dst, code); });
}

void ColorModelToHsv(benchmark::State& state) {
    ColorModel(state, 3, cv::COLOR_BGR2HSV_FULL);
}
BENCHMARK(ColorModelToHsv)->UseManualTime();

void ColorModelToYCrCb(benchmark::State& state) {
    ColorModel(state, 7, cv::COLOR_BGR2YCrCb);
}
BENCHMARK(ColorModelToYCrCb)->UseManualTime();

// BGR to "RGB": the channel swap.
void ColorModelSwap(benchmark::State& state) {
    ColorModel(state, 2, cv::COLOR_BGR2RGB);
}
BENCHMARK(ColorModelSwap)->UseManualTime();

// The grey weights of the image operation, through OpenCV's weighted channel sum.
void ColorToGray(benchmark::State& state) {
    BenchBlock bench(new CColorToGray, Bgr8(), 1, false);
    cv::Mat src = NoiseMat(Bgr8());
    cv::Mat dst(src.size(), CV_8UC1);
    const cv::Matx13f weights(0.072169f, 0.715160f, 0.212671f);
    RunPair(
        state, [&] { bench.host.Execute(); }, [&] { cv::transform(src, dst, weights); });
}
BENCHMARK(ColorToGray)->UseManualTime();

void GrayToColor(benchmark::State& state) {
    BenchBlock bench(new CGrayToColor, Gray8(), 1, false);
    bench.host.SetDouble(0, 0.25);
    bench.host.SetDouble(1, 0.5);
    bench.host.SetDouble(2, 0.75);
    cv::Mat src = NoiseMat(Gray8());
    cv::Mat dst(src.size(), CV_8UC3);
    const cv::Matx31f fractions(0.75f, 0.5f, 0.25f);
    RunPair(
        state, [&] { bench.host.Execute(); }, [&] { cv::transform(src, dst, fractions); });
}
BENCHMARK(GrayToColor)->UseManualTime();

// OpenCV has no one-bit images: its side scales an image of 0 and 1, one byte a pixel.
void BitonalToGray(benchmark::State& state) {
    imagingtest::BlockUnderTest host(new CBitonalToGray);
    IplImage* bits =
        host.scheduler.SetInput(0, imagingtest::Format(kWidth, kHeight, IPL_DEPTH_1U, 1));
    cv::Mat packed(bits->height, bits->widthStep, CV_8UC1, bits->imageData);
    cv::randu(packed, 0, 256);
    host.Ready();
    cv::Mat src(kHeight, kWidth, CV_8UC1);
    cv::randu(src, 0, 2);
    cv::Mat dst(src.size(), CV_8UC1);
    RunPair(
        state, [&] { host.Execute(); }, [&] { src.convertTo(dst, CV_8U, 255.0, 0.0); });
}
BENCHMARK(BitonalToGray)->UseManualTime();

void ComposeChannels(benchmark::State& state) {
    BenchBlock bench(new CImageComposeChannels, Gray8(), 3, false);
    std::vector<cv::Mat> planes{NoiseMat(Gray8()), NoiseMat(Gray8()), NoiseMat(Gray8())};
    cv::Mat dst(planes[0].size(), CV_8UC3);
    RunPair(
        state, [&] { bench.host.Execute(); }, [&] { cv::merge(planes, dst); });
}
BENCHMARK(ComposeChannels)->UseManualTime();

void ExtractChannel(benchmark::State& state) {
    BenchBlock bench(WithParam(new CImageExtractChannel, 0, 2), Bgr8(), 1, false);
    cv::Mat src = NoiseMat(Bgr8());
    cv::Mat dst(src.size(), CV_8UC1);
    RunPair(
        state, [&] { bench.host.Execute(); }, [&] { cv::extractChannel(src, dst, 1); });
}
BENCHMARK(ExtractChannel)->UseManualTime();

}  // namespace
