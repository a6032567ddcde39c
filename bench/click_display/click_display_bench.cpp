// ClickDisplay's Execute on a 640 x 480 BGR frame shown in a 320 x 240 window, with a selection
// to send, beside the direct work: cv::resize to 320 x 240 and the QImage a window would paint.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "click_test_support.h"
#include "generic_environment.h"
#include "imaging_extras_ids.h"
#include "paired_bench.h"
#include "registered_bench_run.h"

namespace {

using namespace clicktest;

void ShowFrame(benchmark::State& state, int interpolation) {
    gentest::GenericHost host{CLSID_ImagingExtrasClickDisplay};
    host.Connect();
    host.SetInt(1, interpolation);
    IplImage* frame = FeedImage(host.scheduler, ImageInit(640, 480));
    cv::Mat source = pairedbench::MatOf(frame);
    cv::randu(source, cv::Scalar::all(0), cv::Scalar::all(255));
    if (host.Init() != S_OK || host.Check() != S_OK || host.Start() != S_OK) {
        state.SkipWithError("ClickDisplay did not initialise");
        return;
    }
    QWidget* window = FindWindow("CClickDisplayWnd");
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    ResizeClient(window, 320, 240);
    Press(window, 100, 50);
    Release(window, 100, 50);
    const int cvInterpolation = interpolation == 0 ? cv::INTER_NEAREST : cv::INTER_LINEAR;
    cv::Mat shown;
    pairedbench::RunPair(
        state, [&] { host.Execute(); },
        [&] {
            cv::resize(source, shown, cv::Size(320, 240), 0, 0, cvInterpolation);
            QImage image(shown.data, shown.cols, shown.rows, static_cast<qsizetype>(shown.step),
                         QImage::Format_BGR888);
            benchmark::DoNotOptimize(image.constBits());
        });
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    host.Done();
    host.Disconnect();
}

void BM_ClickDisplayNearest(benchmark::State& state) {
    ShowFrame(state, 0);
}
void BM_ClickDisplayLinear(benchmark::State& state) {
    ShowFrame(state, 1);
}
BENCHMARK(BM_ClickDisplayNearest)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickDisplayLinear)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return pairedbench::RunWithRegisteredLibraries(argc, argv, "zontara-bench-click-display");
}
