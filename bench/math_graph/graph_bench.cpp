// The graph display takes every sample on the scheduler thread and paints the sweep on the GUI
// thread: a sample into the sweep (lock, store, range, wrap, the strip to paint) against the same
// store into a bare ring buffer, and the polyline of a full sweep painted into an image against
// QPainter drawing points computed beforehand.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graph_sweep.h"

namespace {

constexpr int kWidth = 248;
constexpr int kHeight = 278;

double Wave(int n) {
    return 50 + 40 * std::sin(n / 5.0);
}

void BM_GraphSweepStep(benchmark::State& state) {
    ztr::mathlib::GraphSweep sweep;
    sweep.SetPlotSize(kWidth, kHeight);
    ztr::mathlib::GraphSettings settings;
    settings.isReal = true;
    sweep.Start(settings);
    int n = 0;
    for (auto _ : state) {
        sweep.AddDoubleSample(Wave(n++ & 1023), true);
        benchmark::DoNotOptimize(sweep.Refresh());
    }
}
BENCHMARK(BM_GraphSweepStep);

void BM_BareRingStep(benchmark::State& state) {
    std::array<double, 256> history{};
    double minimum = 0, maximum = 100;
    int position = 0;
    int n = 0;
    for (auto _ : state) {
        const double value = Wave(n++ & 1023);
        history[static_cast<std::size_t>(position)] = value;
        maximum = std::max(maximum, value);
        minimum = std::min(minimum, value);
        if (++position >= kWidth)
            position = 0;
        benchmark::DoNotOptimize(history.data());
        benchmark::DoNotOptimize(maximum - minimum);
    }
}
BENCHMARK(BM_BareRingStep);

ztr::mathlib::GraphPicture FullSweep() {
    ztr::mathlib::GraphSweep sweep;
    sweep.SetPlotSize(kWidth, kHeight);
    ztr::mathlib::GraphSettings settings;
    settings.isReal = true;
    sweep.Start(settings);
    for (int n = 0; n < kWidth - 1; ++n)
        sweep.AddDoubleSample(Wave(n), true);
    return sweep.Take();
}

void BM_PaintGraphSweep(benchmark::State& state) {
    const ztr::mathlib::GraphPicture picture = FullSweep();
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        ztr::mathlib::PaintGraph(painter, picture);
    }
}
BENCHMARK(BM_PaintGraphSweep);

void BM_DirectPolyline(benchmark::State& state) {
    std::vector<QPoint> points;
    for (int n = 0; n < kWidth - 1; ++n)
        points.emplace_back(n, static_cast<int>(kHeight * (100 - Wave(n)) / 100));
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
}
BENCHMARK(BM_DirectPolyline);

}  // namespace

BENCHMARK_MAIN();
