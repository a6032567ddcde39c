// The vector plot's update and paint of 10,000 points against the same polyline drawn directly,
// and a plot against time sampled every millisecond (a 5 s window: 5001 samples), ticked and
// painted as its window would be.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "mtr_xvsy_plot.h"
#include "xvstime_plot.h"

namespace {

constexpr int kPoints = 10000;
constexpr int kWidth = 350;
constexpr int kHeight = 310;

class NoWindow : public IPlotWindow {
public:
    void InvalidatePlot() override {}
    void SetPlotSourceSize(int, int) override {}
};

CGraphSettings Settings(int thickness) {
    CGraphSettings s;
    s.X = CGraphAxis{-100.0, 200.0, 40.0};
    s.Y = CGraphAxis{-100.0, 200.0, 40.0};
    s.GridMode = kGridFixed;
    s.FadeAmount = 0.0;
    s.PlotTickness = thickness;
    return s;
}

struct Curve {
    std::vector<double> x;
    std::vector<double> y;
};

Curve Lissajous() {
    Curve c{std::vector<double>(kPoints), std::vector<double>(kPoints)};
    for (int i = 0; i < kPoints; ++i) {
        const double t = 2 * 3.14159265358979 * i / kPoints;
        c.x[static_cast<size_t>(i)] = 90 * std::sin(3 * t);
        c.y[static_cast<size_t>(i)] = 90 * std::sin(4 * t + 0.3);
    }
    return c;
}

void BM_VectorPlotSetData(benchmark::State& state) {
    NoWindow window;
    CMtrXvsYPlot plot;
    plot.Init(&window, kWidth, kHeight, kPoints);
    plot.SetSettings(Settings(1));
    const Curve c = Lissajous();
    for (auto _ : state) {
        plot.SetData(c.x.data(), c.y.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_VectorPlotSetData);

// The plot's whole picture: bands, frame, grid and the curve of 10,000 points.
void BM_VectorPlotPaint(benchmark::State& state) {
    NoWindow window;
    CMtrXvsYPlot plot;
    plot.Init(&window, kWidth, kHeight, kPoints);
    const int thickness = static_cast<int>(state.range(0));
    plot.SetSettings(Settings(thickness));
    const Curve c = Lissajous();
    plot.SetData(c.x.data(), c.y.data());
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        plot.Paint(&painter);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_VectorPlotPaint)->Arg(1)->Arg(4);

// The plot's picture around the curve alone (a curve of one point): what the paint costs
// beside the polyline.
void BM_VectorPlotPaintFrame(benchmark::State& state) {
    NoWindow window;
    CMtrXvsYPlot plot;
    plot.Init(&window, kWidth, kHeight, 1);
    plot.SetSettings(Settings(1));
    const double zero[1] = {0.0};
    plot.SetData(zero, zero);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        plot.Paint(&painter);
    }
}
BENCHMARK(BM_VectorPlotPaintFrame);

// The same points mapped once into the same rectangle and drawn with one drawPolyline over a
// filled background: what the plot's paint is measured against.
void BM_DirectPolyline(benchmark::State& state) {
    const Curve c = Lissajous();
    const int thickness = static_cast<int>(state.range(0));
    const QRect plot(5, 4, kWidth - 10, kHeight - 8);
    std::vector<QPoint> points(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        points[static_cast<size_t>(i)] =
            QPoint(plot.left() +
                       static_cast<int>((c.x[static_cast<size_t>(i)] + 100) * plot.width() / 200),
                   plot.bottom() -
                       static_cast<int>((c.y[static_cast<size_t>(i)] + 100) * plot.height() / 200));
    }
    const QPen pen(QColor(255, 255, 0), thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(plot, Qt::black);
        painter.setPen(pen);
        painter.drawPolyline(points.data(), kPoints);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DirectPolyline)->Arg(1)->Arg(4);

// One tick and one paint per frame of a plot against time at a 1 ms sample time: the frames per
// second it holds are the items per second.
void BM_TimePlotTickAndPaint(benchmark::State& state) {
    NoWindow window;
    CXvsTimePlot plot;
    plot.Init(&window, kWidth, kHeight);
    CGraphSettings s = Settings(3);
    s.X = CGraphAxis{0.0, 5000.0, 500.0};
    plot.SetSettings(s);
    plot.SetNumPoints(5000 / 1 + 1);
    for (int i = 0; i < 5001; ++i) {
        plot.SetValue(80 * std::sin(i / 50.0));
        plot.Tick();
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        plot.SetValue(80 * std::sin(i++ / 50.0));
        plot.Tick();
        QPainter painter(&image);
        plot.Paint(&painter);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimePlotTickAndPaint);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
