// The graph display's sweep: how many samples a sweep holds on plots of each width and which strip
// each sample paints, the history and its value list, the range and its automatic widening, and
// the sweep shared by a writing and a reading thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

#include "graph_sweep.h"

namespace {

using ztr::mathlib::GraphPicture;
using ztr::mathlib::GraphSettings;
using ztr::mathlib::GraphStep;
using ztr::mathlib::GraphSweep;

GraphSettings Integers(double minimum = 0, double maximum = 100, bool autoRange = true) {
    GraphSettings settings;
    settings.minimum = minimum;
    settings.maximum = maximum;
    settings.autoRange = autoRange;
    return settings;
}

GraphSettings Reals(double minimum = 0, double maximum = 100, bool autoRange = true) {
    GraphSettings settings = Integers(minimum, maximum, autoRange);
    settings.isReal = true;
    return settings;
}

TEST(GraphSweep, ASweepFillsThePlotWidthAndNeverMoreThan256Samples) {
    struct Case {
        int width;
        int step;     // pixels per sample
        int samples;  // in one sweep
    };
    const Case cases[] = {{200, 1, 200}, {256, 1, 256},  {257, 2, 129},
                          {600, 3, 201}, {1000, 4, 251}, {3, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        GraphSweep sweep;
        sweep.SetPlotSize(c.width, 100);
        sweep.Start(Integers());
        EXPECT_EQ(ztr::mathlib::GraphStepWidth(c.width), c.step);
        // Two sweeps: each starts on a cleared plot, then paints one strip per sample.
        for (int round = 0; round < 2; ++round) {
            for (int n = 1; n <= c.samples; ++n) {
                sweep.AddIntSample(n, true);
                const GraphStep step = sweep.Refresh();
                if (n == 1) {
                    EXPECT_EQ(step.kind, GraphStep::kClear);
                } else if (step.kind == GraphStep::kStrip) {
                    EXPECT_EQ(step.left, (n - 2) * c.step) << n;
                    EXPECT_EQ(step.right, (n - 1) * c.step) << n;
                } else {
                    // Only the sample that fills the sweep may wrap before it is painted.
                    EXPECT_EQ(n, c.samples);
                }
                EXPECT_EQ(sweep.Take().position == 0, n == c.samples) << n;
            }
        }
    }
}

TEST(GraphSweep, TheHistoryAndItsValueListKeepEachKindAndMarkInvalidSamples) {
    GraphSweep integers;
    integers.SetPlotSize(200, 100);
    integers.Start(Integers());
    std::vector<std::string> rows = ztr::mathlib::GraphValueRows(integers.Take());
    ASSERT_EQ(rows.size(), 256u);
    EXPECT_EQ(rows[0], "0 - Val = 0");
    EXPECT_EQ(rows[255], "255 - Val = 0");
    integers.AddIntSample(-7, true);
    integers.AddIntSample(99, false);
    integers.AddIntSample(42, true);
    GraphPicture picture = integers.Take();
    EXPECT_EQ(picture.IntegerAt(1), INT32_MIN);
    rows = ztr::mathlib::GraphValueRows(picture);
    EXPECT_EQ(rows[0], "0 - Val = -7");
    EXPECT_EQ(rows[1], "1 - Val = -2147483648");
    EXPECT_EQ(rows[2], "2 - Val = 42");
    EXPECT_EQ(rows[3], "3 - Val = 0");

    GraphSweep reals;
    reals.SetPlotSize(200, 100);
    reals.Start(Reals());
    reals.AddDoubleSample(2.5, true);
    reals.AddDoubleSample(1e6, false);
    picture = reals.Take();
    EXPECT_EQ(picture.RealAt(1), std::numeric_limits<double>::min());
    rows = ztr::mathlib::GraphValueRows(picture);
    EXPECT_EQ(rows[0], "0 - Val = 2.5");
    EXPECT_EQ(rows[1], "1 - Val = 2.22507e-308");
    EXPECT_EQ(rows[2], "2 - Val = 2.22507e-308");  // never written
    EXPECT_EQ(picture.maximum, 100.0) << "an invalid sample widens nothing";

    // A new run starts on an empty history at the start of the plot.
    reals.Start(Integers());
    picture = reals.Take();
    EXPECT_EQ(picture.position, 0);
    EXPECT_EQ(picture.IntegerAt(0), 0);
    EXPECT_EQ(picture.RealAt(0), std::numeric_limits<double>::min());
}

TEST(GraphSweep, TheRangeWidensWithAutoRangeAndNeverShrinks) {
    GraphSweep sweep;
    sweep.SetPlotSize(100, 100);
    sweep.Start(Reals(0, 10));
    sweep.AddDoubleSample(5, true);
    EXPECT_EQ(sweep.Take().range, 10.0);
    sweep.AddDoubleSample(30, true);
    sweep.AddDoubleSample(-10, true);
    sweep.AddDoubleSample(1, true);
    GraphPicture picture = sweep.Take();
    EXPECT_EQ(picture.maximum, 30.0);
    EXPECT_EQ(picture.minimum, -10.0);
    EXPECT_EQ(picture.range, 40.0);

    sweep.Start(Reals(0, 10, false));
    sweep.AddDoubleSample(30, true);
    picture = sweep.Take();
    EXPECT_EQ(picture.maximum, 10.0);
    EXPECT_EQ(picture.range, 10.0);

    // Integer data takes the bounds truncated toward zero.
    sweep.Start(Integers(0.7, 5.9));
    picture = sweep.Take();
    EXPECT_EQ(picture.minimum, 0.0);
    EXPECT_EQ(picture.maximum, 5.0);
    sweep.AddIntSample(-3, true);
    EXPECT_EQ(sweep.Take().range, 8.0);
}

TEST(GraphSweep, ValuesMapFromTheMaximumAtTheTopToTheMinimumAtTheBottom) {
    GraphSweep sweep;
    sweep.SetPlotSize(100, 50);
    sweep.Start(Integers(0.7, 5.9, false));
    for (int v : {5, 0, 2, 1000000, INT32_MIN})
        sweep.AddIntSample(v, true);
    GraphPicture picture = sweep.Take();
    EXPECT_EQ(ztr::mathlib::GraphY(picture, 0), 0);
    EXPECT_EQ(ztr::mathlib::GraphY(picture, 1), 50);
    EXPECT_EQ(ztr::mathlib::GraphY(picture, 2), 30);  // 50 * 3 / 5
    EXPECT_LT(ztr::mathlib::GraphY(picture, 3), -1000) << "far above, still a coordinate";
    EXPECT_GT(ztr::mathlib::GraphY(picture, 4), 1000) << "far below, still a coordinate";

    // A range of nothing (both bounds truncate to 1) draws across the middle.
    sweep.Start(Integers(1.2, 1.8, false));
    sweep.AddIntSample(1, true);
    sweep.AddIntSample(7, true);
    picture = sweep.Take();
    EXPECT_EQ(picture.range, 0.0);
    EXPECT_EQ(ztr::mathlib::GraphY(picture, 0), 25);
    EXPECT_EQ(ztr::mathlib::GraphY(picture, 1), 25);
}

// The scheduler thread adds while the GUI thread resizes and paints from copies: each copy is one
// consistent state.
TEST(GraphSweep, AWriterAndAReaderShareTheSweep) {
    GraphSweep sweep;
    sweep.SetPlotSize(300, 100);
    sweep.Start(Reals(0, 1));
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            sweep.AddDoubleSample(i, true);
            sweep.Refresh();
        }
        done = true;
    });
    int copies = 0;
    while (!done) {
        sweep.SetPlotSize(200 + copies % 100, 100);
        const GraphPicture picture = sweep.Take();
        ASSERT_GE(picture.position, 0);
        ASSERT_LT(picture.position, 256);
        ASSERT_EQ(picture.range, picture.maximum - picture.minimum);
        ++copies;
    }
    writer.join();
    EXPECT_EQ(sweep.Take().maximum, 19999.0);
}

}  // namespace
