// The hue histogram tracker: a coloured ball moving over a grey, noisy scene is followed frame
// after frame; the histogram it learns, its back projection and the windows it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "image_fixture.h"
#include "media/ipl_tracking.h"

namespace ztr::ipl::testing {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kRadius = 9;

// Frame n: a pure red-orange ball (BGR 0, 80, 255) of radius kRadius round the centre of frame n
// on a scene of low-saturation greys; returns the centre.
void DrawScene(IplImage& image, int n, double* cx, double* cy) {
    *cx = 30 + 100 * (0.5 + 0.5 * std::sin(n / 9.0));
    *cy = 25 + 70 * (0.5 + 0.5 * std::cos(n / 13.0));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double dx = x - *cx;
            const double dy = y - *cy;
            const bool ball = dx * dx + dy * dy <= kRadius * kRadius;
            const int grey = 90 + (x * 7 + y * 13 + n * 3) % 40;
            SetAt(image, x, y, 0, ball ? 0 : grey);
            SetAt(image, x, y, 1, ball ? 80 : grey + 5);
            SetAt(image, x, y, 2, ball ? 255 : grey + 10);
        }
}

TEST(HueTracker, FollowsAMovingBallWithinTwoPixels) {
    iplSetErrMode(IPL_ErrModeSilent);
    iplSetErrStatus(IPL_StsOk);
    Image frame = MakeImage({IPL_DEPTH_8U, 3}, kWidth, kHeight);
    IplHueTracker tracker;
    tracker.SetHistDims(20, 1, 180);
    tracker.SetThresholds(60, 255, 40, 255);
    double cx = 0;
    double cy = 0;
    DrawScene(*frame, 0, &cx, &cy);
    tracker.SetWindow({static_cast<int>(cx) - 6, static_cast<int>(cy) - 6, 12, 12});
    tracker.UpdateHistogram(frame.get());
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    double worst = 0;
    for (int n = 1; n <= 100; ++n) {
        DrawScene(*frame, n, &cx, &cy);
        tracker.Track(frame.get());
        ASSERT_EQ(iplGetErrStatus(), IPL_StsOk) << n;
        const IplTrackWindow& w = tracker.Window();
        const double wx = w.x + (w.width - 1) / 2.0;
        const double wy = w.y + (w.height - 1) / 2.0;
        worst = std::max(worst, std::hypot(wx - cx, wy - cy));
        EXPECT_LE(std::hypot(wx - cx, wy - cy), 2.0) << "frame " << n;
    }
    RecordProperty("worst distance", std::to_string(worst));
}

TEST(HueTracker, LearnsTheMaskedHuesInsideTheWindowScaledTo255) {
    iplSetErrMode(IPL_ErrModeSilent);
    iplSetErrStatus(IPL_StsOk);
    Image frame = MakeImage({IPL_DEPTH_8U, 3}, 20, 10);
    // Left half pure blue (hue 120), right half pure green (hue 60), one grey column (no
    // saturation: masked out) in the middle of the blue.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool blue = x < 10;
            const bool grey = x == 4;
            SetAt(*frame, x, y, 0, grey ? 128 : blue ? 255 : 0);
            SetAt(*frame, x, y, 1, grey ? 128 : blue ? 0 : 255);
            SetAt(*frame, x, y, 2, grey ? 128 : 0);
        }
    IplHueTracker tracker;
    EXPECT_EQ(tracker.GetBins(), nullptr);
    tracker.SetHistDims(18, 0, 180);
    tracker.SetThresholds(30, 255, 30, 255);
    tracker.SetWindow({0, 0, 16, 10});  // 9 blue columns (one grey), 6 green
    tracker.UpdateHistogram(frame.get());
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    const float* bins = tracker.GetBins();
    ASSERT_NE(bins, nullptr);
    for (int k = 0; k < 18; ++k) {
        const float expected = k == 12 ? 255.0F : k == 6 ? 255.0F * 6 / 9 : 0.0F;
        EXPECT_NEAR(bins[k], expected, 1e-3) << k;
    }
    tracker.Track(frame.get());
    IplImage* projection = tracker.BackProjection();
    ASSERT_NE(projection, nullptr);
    EXPECT_EQ(At(*projection, 1, 3), 255);
    EXPECT_EQ(At(*projection, 4, 3), 0);  // masked
    EXPECT_EQ(At(*projection, 15, 3), 170);
    // The same count keeps the histogram, another count starts from zeros.
    tracker.SetHistDims(18, 0, 180);
    EXPECT_NEAR(tracker.GetBins()[12], 255.0F, 1e-3);
    tracker.SetHistDims(20, 0, 180);
    EXPECT_EQ(tracker.Bins(), 20);
    EXPECT_EQ(tracker.GetBins()[12], 0.0F);
}

TEST(HueTracker, RefusesWhatItCannotTrack) {
    iplSetErrMode(IPL_ErrModeSilent);
    struct Case {
        const char* name;
        Layout layout;
        IplTrackWindow window;
        bool dims;
        bool learn;  // else track
    };
    const Case cases[] = {
        {"no histogram dimensions", {IPL_DEPTH_8U, 3}, {0, 0, 4, 4}, false, false},
        {"grey picture", {IPL_DEPTH_8U, 1}, {0, 0, 4, 4}, true, false},
        {"learning outside the picture", {IPL_DEPTH_8U, 3}, {50, 50, 4, 4}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iplSetErrStatus(IPL_StsOk);
        Image frame = MakeImage(c.layout, 16, 12);
        IplHueTracker tracker;
        if (c.dims)
            tracker.SetHistDims(20, 1, 180);
        tracker.SetWindow(c.window);
        if (c.learn)
            tracker.UpdateHistogram(frame.get());
        else
            tracker.Track(frame.get());
        EXPECT_NE(iplGetErrStatus(), IPL_StsOk);
        EXPECT_EQ(tracker.Window().x, c.window.x);
    }
    // A window that leaves the picture is not moved, and tracking reports nothing.
    iplSetErrStatus(IPL_StsOk);
    Image frame = MakeImage({IPL_DEPTH_8U, 3}, 16, 12);
    IplHueTracker tracker;
    tracker.SetHistDims(20, 1, 180);
    tracker.SetWindow({40, 40, 5, 5});
    tracker.Track(frame.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
    EXPECT_EQ(tracker.Window().x, 40);
}

}  // namespace
}  // namespace ztr::ipl::testing
