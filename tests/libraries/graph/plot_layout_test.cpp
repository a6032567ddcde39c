// The plot's layout and axes: where the plot rectangle lies, where the grid lines and tick labels
// go, and what a step that cannot make ticks does.
#include <gtest/gtest.h>

#include "mtr_xvsy_plot.h"
#include "plot_test_support.h"

namespace {

using graphtest::FakeWindow;
using graphtest::Painted;
using graphtest::PlainSettings;
using graphtest::Rgb;

class PlotLayout : public ::testing::Test {
protected:
    void SetUp() override { plot.Init(&window, 350, 310, 0); }
    void TearDown() override { plot.Done(); }

    FakeWindow window;
    CMtrXvsYPlot plot;
};

TEST_F(PlotLayout, WithoutRulersOrLabelsThePlotIsTheClientInsetBy5And4) {
    ASSERT_TRUE(plot.SetSettings(PlainSettings()));
    const RECT p = plot.GetPlotRect();
    EXPECT_EQ(p.left, 5);
    EXPECT_EQ(p.top, 4);
    EXPECT_EQ(p.right, 345);
    EXPECT_EQ(p.bottom, 306);
}

TEST_F(PlotLayout, RulersAndLabelsMakeRoomAndAreDrawnInTheBands) {
    CGraphSettings s = PlainSettings();
    s.XRuler = s.YRuler = TRUE;
    s.XLabel = "Time (ms)";
    s.YLabel = "Volts";
    ASSERT_TRUE(plot.SetSettings(s));
    const RECT p = plot.GetPlotRect();
    EXPECT_GT(p.left, 5 + 10);  // the Y label's height and the widest Y tick label
    EXPECT_LT(p.bottom, 306 - 10);
    const QImage image = Painted(plot);
    graphtest::SaveShot(image, "graph_plot_rulers");
    // Text (smoothed toward the band's colour) stands in the bottom and the left band.
    const QRgb ruler = Rgb(s.RulerColor);
    const RECT bottom{0, p.bottom, 350, 310};
    const RECT left{0, 0, p.left, 310};
    EXPECT_GT((bottom.right - bottom.left) * (bottom.bottom - bottom.top) -
                  graphtest::CountColor(image, bottom, ruler),
              50);
    EXPECT_GT((left.right - left.left) * (left.bottom - left.top) -
                  graphtest::CountColor(image, left, ruler),
              50);
    // The bands are filled with the ruler colour, the plot with the background.
    EXPECT_EQ(image.pixel(1, 1), Rgb(s.RulerColor));
    EXPECT_EQ(image.pixel(p.left + 10, p.top + 10), Rgb(s.BgndColor));
}

TEST_F(PlotLayout, TickLabelsCloserThanTheirWidthAreThinnedOutAndNeverOverlap) {
    // 51 ticks on a plot 340 pixels wide: a label such as "-100" is wider than a tick's step.
    CGraphSettings s = PlainSettings();
    s.XRuler = TRUE;
    s.X = CGraphAxis{-100.0, 100.0, 4.0};
    ASSERT_TRUE(plot.SetSettings(s));
    const RECT p = plot.GetPlotRect();
    const QImage image = Painted(plot);
    graphtest::SaveShot(image, "graph_plot_dense_ticks");
    // The columns of the label row that hold text, gathered into runs of touching columns.
    const QRgb band = Rgb(s.RulerColor);
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool text = false;
        for (int y = p.bottom + 2; y < image.height() && !text; ++y)
            text = image.pixel(x, y) != band;
        if (!text)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    // Several labels stand apart, none running into the next: each run is one label at most
    // (four characters of a small font), with room between them.
    EXPECT_GE(runs.size(), 5u);
    for (const auto& [first, last] : runs)
        EXPECT_LT(last - first, 40) << first;
}

struct TickCase {
    double start;
    double length;
    double spacing;
    std::vector<double> ticks;
};

class PlotTicks : public PlotLayout, public ::testing::WithParamInterface<TickCase> {};

// The grid lines of the X axis cross the middle row where the plot maps their values; a line
// within a pixel of the frame is left out.
TEST_P(PlotTicks, GridLinesStandWhereTheTicksFall) {
    const TickCase& c = GetParam();
    CGraphSettings s = PlainSettings();
    s.X = CGraphAxis{c.start, c.length, c.spacing};
    s.Y = CGraphAxis{1.0, 1.0, 1000.0};  // one tick, at the top edge: no horizontal line
    ASSERT_TRUE(plot.SetSettings(s));
    const RECT p = plot.GetPlotRect();
    const QImage image = Painted(plot);
    std::vector<int> expected;
    for (double v : c.ticks) {
        const int x = p.left + static_cast<int>((v - c.start) * (p.right - p.left) / c.length);
        if (x - p.left > 1 && p.right - x > 1)
            expected.push_back(x);
    }
    const int middle = (p.top + p.bottom) / 2;
    EXPECT_EQ(graphtest::RunsInRow(image, p, middle, Rgb(s.GridColor)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, PlotTicks,
    ::testing::Values(TickCase{-100, 200, 40, {-80, -40, 0, 40, 80}},
                      TickCase{-95, 200, 10, {-90, -80, -70, -60, -50, -40, -30, -20, -10, 0,
                                              10,  20,  30,  40,  50,  60,  70,  80,  90,  100}},
                      TickCase{95, 100, 10, {100, 110, 120, 130, 140, 150, 160, 170, 180, 190}},
                      TickCase{93, 100, 10, {96, 106, 116, 126, 136, 146, 156, 166, 176, 186}},
                      // The grid switched off: the spacing is the range, one line remains at 0.
                      TickCase{-100, 200, 200, {0}},
                      // No step, or one that is no number: no ticks at all.
                      TickCase{-100, 200, 0, {}}, TickCase{-100, 200, std::nan(""), {}}));

// The zero line is drawn with the three-pixel frame pen.
TEST_F(PlotLayout, TheZeroGridLineIsThreePixelsWide) {
    ASSERT_TRUE(plot.SetSettings(PlainSettings()));
    const RECT p = plot.GetPlotRect();
    const QImage image = Painted(plot);
    const int zero = p.left + (p.right - p.left) / 2;
    const int middle = (p.top + p.bottom) / 2 + 7;  // clear of the horizontal zero line
    const QRgb grid = Rgb(PlainSettings().GridColor);
    EXPECT_EQ(image.pixel(zero - 1, middle), grid);
    EXPECT_EQ(image.pixel(zero, middle), grid);
    EXPECT_EQ(image.pixel(zero + 1, middle), grid);
    // A plain grid line is one pixel.
    const int x40 = p.left + static_cast<int>(140.0 * (p.right - p.left) / 200.0);
    EXPECT_EQ(image.pixel(x40, middle), grid);
    EXPECT_NE(image.pixel(x40 + 1, middle), grid);
    EXPECT_NE(image.pixel(x40 - 1, middle), grid);
}

// A step that never reaches the end stops after 1001 ticks instead of looping for ever.
TEST_F(PlotLayout, ANegativeStepEndsAfterItsTickLimit) {
    CGraphSettings s = PlainSettings();
    s.X.spacing = -1.0;
    s.XRuler = TRUE;
    ASSERT_TRUE(plot.SetSettings(s));
    const QImage image = Painted(plot);
    EXPECT_EQ(image.width(), 350);
}

TEST_F(PlotLayout, AnEmptyRangeDrawsNoTicksAndDoesNotFail) {
    CGraphSettings s = PlainSettings();
    s.X = CGraphAxis{5.0, 0.0, 1.0};
    s.XRuler = s.YRuler = TRUE;
    ASSERT_TRUE(plot.SetSettings(s));
    const double x[1] = {5.0};
    const double y[1] = {0.0};
    plot.SetData(x, y);
    const QImage image = Painted(plot);
    EXPECT_EQ(image.height(), 310);
}

}  // namespace
