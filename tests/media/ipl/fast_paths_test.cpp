// The ways round element-by-element work must give what it gives: runs of 1-bit elements a byte
// at a time from any column, channel copies between strided layouts, and the value-only results
// of bit reduction and float scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image_fixture.h"

namespace ztr::ipl::testing {
namespace {

class FastPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        iplSetErrMode(IPL_ErrModeSilent);
        iplSetErrStatus(IPL_StsOk);
    }
};

// Every byte of the image's data, padding included, from a fixed walk.
void Scramble(IplImage& image, std::uint32_t seed) {
    for (int i = 0; i < image.imageSize; ++i) {
        seed = seed * 1664525u + 1013904223u;
        image.imageData[i] = static_cast<char>(seed >> 24);
    }
}

bool BitOf(const IplImage& image, std::int64_t row, std::int64_t bit) {
    const auto byte = static_cast<unsigned char>(image.imageData[row * image.widthStep + bit / 8]);
    return (byte >> (7 - bit % 8)) & 1;
}

// Regions of a 1-bit row of 43 pixels (rows padded to whole words): from a byte boundary and from
// inside a byte, shorter than a byte, ending inside one, and over more than 16 elements.
struct Span {
    int x;
    int width;
};
constexpr Span kSpans[] = {{0, 43}, {3, 40}, {8, 16}, {5, 2}, {7, 33}, {16, 27}, {1, 17}};

TEST_F(FastPathsTest, OneBitResultsSetOnlyTheRegionsBits) {
    for (int channels : {1, 3}) {
        for (const Span& span : kSpans) {
            SCOPED_TRACE(::testing::Message()
                         << channels << " channels from " << span.x << " over " << span.width);
            Image a = MakeImage({IPL_DEPTH_8U, channels}, 43, 3);
            Image b = MakeImage({IPL_DEPTH_8U, channels}, 43, 3);
            Image dst = MakeImage({IPL_DEPTH_1U, channels}, 43, 3);
            FillPattern(*a, 1);
            FillPattern(*b, 2);
            Scramble(*dst, 7);
            std::vector<char> before(dst->imageData, dst->imageData + dst->imageSize);
            IplROI region{0, span.x, 1, span.width, 2};
            dst->roi = &region;
            iplGreater(a.get(), b.get(), dst.get());
            dst->roi = nullptr;
            ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
            Image was = MakeImage({IPL_DEPTH_1U, channels}, 43, 3);
            std::memcpy(was->imageData, before.data(), before.size());
            for (int y = 0; y < 3; ++y) {
                for (std::int64_t i = 0; i < std::int64_t{dst->widthStep} * 8; ++i) {
                    const int x = static_cast<int>(i / channels);
                    const int c = static_cast<int>(i % channels);
                    const bool inside = y >= 1 && x >= span.x && x < span.x + span.width && x < 43;
                    // The sources are read from their own top-left.
                    const int from = x - span.x;
                    const bool expected = inside ? At(*a, from, y - 1, c) > At(*b, from, y - 1, c)
                                                 : BitOf(*was, y, i);
                    ASSERT_EQ(BitOf(*dst, y, i), expected) << "bit " << i << " of row " << y;
                }
            }
        }
    }
}

TEST_F(FastPathsTest, OneBitSourcesReadOnlyTheRegionsBits) {
    for (int channels : {1, 3}) {
        for (const Span& span : kSpans) {
            SCOPED_TRACE(::testing::Message()
                         << channels << " channels from " << span.x << " over " << span.width);
            Image bits = MakeImage({IPL_DEPTH_1U, channels}, 43, 3);
            Scramble(*bits, 11);
            Image grey = MakeImage({IPL_DEPTH_8U, channels}, 43, 3);
            IplROI region{0, span.x, 1, span.width, 2};
            bits->roi = &region;
            iplBitonalToGray(bits.get(), grey.get(), 10, 200);
            bits->roi = nullptr;
            ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 43; ++x)
                    for (int c = 0; c < channels; ++c) {
                        const bool inside = y < 2 && x < span.width;
                        const double expected =
                            inside ? (At(*bits, span.x + x, y + 1, c) ? 200 : 10) : 0;
                        ASSERT_EQ(At(*grey, x, y, c), expected) << x << "," << y << "," << c;
                    }
        }
    }
}

// One channel between interleaved images of 1, 3 and 4 channels and planar ones, over rows longer
// than the blocks the byte copies move, at every depth the copy moves in whole elements.
TEST_F(FastPathsTest, ChannelCopiesMoveOneChannelBetweenLayouts) {
    struct Case {
        int srcChannels;
        int srcCoi;
        int dstChannels;
        int dstCoi;
        int dstOrder;
    };
    const Case cases[] = {
        {3, 3, 4, 2, IPL_DATA_ORDER_PIXEL}, {1, 1, 3, 3, IPL_DATA_ORDER_PIXEL},
        {3, 2, 1, 1, IPL_DATA_ORDER_PIXEL}, {4, 1, 3, 2, IPL_DATA_ORDER_PIXEL},
        {3, 3, 4, 2, IPL_DATA_ORDER_PLANE},
    };
    constexpr int kWidth = 37;
    for (int depth : {IPL_DEPTH_8U, IPL_DEPTH_16S, IPL_DEPTH_32F}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "depth " << depth << ", " << c.srcChannels << " channels into "
                         << c.dstChannels << " order " << c.dstOrder);
            Image src = MakeImage({depth, c.srcChannels}, kWidth, 3);
            Image dst = MakeImage({depth, c.dstChannels, c.dstOrder}, kWidth, 3);
            FillPattern(*src, 3);
            FillPattern(*dst, 4);
            const std::vector<double> before = Elements(*dst);
            IplROI from{c.srcCoi, 2, 0, kWidth - 2, 3};
            IplROI to{c.dstCoi, 0, 1, kWidth, 2};
            src->roi = &from;
            dst->roi = &to;
            iplCopy(src.get(), dst.get());
            src->roi = dst->roi = nullptr;
            ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < kWidth; ++x)
                    for (int k = 0; k < c.dstChannels; ++k) {
                        const bool inside = k == c.dstCoi - 1 && y >= 1 && x < kWidth - 2;
                        const double expected =
                            inside ? At(*src, x + 2, y - 1, c.srcCoi - 1)
                                   : before[(std::size_t(y) * kWidth + x) * c.dstChannels + k];
                        ASSERT_EQ(At(*dst, x, y, k), expected) << x << "," << y << "," << k;
                    }
        }
    }
}

// Every value of an unsigned depth, in one row.
Image EveryValue(int depth) {
    const int count = depth == IPL_DEPTH_8U ? 256 : 65536;
    Image image = MakeImage({depth}, count, 1);
    for (int v = 0; v < count; ++v)
        SetAt(*image, v, 0, 0, v);
    return image;
}

TEST_F(FastPathsTest, ScalingToFloatRoundsTheDoubleProduct) {
    for (int depth : {IPL_DEPTH_8U, IPL_DEPTH_16U}) {
        for (float top : {1.0f, 3.7f}) {
            for (int x : {0, 5}) {
                SCOPED_TRACE(::testing::Message()
                             << "depth " << depth << " up to " << top << " from column " << x);
                Image src = EveryValue(depth);
                Image dst = MakeImage({IPL_DEPTH_32F}, src->width, 1);
                IplROI region{0, x, 0, src->width - x, 1};
                src->roi = &region;
                iplScaleFP(src.get(), dst.get(), 0.0f, top);
                ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
                const double alpha = double{top} / (depth == IPL_DEPTH_8U ? 255.0 : 65535.0);
                for (int v = x; v < src->width; ++v)
                    ASSERT_EQ(At(*dst, v - x, 0), static_cast<float>(v * alpha)) << v;
            }
        }
    }
}

TEST_F(FastPathsTest, ReducingWithoutDitheringTakesEachValuesStep) {
    struct Case {
        int from;
        int to;
        int levels;
    };
    for (const Case& c :
         {Case{IPL_DEPTH_16U, IPL_DEPTH_8U, 5}, Case{IPL_DEPTH_16U, IPL_DEPTH_1U, 2},
          Case{IPL_DEPTH_8U, IPL_DEPTH_8S, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " in " << c.levels);
        Image src = EveryValue(c.from);
        Image dst = MakeImage({c.to}, src->width, 1);
        iplReduceBits(src.get(), dst.get(), 0, IPL_DITHER_NONE, c.levels);
        ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
        const double top = c.levels - 1;
        const double span = c.from == IPL_DEPTH_8U ? 255.0 : 65535.0;
        const double low = c.to == IPL_DEPTH_8S ? -128 : 0;
        const double high = c.to == IPL_DEPTH_8S ? 127 : c.to == IPL_DEPTH_1U ? 1 : 255;
        for (int v = 0; v < src->width; ++v) {
            const double step = std::clamp(std::floor(v * (1.0 / span) * top + 0.5), 0.0, top);
            ASSERT_EQ(At(*dst, v, 0), std::nearbyint(step * ((high - low) / top) + low)) << v;
        }
    }

    // Interleaved channels from a region's odd column: each element by its value alone.
    Image colour = MakeImage({IPL_DEPTH_8U, 3}, 21, 2);
    FillPattern(*colour, 5);
    Image fewer = MakeImage({IPL_DEPTH_8U, 3}, 21, 2);
    IplROI region{0, 3, 1, 17, 1};
    colour->roi = &region;
    iplReduceBits(colour.get(), fewer.get(), 0, IPL_DITHER_NONE, 4);
    colour->roi = nullptr;
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    for (int x = 0; x < 21; ++x)
        for (int c = 0; c < 3; ++c) {
            const double v = x < 17 ? At(*colour, x + 3, 1, c) : 0;
            const double expected = std::nearbyint(std::floor(v * (1.0 / 255) * 3 + 0.5) * 85);
            ASSERT_EQ(At(*fewer, x, 0, c), expected) << x << "," << c;
            ASSERT_EQ(At(*fewer, x, 1, c), 0);
        }
}

}  // namespace
}  // namespace ztr::ipl::testing
