// The image layer where a patch pays most, each beside its anchor in the same run (the pair's
// ratio, ours over the anchor, in "ratio"): a picture thresholded every millisecond in the
// process's processor time per pass (OpenCV's worker threads included) against the threshold's
// own time; colour to grey against OpenCV's fixed-point conversion; the fixed 5 x 5 Gaussian
// against OpenCV's fastest 5 x 5 smoothing; erosion and opening in place from 640 x 480 to 4K
// against OpenCV's own in place.
#include <benchmark/benchmark.h>
#include <time.h>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <thread>

#include "frame.h"
#include "media/ipl.h"
#include "paired_timing.h"

namespace {

using imagebench::Frame;
using pairedbench::RunPair;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Passes one a millisecond, as the patch's scheduler runs the threshold after the picture. A
// pass costs the calling thread's time in the call and every other thread's time until the next
// pass (where a woken pool of workers spends it).
class Paced {
public:
    template <class Fn>
    double Pass(Fn&& fn) {
        const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        fn();
        const double call = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
        next_ += std::chrono::milliseconds(1);
        std::this_thread::sleep_until(next_);
        return call + CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0 -
               (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0);
    }

private:
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// The anchor is the same threshold paced alike with OpenCV kept in the calling thread.
void ThresholdEveryMillisecond(benchmark::State& state) {
    Frame picture(1);
    Paced paced;
    double ours = 0;
    for (auto _ : state) {
        const double pass = paced.Pass([&] { iplThreshold(picture.image, picture.image, 128); });
        ours += pass;
        state.SetIterationTime(pass);
    }
    cv::setNumThreads(0);
    cv::Mat view = picture.mat();
    double alone = 0;
    for (int k = 0; k < state.iterations(); ++k)
        alone += paced.Pass([&] { cv::threshold(view, view, 127, 255, cv::THRESH_BINARY); });
    // Back to OpenCV's default (the number of threads it reported would be the calling thread's).
    cv::setNumThreads(-1);
    state.counters["alone_ns"] = alone / static_cast<double>(state.iterations()) * 1e9;
    state.counters["ratio"] = ours / alone;
}
BENCHMARK(ThresholdEveryMillisecond)->UseManualTime()->Iterations(2000);

void ColorToGray(benchmark::State& state) {
    Frame colour(3), grey(1);
    cv::Mat from = colour.mat(), to = grey.mat();
    RunPair(
        state, [&] { iplColorToGray(colour.image, grey.image); },
        [&] { cv::cvtColor(from, to, cv::COLOR_BGR2GRAY); });
}
BENCHMARK(ColorToGray)->UseManualTime();

void FixedGaussian5x5(benchmark::State& state) {
    Frame source(1), result(1);
    cv::Mat from = source.mat(), to = result.mat();
    RunPair(
        state, [&] { iplFixedFilter(source.image, result.image, IPL_GAUSSIAN_5x5); },
        [&] { cv::GaussianBlur(from, to, cv::Size(5, 5), 0, 0, cv::BORDER_CONSTANT); });
}
BENCHMARK(FixedGaussian5x5)->UseManualTime();

// In place on both sides, one 3 x 3 step.
void Morphology(benchmark::State& state, void (*ours)(IplImage*, IplImage*, int), int cvOperation) {
    Frame ipl(1, imagebench::SizeOf(state));
    Frame cv(1, imagebench::SizeOf(state));
    cv::Mat image = cv.mat();
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    RunPair(
        state, [&] { ours(ipl.image, ipl.image, 1); },
        [&] { cv::morphologyEx(image, image, cvOperation, element); });
}

void ErodeInPlace(benchmark::State& state) {
    Morphology(state, iplErode, cv::MORPH_ERODE);
}
void OpenInPlace(benchmark::State& state) {
    Morphology(state, iplOpen, cv::MORPH_OPEN);
}

BENCHMARK(ErodeInPlace)->UseManualTime()->Apply(imagebench::FrameSizes);
BENCHMARK(OpenInPlace)->UseManualTime()->Apply(imagebench::FrameSizes);

}  // namespace
