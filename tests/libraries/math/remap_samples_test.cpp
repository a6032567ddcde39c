// The remap samples between the editor's thread, which rebuilds them, and the block's, which
// evaluates them: every evaluation fits one whole drawing or none, never half of a rebuild.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "remap_samples.h"

namespace {

using ztr::mathlib::CRemapSamples;
using ztr::mathlib::PixelFrame;
using ztr::mathlib::RemapPoint;
using ztr::mathlib::RemapRanges;

constexpr PixelFrame kFrame{280, 240, 245};

// 14 pins rising `rise` rows each: a line through the origin in the default ranges, of slope
// 0.7 for 12 rows and 0.35 for 6.
std::vector<RemapPoint> Line(int rise) {
    std::vector<RemapPoint> pins;
    for (int i = 1; i <= 14; ++i)
        pins.push_back({20 * i, 245 - rise * i});
    return pins;
}

TEST(RemapSamples, MapPixelsIntoTheRangesAndInvertReversedOnes) {
    CRemapSamples samples;
    samples.Reset(2);
    const RemapRanges reversed{10.0, -10.0, 0.0, 1.0};
    samples.Map({{140, 125}, {280, 5}, {0, 0}}, kFrame, reversed);
    const auto mapped = samples.Samples();
    ASSERT_EQ(mapped.size(), 2u);
    EXPECT_DOUBLE_EQ(mapped[0].x, 0.0);
    EXPECT_DOUBLE_EQ(mapped[0].y, 0.5);
    EXPECT_DOUBLE_EQ(mapped[1].x, -10.0);
    EXPECT_DOUBLE_EQ(mapped[1].y, 1.0);
    // Decreasing abscissae cannot be fitted.
    EXPECT_TRUE(std::isnan(samples.Evaluate(0.0)));
    // Cleared: the count stays, the samples are gone, nothing is fitted.
    samples.Rebuild(Line(12), kFrame, RemapRanges{});
    EXPECT_NEAR(samples.Evaluate(10.0), 7.0, 1e-9);
    samples.Clear();
    EXPECT_EQ(samples.Count(), 14);
    EXPECT_TRUE(std::isnan(samples.Evaluate(10.0)));
}

TEST(RemapSamples, AnEvaluationSeesOneWholeDrawing) {
    CRemapSamples samples;
    samples.Rebuild(Line(12), kFrame, RemapRanges{});
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread block([&] {
        while (!done) {
            // Slope 0.7 or 0.35: f(10) is 7 or 3.5, or NaN between Clear and Reset.
            const double y = samples.Evaluate(10.0);
            if (!std::isnan(y) && std::abs(y - 7.0) > 1e-6 && std::abs(y - 3.5) > 1e-6)
                ++torn;
        }
    });
    for (int round = 0; round < 200; ++round) {
        samples.Rebuild(Line(round % 2 == 0 ? 6 : 12), kFrame, RemapRanges{});
        samples.Clear();
        samples.Reset(14);
        samples.Map(Line(12), kFrame, RemapRanges{});
    }
    done = true;
    block.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
