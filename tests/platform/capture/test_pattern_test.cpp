// The generated picture: frame n is the same whenever it is drawn, every format shows the same
// counter, and the sizes a format cannot hold are refused.
#include <gtest/gtest.h>

#include <vector>

#include "platform/capture/test_pattern.h"

namespace {

using ztr::capture::FrameBytes;
using ztr::capture::FrameFormat;
using ztr::capture::PixelFormat;

TEST(FrameBytes, CountsPlanesAndRefusesSizesTheFormatCannotHold) {
    struct Case {
        FrameFormat format;
        std::size_t bytes;
    };
    const Case cases[] = {
        {{PixelFormat::Bgr24, 640, 480}, 640 * 480 * 3},
        {{PixelFormat::Gray8, 641, 3}, 641 * 3},
        {{PixelFormat::Yuv420, 320, 240}, 320 * 240 + 2 * 160 * 120},
        {{PixelFormat::Yuv410, 320, 240}, 320 * 240 + 2 * 80 * 60},
        {{PixelFormat::Yuv420, 321, 240}, 0},
        {{PixelFormat::Yuv410, 320, 242}, 0},
        {{PixelFormat::Bgr24, 0, 10}, 0},
        {{PixelFormat::Gray8, 10, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format.width) + "x" + std::to_string(c.format.height));
        EXPECT_EQ(FrameBytes(c.format), c.bytes);
    }
}

TEST(TestPattern, IsAPureFunctionOfTheFrameNumberAndShowsItsCounterInEveryFormat) {
    const FrameFormat formats[] = {{PixelFormat::Bgr24, 320, 240},
                                   {PixelFormat::Gray8, 320, 240},
                                   {PixelFormat::Yuv420, 320, 240},
                                   {PixelFormat::Yuv410, 64, 16},
                                   {PixelFormat::Gray8, 40, 8}};
    for (const FrameFormat& format : formats) {
        SCOPED_TRACE(ztr::capture::PixelFormatName(format.pixels));
        const std::size_t stride =
            static_cast<std::size_t>(format.width) * (format.pixels == PixelFormat::Bgr24 ? 3 : 1);
        std::vector<std::uint8_t> a(FrameBytes(format));
        std::vector<std::uint8_t> b(a.size());
        for (std::uint64_t n : {0ULL, 1ULL, 29ULL, 1000003ULL}) {
            ztr::capture::DrawTestPattern(n, format, a.data());
            ztr::capture::DrawTestPattern(n, format, b.data());
            EXPECT_EQ(a, b);
            // A 40-pixel frame holds five counter cells: the five lowest bits.
            const std::uint32_t cells =
                format.width / ztr::capture::kCounterCell >= 32
                    ? 0xFFFFFFFFU
                    : (1U << (format.width / ztr::capture::kCounterCell)) - 1;
            EXPECT_EQ(ztr::capture::ReadPatternCounter(format, a.data(), stride),
                      static_cast<std::uint32_t>(n) & cells);
        }
        std::vector<std::uint8_t> next(a.size());
        ztr::capture::DrawTestPattern(1000004, format, next.data());
        EXPECT_NE(a, next) << "the pattern moves from frame to frame";
    }
}

TEST(TestPattern, GrayIsTheLumaOfThePlanarFormats) {
    const FrameFormat gray{PixelFormat::Gray8, 64, 32};
    const FrameFormat planar{PixelFormat::Yuv420, 64, 32};
    std::vector<std::uint8_t> g(FrameBytes(gray));
    std::vector<std::uint8_t> p(FrameBytes(planar));
    ztr::capture::DrawTestPattern(5, gray, g.data());
    ztr::capture::DrawTestPattern(5, planar, p.data());
    EXPECT_TRUE(std::equal(g.begin(), g.end(), p.begin()));
    // Outside the counter, luma is the moving ramp.
    EXPECT_EQ(g[static_cast<std::size_t>(20 * 64 + 10)], ztr::capture::PatternLuma(10, 20, 5));
    EXPECT_EQ(p[64 * 32 + static_cast<std::size_t>(10 * 32 + 3)], ztr::capture::PatternU(3, 10, 5));
}

}  // namespace
