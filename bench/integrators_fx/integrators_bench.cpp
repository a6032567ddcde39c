// InfiniteIntegrator and ImageIntegrator at 640 x 480 beside OpenCV doing the same work: the
// running mean (the frame into float, cv::accumulateWeighted with weight 1/n, the mean back to 8
// bits) and the
// window mean (the oldest frame out of the float sum, the newest in, the sum scaled to 8 bits).
#include <opencv2/imgproc.hpp>

#include <vector>

#include "extras_bench.h"
#include "extras_bench_host.h"
#include "fx_ids.h"

namespace {

using extrasbench::BenchHost;
using extrasbench::FillNoise;
using extrasbench::kHeight;
using extrasbench::kWidth;
using extrasbench::MatOf;
using extrasbench::RunPair;

void RunningMean(benchmark::State& state, int channels) {
    BenchHost host(CLSID_FxInfiniteIntegrator);
    IplImage* in = host.scheduler.SetImageInput(0, {kWidth, kHeight, IPL_DEPTH_8U, channels});
    FillNoise(in);
    if (host.Ready() != S_OK || host.Execute() != S_OK) {
        state.SkipWithError("InfiniteIntegrator did not initialise");
        return;
    }
    const cv::Mat src = MatOf(in);
    cv::Mat tmp(src.size(), CV_MAKETYPE(CV_32F, channels));
    cv::Mat acc(src.size(), CV_MAKETYPE(CV_32F, channels), cv::Scalar::all(0));
    cv::Mat out(src.size(), src.type());
    double n = 0;
    // The block's three steps: the frame into float, the running average, the mean back.
    RunPair(
        state, [&] { host.Execute(); },
        [&] {
            n += 1;
            src.convertTo(tmp, CV_32F);
            cv::accumulateWeighted(tmp, acc, 1.0 / n);
            acc.convertTo(out, CV_8U);
        });
}

void InfiniteIntegratorGrey(benchmark::State& state) {
    RunningMean(state, 1);
}
BENCHMARK(InfiniteIntegratorGrey)->UseManualTime();

void InfiniteIntegratorColour(benchmark::State& state) {
    RunningMean(state, 3);
}
BENCHMARK(InfiniteIntegratorColour)->UseManualTime();

void ImageIntegratorWindow(benchmark::State& state) {
    constexpr int kWindow = 10;
    BenchHost host(CLSID_FxImageIntegrator);
    IplImage* in = host.scheduler.SetImageInput(0, {kWidth, kHeight});
    FillNoise(in);
    host.SetInt(0, kWindow);
    if (host.Ready() != S_OK || host.Execute() != S_OK) {
        state.SkipWithError("ImageIntegrator did not initialise");
        return;
    }
    const cv::Mat src = MatOf(in);
    std::vector<cv::Mat> ring(kWindow, cv::Mat(src.size(), CV_32F, cv::Scalar(0)));
    for (auto& slot : ring)
        slot = cv::Mat(src.size(), CV_32F, cv::Scalar(0));
    cv::Mat sum(src.size(), CV_32F, cv::Scalar(0));
    cv::Mat out(src.size(), CV_8U);
    int pos = 0;
    RunPair(
        state, [&] { host.Execute(); },
        [&] {
            cv::subtract(sum, ring[static_cast<std::size_t>(pos)], sum);
            src.convertTo(ring[static_cast<std::size_t>(pos)], CV_32F);
            cv::add(sum, ring[static_cast<std::size_t>(pos)], sum);
            pos = (pos + 1) % kWindow;
            sum.convertTo(out, CV_8U, 1.0 / kWindow);
        });
}
BENCHMARK(ImageIntegratorWindow)->UseManualTime();

}  // namespace
