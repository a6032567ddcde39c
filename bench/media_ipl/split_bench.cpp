// Where splitting OpenCV's loops over worker threads pays: the same call on one grey frame with
// the split (a SplitScope made large) and in the calling thread, from 640 x 480 to 4K, in the
// same run ("ratio": split over calling thread, wall time). The image layer splits from
// kSplitFromElements elements on, where the ratio falls clearly below 1.
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <functional>

#include "frame.h"
#include "media/ipl_threads.h"
#include "paired_timing.h"

namespace {

void Split(benchmark::State& state, const std::function<void(const cv::Mat&, cv::Mat&)>& call) {
    cv::Mat source(imagebench::SizeOf(state), CV_8UC1);
    cv::randu(source, 0, 256);
    cv::Mat split;
    cv::Mat alone;
    pairedbench::RunPair(
        state,
        [&] {
            const ztr::ipl::SplitScope scope(true);
            call(source, split);
        },
        [&] { call(source, alone); }, "calling_thread_ns");
    state.counters["workers"] = ztr::ipl::SplitWorkers();
}

void SplitThreshold(benchmark::State& state) {
    Split(state,
          [](const cv::Mat& s, cv::Mat& d) { cv::threshold(s, d, 127, 255, cv::THRESH_BINARY); });
}
void SplitGaussianBlur(benchmark::State& state) {
    Split(state, [](const cv::Mat& s, cv::Mat& d) { cv::GaussianBlur(s, d, cv::Size(5, 5), 0); });
}
void SplitErode(benchmark::State& state) {
    Split(state, [](const cv::Mat& s, cv::Mat& d) { cv::erode(s, d, cv::Mat()); });
}
void SplitResize(benchmark::State& state) {
    Split(state, [](const cv::Mat& s, cv::Mat& d) {
        cv::resize(s, d, cv::Size(), 0.5, 0.5, cv::INTER_LINEAR);
    });
}

BENCHMARK(SplitThreshold)->UseManualTime()->Apply(imagebench::FrameSizes);
BENCHMARK(SplitGaussianBlur)->UseManualTime()->Apply(imagebench::FrameSizes);
BENCHMARK(SplitErode)->UseManualTime()->Apply(imagebench::FrameSizes);
BENCHMARK(SplitResize)->UseManualTime()->Apply(imagebench::FrameSizes);

}  // namespace
