// The sampled plots: a scalar against time (its ring, scrolling, wrap-around, gaps) and a scalar
// against a scalar (a Lissajous figure, its rings).
#include <gtest/gtest.h>

#include <cmath>

#include "plot_test_support.h"
#include "xvstime_plot.h"
#include "xvsy_plot.h"

namespace {

using graphtest::FakeWindow;
using graphtest::Painted;
using graphtest::PlainSettings;

constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr double kPi = 3.14159265358979323846;

// TimeWindow 5000 ms at 50 ms: 101 points.
CGraphSettings TimeSettings(double wrap = 0.0) {
    CGraphSettings s = PlainSettings();
    s.X = CGraphAxis{0.0, 5000.0, 1000.0};
    s.WrapAround = wrap;
    s.PlotTickness = 2;
    return s;
}

class TimePlot : public ::testing::Test {
protected:
    void Make(const CGraphSettings& s, int points = 101) {
        plot.Init(&window, 350, 310);
        ASSERT_TRUE(plot.SetSettings(s));
        plot.SetNumPoints(points);
    }
    void Ticks(int n, double value) {
        plot.SetValue(value);
        for (int i = 0; i < n; ++i)
            plot.Tick();
    }
    int Y(double v) const {
        const RECT p = plot.GetPlotRect();
        return p.bottom - 2 - static_cast<int>((v + 100) * (p.bottom - p.top - 2) / 200);
    }
    // The x of the sample that is `age` ticks old when the ring holds `count`.
    int X(int count, int age) const {
        const RECT p = plot.GetPlotRect();
        const double dt = 5000.0 / 101;
        const double scale = (p.right - p.left - 2) / 5000.0;
        return p.left + 2 + static_cast<int>((count - age) * dt * scale);
    }

    FakeWindow window;
    CXvsTimePlot plot;
};

TEST_F(TimePlot, ASineAgainstTimePassesThroughItsSamples) {
    Make(TimeSettings());
    for (int i = 0; i < 60; ++i) {
        plot.SetValue(80 * std::sin(2 * kPi * i / 40.0));
        plot.Tick();
    }
    const QImage image = Painted(plot);
    graphtest::SaveShot(image, "graph_time_plot_sine");
    // The newest sample at the right end of the trace, older ones to its left.
    for (int age : {0, 5, 10, 20, 35}) {
        const int i = 59 - age;
        const double v = 80 * std::sin(2 * kPi * i / 40.0);
        EXPECT_EQ(image.pixel(X(60, age), Y(v)), kYellow) << "age " << age;
    }
    // Nothing right of the newest sample.
    EXPECT_EQ(graphtest::CountColor(image, RECT{X(60, 0) + 3, 0, 350, 310}, kYellow), 0);
}

struct WrapCase {
    double wrap;
    int countAfterWrap;
};

class TimePlotWrap : public TimePlot, public ::testing::WithParamInterface<WrapCase> {};

// Once the 101 samples are held, the next tick scrolls (no wrap-around) or first drops the
// wrap-around share of the oldest samples.
TEST_P(TimePlotWrap, AFullRingScrollsOrWrapsAround) {
    Make(TimeSettings(GetParam().wrap));
    Ticks(101, 10);
    EXPECT_EQ(plot.SampleCount(), 101);
    plot.Tick();
    EXPECT_EQ(plot.SampleCount(), GetParam().countAfterWrap);
}

INSTANTIATE_TEST_SUITE_P(Shares, TimePlotWrap,
                         ::testing::Values(WrapCase{0, 101}, WrapCase{50, 51 + 1},
                                           WrapCase{100, 1}));

TEST_F(TimePlot, WrapAroundRestartsTheTraceFromTheMiddle) {
    Make(TimeSettings(50));
    Ticks(101, -60);
    Ticks(10, 60);
    const QImage image = Painted(plot);
    graphtest::SaveShot(image, "graph_time_plot_wrap");
    // 51 old samples remain at -60 on the left half, the new ones continue at 60 from there.
    EXPECT_EQ(image.pixel(X(61, 40), Y(-60)), kYellow);
    EXPECT_EQ(image.pixel(X(61, 3), Y(60)), kYellow);
    EXPECT_EQ(graphtest::CountColor(image, RECT{X(61, 0) + 3, 0, 350, 310}, kYellow), 0);
}

// An invalid input leaves a gap drawn at the height of the last valid sample and shows no head.
TEST_F(TimePlot, AnInvalidValueIsAGapAtTheLastHeightWithoutAHead) {
    CGraphSettings s = TimeSettings();
    s.DrawHead = TRUE;
    s.HeadColor = RGB(255, 0, 0);
    Make(s);
    Ticks(20, 40);
    plot.SetInvalid();
    for (int i = 0; i < 10; ++i)
        plot.Tick();
    const QImage image = Painted(plot);
    EXPECT_EQ(image.pixel(X(30, 15), Y(40)), kYellow);
    EXPECT_NE(image.pixel(X(30, 5), Y(40)), kYellow);
    EXPECT_EQ(graphtest::CountColor(image, plot.GetPlotRect(), kRed), 0);
    Ticks(1, 40);
    const QImage headed = Painted(plot);
    EXPECT_GT(graphtest::CountColor(headed, plot.GetPlotRect(), kRed), 0);
}

TEST_F(TimePlot, ClearEmptiesTheRing) {
    Make(TimeSettings());
    Ticks(30, 0);
    plot.Clear();
    EXPECT_EQ(plot.SampleCount(), 0);
    EXPECT_EQ(graphtest::CountColor(Painted(plot), plot.GetPlotRect(), kYellow), 0);
}

TEST(TimePlotRanging, AutomaticRangingWidensTheValueAxis) {
    FakeWindow window;
    CXvsTimePlot plot;
    plot.Init(&window, 350, 310);
    CGraphSettings s = TimeSettings();
    s.RangeMode = kRangeAutomatic;
    ASSERT_TRUE(plot.SetSettings(s));
    plot.SetNumPoints(101);
    plot.SetValue(-300);
    plot.Tick();
    plot.SetValue(std::nan(""));
    plot.Tick();
    EXPECT_EQ(plot.YMin(), -300);
    EXPECT_EQ(plot.YMax(), 100);
}

// A value far outside the range widens it, and the plot makes room for the longer ruler label at
// once: its rectangle is the one a plot set up with that range from the start has.
TEST(TimePlotRanging, AutomaticRangingMakesRoomForLongerRulerLabels) {
    FakeWindow window;
    CXvsTimePlot widened;
    widened.Init(&window, 350, 310);
    CGraphSettings s = TimeSettings();
    s.YRuler = TRUE;
    s.RangeMode = kRangeAutomatic;
    ASSERT_TRUE(widened.SetSettings(s));
    widened.SetNumPoints(101);
    const RECT before = widened.GetPlotRect();
    widened.SetValue(-1234567.25);
    widened.Tick();
    ASSERT_EQ(widened.YMin(), -1234567.25);

    FakeWindow otherWindow;
    CXvsTimePlot fixed;
    fixed.Init(&otherWindow, 350, 310);
    s.RangeMode = kRangeFixed;
    s.Y = CGraphAxis{-1234567.25, 100.0 + 1234567.25, 40.0};
    ASSERT_TRUE(fixed.SetSettings(s));
    fixed.SetNumPoints(101);
    EXPECT_GT(widened.GetPlotRect().left, before.left);
    EXPECT_EQ(widened.GetPlotRect().left, fixed.GetPlotRect().left);
    EXPECT_EQ(widened.GetPlotRect().top, fixed.GetPlotRect().top);
}

class PairPlot : public ::testing::Test {
protected:
    void Make(int points) {
        plot.Init(&window, 350, 310);
        CGraphSettings s = PlainSettings();
        s.PlotTickness = 2;
        s.DrawHead = TRUE;
        s.HeadColor = RGB(255, 0, 0);
        s.HeadRadius = 3;
        ASSERT_TRUE(plot.SetSettings(s));
        plot.SetNumPoints(points);
    }
    QPoint At(double x, double y) const {
        const RECT p = plot.GetPlotRect();
        return QPoint(p.left + 2 + static_cast<int>((x + 100) * (p.right - p.left - 2) / 200),
                      p.bottom - 2 - static_cast<int>((y + 100) * (p.bottom - p.top - 2) / 200));
    }

    FakeWindow window;
    CXvsYPlot plot;
};

TEST_F(PairPlot, ALissajousFigurePassesThroughItsSamples) {
    Make(100);
    const auto x = [](int i) { return 80 * std::sin(3 * 2 * kPi * i / 100.0); };
    const auto y = [](int i) { return 80 * std::sin(2 * 2 * kPi * i / 100.0 + kPi / 4); };
    for (int i = 0; i < 100; ++i) {
        plot.SetValues(x(i), y(i));
        plot.Tick();
    }
    const QImage image = Painted(plot);
    graphtest::SaveShot(image, "graph_pair_plot_lissajous");
    for (int i : {10, 30, 50, 70, 90}) {
        EXPECT_EQ(image.pixel(At(x(i), y(i))), qRgb(255, 255, 0)) << "sample " << i;
    }
    EXPECT_EQ(image.pixel(At(x(99), y(99))), kRed);
}

TEST_F(PairPlot, OneSampleRingDrawsNothing) {
    Make(1);
    plot.SetValues(10, 10);
    plot.Tick();
    plot.Tick();
    const QImage image = Painted(plot);
    EXPECT_EQ(graphtest::CountColor(image, plot.GetPlotRect(), qRgb(255, 255, 0)), 0);
    EXPECT_EQ(graphtest::CountColor(image, plot.GetPlotRect(), kRed), 0);
}

TEST_F(PairPlot, AnInvalidPairBreaksTheTrailAndHidesTheHead) {
    Make(100);
    plot.SetValues(-80, 0);
    plot.Tick();
    plot.SetValues(-40, 0);
    plot.Tick();
    plot.SetInvalid();
    plot.Tick();
    plot.SetValues(40, 0);
    plot.Tick();
    plot.SetValues(80, 0);
    plot.Tick();
    QImage image = Painted(plot);
    EXPECT_EQ(image.pixel(At(-60, 0)), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(At(60, 0)), qRgb(255, 255, 0));
    EXPECT_NE(image.pixel(At(0, 0)), qRgb(255, 255, 0));
    plot.SetInvalid();
    plot.Tick();
    image = Painted(plot);
    EXPECT_EQ(graphtest::CountColor(image, plot.GetPlotRect(), kRed), 0);
}

}  // namespace
