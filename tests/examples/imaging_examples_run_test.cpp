// imaging_basics.ztr and imaging_filters.ztr as a user without a camera runs them: the real
// program opens the patch, Lock and Start runs it on the generated test pattern, and the region
// display's window shows what the chain computed. The window is grabbed (a picture is left in the
// build tree) and checked: for the basics, against the silhouette the chain must give on the
// pattern's frames; for the filters, its size and that a picture arrived. The hidden runs are
// hidden_run_test's.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app_test_environment.h"
#include "platform/capture/test_pattern.h"
#include "run_and_grab.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_app.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new apptest::ApplicationEnvironment(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH,
         ZTR_IMAGING_DATATYPE_PATH, ZTR_IMAGING_LIBRARY_PATH, ZTR_VIDEO_SOURCES_PATH}));

using examplestest::RunAndGrab;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The pattern's luma and chroma ramps all repeat after 256 frames; only the counter cells, in
// the top rows, tell frames 256 apart.
constexpr int kPatternPeriod = 256;

// The grey of the pattern's frame n as ColorToGray makes it of the colour frame, thresholded at
// 127 as the patch's Threshold blocks do: 255 for a bright pixel, 0 for a dark one.
std::vector<std::uint8_t> ThresholdedGrey(std::uint64_t n) {
    const ztr::capture::FrameFormat format{ztr::capture::PixelFormat::Bgr24, kWidth, kHeight};
    std::vector<std::uint8_t> bgr(ztr::capture::FrameBytes(format));
    ztr::capture::DrawTestPattern(n, format, bgr.data());
    std::vector<std::uint8_t> bright(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < bright.size(); ++i) {
        const double grey =
            0.072169 * bgr[3 * i] + 0.715160 * bgr[3 * i + 1] + 0.212671 * bgr[3 * i + 2];
        bright[i] = std::lround(grey) >= 127 ? 255 : 0;
    }
    return bright;
}

TEST(ImagingExamplesRun, BasicsShowTheStripsThePatternsEdgesSweptOverAFewFrames) {
    const QImage shot =
        RunAndGrab("imaging_basics.ztr", QStringLiteral("what moved"), "imaging_basics.png");
    ASSERT_FALSE(shot.isNull()) << "the region display never showed";
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);

    // A silhouette: black and white only, and both there.
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(kWidth) * kHeight);
    std::size_t white = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int level = qGray(shot.pixel(x, y));
            ASSERT_TRUE(level == 0 || level == 255) << x << ", " << y << ": " << level;
            shown[static_cast<std::size_t>(y) * kWidth + x] = static_cast<std::uint8_t>(level);
            white += level == 255;
        }
    }
    EXPECT_GT(white, 0u);
    EXPECT_LT(white, shown.size() / 2);

    // The live frame n thresholded, less the one the queue held back (k frames earlier; a frame
    // the scheduler skips makes k more than five): white where the two differ. Below the counter
    // rows the pair is found among one period of frames; the grey's rounding may move an edge
    // pixel, nothing more.
    std::vector<std::vector<std::uint8_t>> frames;
    for (int n = 0; n < kPatternPeriod; ++n)
        frames.push_back(ThresholdedGrey(static_cast<std::uint64_t>(n)));
    const std::size_t first = static_cast<std::size_t>(ztr::capture::kCounterCell) * kWidth;
    std::size_t fewest = shown.size();
    int bestN = -1;
    int bestK = -1;
    for (int n = 0; n < kPatternPeriod; ++n) {
        for (int k = 1; k <= 12; ++k) {
            const auto& live = frames[n];
            const auto& late = frames[(n - k + kPatternPeriod) % kPatternPeriod];
            std::size_t wrong = 0;
            for (std::size_t i = first; i < shown.size() && wrong < fewest; ++i)
                wrong += shown[i] != (live[i] != late[i] ? 255 : 0);
            if (wrong < fewest) {
                fewest = wrong;
                bestN = n;
                bestK = k;
            }
        }
    }
    EXPECT_LT(fewest, (shown.size() - first) / 200)
        << "best match: frame " << bestN << " against " << bestK << " frames earlier";
    EXPECT_GE(bestK, 5);
}

TEST(ImagingExamplesRun, FiltersShowTheZoomedPatternThroughTheChain) {
    const QImage shot =
        RunAndGrab("imaging_filters.ztr", QStringLiteral("filtered"), "imaging_filters.png");
    ASSERT_FALSE(shot.isNull()) << "the region display never showed";
    // Zoomed from 320 x 240 by 1.6 and 1.0667 (sides truncated).
    EXPECT_EQ(shot.width(), 512);
    EXPECT_EQ(shot.height(), 256);
    // The colour pattern came through the median, both transforms and the mirror: a picture of
    // many colours, not a blank or saturated window.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 256u);
}

}  // namespace
