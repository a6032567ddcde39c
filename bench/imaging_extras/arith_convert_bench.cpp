// BinaryOp on two images and Convert from 8-bit unsigned to 32-bit float, at 640 x 480, beside
// the OpenCV calls that do the same work.
#include <opencv2/core.hpp>

#include "extras_bench.h"
#include "extras_bench_host.h"
#include "imaging_extras_ids.h"

namespace {

using extrasbench::BenchHost;
using extrasbench::FillNoise;
using extrasbench::kHeight;
using extrasbench::kWidth;
using extrasbench::MatOf;
using extrasbench::RunPair;

// BinaryOp with `operation` on two noise images of `depth` beside `opencv` on the same images.
void BinaryOpPair(benchmark::State& state, int operation, int depth,
                  void (*opencv)(const cv::Mat&, const cv::Mat&, cv::Mat&)) {
    BenchHost host(CLSID_ImagingExtrasBinaryOp);
    IplImage* a = host.scheduler.SetImageInput(0, {kWidth, kHeight, depth});
    IplImage* b = host.scheduler.SetImageInput(1, {kWidth, kHeight, depth});
    FillNoise(a);
    FillNoise(b);
    host.SetInt(0, operation);
    if (host.Ready() != S_OK || host.Execute() != S_OK) {
        state.SkipWithError("BinaryOp did not initialise");
        return;
    }
    const cv::Mat ma = MatOf(a);
    const cv::Mat mb = MatOf(b);
    cv::Mat out(ma.size(), ma.type());
    RunPair(
        state, [&] { host.Execute(); }, [&] { opencv(ma, mb, out); });
}

void BinaryOpAdd8u(benchmark::State& state) {
    BinaryOpPair(state, 0, IPL_DEPTH_8U,
                 [](const cv::Mat& a, const cv::Mat& b, cv::Mat& out) { cv::add(b, a, out); });
}
BENCHMARK(BinaryOpAdd8u)->UseManualTime();

void BinaryOpSubtract8u(benchmark::State& state) {
    BinaryOpPair(state, 1, IPL_DEPTH_8U,
                 [](const cv::Mat& a, const cv::Mat& b, cv::Mat& out) { cv::subtract(a, b, out); });
}
BENCHMARK(BinaryOpSubtract8u)->UseManualTime();

void BinaryOpAdd32f(benchmark::State& state) {
    BinaryOpPair(state, 0, IPL_DEPTH_32F,
                 [](const cv::Mat& a, const cv::Mat& b, cv::Mat& out) { cv::add(b, a, out); });
}
BENCHMARK(BinaryOpAdd32f)->UseManualTime();

// Convert to "32 bit float": 0 to 255 onto 0 to 1.
void Convert8uTo32f(benchmark::State& state) {
    BenchHost host(CLSID_ImagingExtrasConvert);
    IplImage* in = host.scheduler.SetImageInput(0, {kWidth, kHeight});
    FillNoise(in);
    host.SetInt(0, 4);
    if (host.Ready() != S_OK || host.Execute() != S_OK) {
        state.SkipWithError("Convert did not initialise");
        return;
    }
    const cv::Mat source = MatOf(in);
    cv::Mat out(source.size(), CV_32F);
    RunPair(
        state, [&] { host.Execute(); }, [&] { source.convertTo(out, CV_32F, 1.0 / 255.0); });
}
BENCHMARK(Convert8uTo32f)->UseManualTime();

}  // namespace
