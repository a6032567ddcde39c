// The curve of the vector plot: where it passes, where it breaks, its head, its fading trail,
// automatic ranging, and an update that comes while a paint runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <limits>
#include <thread>

#include "mtr_xvsy_plot.h"
#include "plot_test_support.h"

namespace {

using graphtest::FakeWindow;
using graphtest::Painted;
using graphtest::PlainSettings;
using graphtest::Rgb;

constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);

class VectorPlot : public ::testing::Test {
protected:
    void Make(int n, const CGraphSettings& s = PlainSettings()) {
        plot.Init(&window, 350, 310, n);
        ASSERT_TRUE(plot.SetSettings(s));
    }
    // The pixel of (x, y) by the curve's mapping for a pen of width t.
    QPoint At(double x, double y, int t = 1) const {
        const RECT p = plot.GetPlotRect();
        return QPoint(p.left + t + static_cast<int>((x + 100) * (p.right - p.left - t) / 200),
                      p.bottom - t - static_cast<int>((y + 100) * (p.bottom - p.top - t) / 200));
    }

    FakeWindow window;
    CMtrXvsYPlot plot;
};

TEST_F(VectorPlot, TheCurvePassesThroughItsPoints) {
    Make(5);
    const double x[5] = {-90, -50, 10, 50, 70};
    const double y[5] = {-70, 30, -20, 60, 10};
    plot.SetData(x, y);
    EXPECT_GE(window.invalidations, 1);
    const QImage image = Painted(plot);
    graphtest::SaveShot(image, "graph_vector_plot");
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(graphtest::Near(image, At(x[i], y[i]), kYellow)) << "point " << i;
    }
    // The middle of a segment is on the line too.
    EXPECT_EQ(image.pixel(At(-70, -20)), kYellow);
}

// A missing sample, a number that is none and infinities break the line: nothing is drawn
// across the gap, and the curve goes on after it.
TEST_F(VectorPlot, MissingAndNonFiniteValuesAreGaps) {
    for (double gap : {DBL_MAX, std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        Make(6);
        const double x[6] = {-90, -60, gap, 30, 60, 90};
        const double y[6] = {50, 50, 50, 50, 50, 50};
        plot.SetData(x, y);
        const QImage image = Painted(plot);
        EXPECT_EQ(image.pixel(At(-75, 50)), kYellow) << gap;
        EXPECT_EQ(image.pixel(At(75, 50)), kYellow) << gap;
        EXPECT_NE(image.pixel(At(-15, 50)), kYellow) << gap;
        EXPECT_NE(image.pixel(At(0, 50)), kYellow) << gap;
        plot.Done();
    }
}

TEST_F(VectorPlot, OnePointDrawsOnlyTheHead) {
    CGraphSettings s = PlainSettings();
    s.DrawHead = TRUE;
    s.HeadColor = RGB(255, 0, 0);
    Make(1, s);
    const double x[1] = {20};
    const double y[1] = {-30};
    plot.SetData(x, y);
    const QImage image = Painted(plot);
    EXPECT_EQ(image.pixel(At(20, -30)), kRed);
    EXPECT_EQ(graphtest::CountColor(image, plot.GetPlotRect(), kYellow), 0);
    EXPECT_GT(graphtest::CountColor(image, plot.GetPlotRect(), kRed), 4);
}

// Values beyond the axes are held at the edge of the plot, never drawn outside it.
TEST_F(VectorPlot, ValuesOutsideTheRangeAreClampedToTheEdge) {
    Make(2);
    const double x[2] = {-1e300, 1e300};
    const double y[2] = {0.5, 0.5};
    plot.SetData(x, y);
    const QImage image = Painted(plot);
    const RECT p = plot.GetPlotRect();
    EXPECT_EQ(image.pixel(p.left + 1, At(0, 0.5).y()), kYellow);
    EXPECT_EQ(image.pixel(p.right - 1, At(0, 0.5).y()), kYellow);
    EXPECT_NE(image.pixel(p.right + 1, At(0, 0.5).y()), kYellow);
}

// With FadeAmount 0 the whole trail is the plot colour; with 80 the oldest 80 percent of the
// segments darken toward the black background, the newest stay yellow.
TEST_F(VectorPlot, TheTrailFadesFromTheHeadBack) {
    const int n = 101;
    std::vector<double> x(n), y(n, 0.5);
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = -90 + 180.0 * i / (n - 1);
    for (double fade : {0.0, 80.0}) {
        CGraphSettings s = PlainSettings();
        s.FadeAmount = fade;
        s.PlotTickness = 2;
        Make(n, s);
        plot.SetData(x.data(), y.data());
        const QImage image = Painted(plot);
        graphtest::SaveShot(image, fade == 0 ? "graph_fade_none" : "graph_fade_80");
        const QRgb newest = image.pixel(At(85, 0.5, 2));
        const QRgb middle = image.pixel(At(0, 0.5, 2));
        const QRgb oldest = image.pixel(At(-85, 0.5, 2));
        EXPECT_EQ(newest, kYellow) << fade;
        if (fade == 0) {
            EXPECT_EQ(middle, kYellow);
            EXPECT_EQ(oldest, kYellow);
        } else {
            EXPECT_LT(qRed(middle), 255);
            EXPECT_LT(qRed(oldest), qRed(middle));
            EXPECT_LT(qRed(oldest), 40);
            EXPECT_EQ(qBlue(middle), 0);
        }
        plot.Done();
    }
}

TEST_F(VectorPlot, AutomaticRangingOnlyWidens) {
    CGraphSettings s = PlainSettings();
    s.RangeMode = kRangeAutomatic;
    s.GridMode = kGridAutomatic;
    Make(1, s);
    const double wide[1] = {250};
    const double narrow[1] = {0};
    plot.SetData(wide, narrow);
    EXPECT_EQ(plot.XMax(), 250);
    EXPECT_EQ(plot.XMin(), -100);
    EXPECT_EQ(plot.YMax(), 100);
    plot.SetData(narrow, narrow);
    EXPECT_EQ(plot.XMax(), 250);
    // New settings under automatic ranging keep the widened range; fixed ranging resets it.
    ASSERT_TRUE(plot.SetSettings(s));
    EXPECT_EQ(plot.XMax(), 250);
    s.RangeMode = kRangeFixed;
    ASSERT_TRUE(plot.SetSettings(s));
    EXPECT_EQ(plot.XMax(), 100);
}

// A plot whose painting hands it new data, as the scheduler thread may at that moment.
class PaintTimeUpdates : public CMtrXvsYPlot {
public:
    void Draw(QPainter* dc) override {
        const double x[1] = {90};
        const double y[1] = {90};
        SetData(x, y);
        CMtrXvsYPlot::Draw(dc);
    }
};

TEST(VectorPlotPaint, AnUpdateDuringAPaintIsDroppedAndTheNextIsDrawn) {
    FakeWindow window;
    PaintTimeUpdates plot;
    plot.Init(&window, 350, 310, 1);
    ASSERT_TRUE(plot.SetSettings(PlainSettings()));
    const double x[1] = {-50};
    const double y[1] = {-50};
    plot.SetData(x, y);
    CGraphSettings head = PlainSettings();
    head.DrawHead = TRUE;
    ASSERT_TRUE(plot.SetSettings(head));
    const RECT p = plot.GetPlotRect();
    const auto at = [&](double v) {
        return QPoint(p.left + 1 + static_cast<int>((v + 100) * (p.right - p.left - 1) / 200),
                      p.bottom - 1 - static_cast<int>((v + 100) * (p.bottom - p.top - 1) / 200));
    };
    const QImage first = Painted(plot);
    EXPECT_EQ(first.pixel(at(-50)), qRgb(255, 255, 0));
    EXPECT_NE(first.pixel(at(90)), qRgb(255, 255, 0));
    const double next[1] = {40};
    plot.SetData(next, next);
    const QImage second = Painted(plot);
    EXPECT_EQ(second.pixel(at(40)), qRgb(255, 255, 0));
}

}  // namespace

namespace {

// A producer thread replaces the curve all the time while the GUI thread paints: every picture
// shows one whole curve (the rising or the falling diagonal), never a mix of two updates.
TEST(VectorPlotThreads, UpdatesDuringPaintsNeverTear) {
    FakeWindow window;
    CMtrXvsYPlot plot;
    const int n = 40;
    plot.Init(&window, 350, 310, n);
    CGraphSettings s = PlainSettings();
    s.GridMode = kGridDisabled;
    ASSERT_TRUE(plot.SetSettings(s));
    std::vector<double> x(n), rising(n), falling(n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = -90 + 180.0 * i / (n - 1);
        rising[static_cast<size_t>(i)] = x[static_cast<size_t>(i)];
        falling[static_cast<size_t>(i)] = -x[static_cast<size_t>(i)];
    }
    plot.SetData(x.data(), rising.data());
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        for (int k = 0; !stop.load(); ++k)
            plot.SetData(x.data(), (k % 2 == 0 ? falling : rising).data());
    });
    const RECT p = plot.GetPlotRect();
    const auto at = [&](double vx, double vy) {
        return QPoint(p.left + 1 + static_cast<int>((vx + 100) * (p.right - p.left - 1) / 200),
                      p.bottom - 1 - static_cast<int>((vy + 100) * (p.bottom - p.top - 1) / 200));
    };
    int torn = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const QImage image = Painted(plot);
        const bool up = graphtest::Near(image, at(-60, -60), kYellow) &&
                        graphtest::Near(image, at(60, 60), kYellow);
        const bool down = graphtest::Near(image, at(-60, 60), kYellow) &&
                          graphtest::Near(image, at(60, -60), kYellow);
        const bool anyUp = graphtest::Near(image, at(-60, -60), kYellow) ||
                           graphtest::Near(image, at(60, 60), kYellow);
        const bool anyDown = graphtest::Near(image, at(-60, 60), kYellow) ||
                             graphtest::Near(image, at(60, -60), kYellow);
        torn += (up != down && anyUp != anyDown) ? 0 : 1;
    }
    stop = true;
    producer.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
