// The image utilities: the images blocks make for themselves, the scaled conversion and running
// average the accumulators take, and the HSV-to-RGB conversion against Python's colorsys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "media/hsv_to_rgb.h"
#include "media/ipl_accumulate.h"
#include "media/ipl_image_utilities.h"

namespace ztr::ipl::testing {
namespace {

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        iplSetErrMode(IPL_ErrModeSilent);
        iplSetErrStatus(IPL_StsOk);
    }
    void TearDown() override { iplSetErrStatus(IPL_StsOk); }
};

TEST_F(UtilitiesTest, CreatedImagesNameTheirChannelsAndAreDoubleWordAligned) {
    struct Case {
        int channels;
        int depth;
        int origin;
        const char* model;
        const char* sequence;
    };
    const Case cases[] = {
        {1, IPL_DEPTH_8U, IPL_ORIGIN_TL, "GRAY", "GRAY"},
        {3, IPL_DEPTH_8U, IPL_ORIGIN_BL, "RGB", "BGR"},
        {4, IPL_DEPTH_16S, IPL_ORIGIN_TL, "RGB", "BGRA"},
        {2, IPL_DEPTH_32F, IPL_ORIGIN_BL, "", ""},
        {1, IPL_DEPTH_1U, IPL_ORIGIN_TL, "GRAY", "GRAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        IplImage* image = CreateIplImage(5, 3, c.depth, c.channels, c.origin);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(std::string(image->colorModel, strnlen(image->colorModel, 4)), c.model);
        EXPECT_EQ(std::string(image->channelSeq, strnlen(image->channelSeq, 4)), c.sequence);
        EXPECT_EQ(image->nChannels, c.channels);
        EXPECT_EQ(image->depth, c.depth);
        EXPECT_EQ(image->origin, c.origin);
        EXPECT_EQ(image->dataOrder, IPL_DATA_ORDER_PIXEL);
        EXPECT_EQ(image->align, IPL_ALIGN_DWORD);
        EXPECT_EQ(image->widthStep % 4, 0);
        EXPECT_NE(image->imageData, nullptr);
        EXPECT_EQ(image->roi, nullptr);
        EXPECT_EQ(image->maskROI, nullptr);
        iplDeallocate(image, IPL_IMAGE_ALL);
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
    EXPECT_EQ(CreateIplImage(5, 3, 12, 1, IPL_ORIGIN_TL), nullptr);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
}

TEST_F(UtilitiesTest, ConvertScaleRoundsAndSaturatesIntoTheDestinationDepth) {
    struct Case {
        int from;
        int to;
        double value;
        double scale;
        double shift;
        double expected;
    };
    const Case cases[] = {
        {IPL_DEPTH_8U, IPL_DEPTH_32F, 200, 1, 0, 200},
        {IPL_DEPTH_32F, IPL_DEPTH_8U, 2.5, 1, 0, 2},  // to nearest even
        {IPL_DEPTH_32F, IPL_DEPTH_8U, 3.5, 1, 0, 4},
        {IPL_DEPTH_32F, IPL_DEPTH_8U, 301, 1, 0, 255},  // saturates
        {IPL_DEPTH_32F, IPL_DEPTH_8S, -7.2, 20, 0, -128},
        {IPL_DEPTH_16S, IPL_DEPTH_16U, -5, -3, 1, 16},
        {IPL_DEPTH_8U, IPL_DEPTH_1U, 3, 1, -3, 0},
        {IPL_DEPTH_8U, IPL_DEPTH_1U, 3, 1, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Image src = MakeImage({c.from}, 1, 1);
        Image dst = MakeImage({c.to}, 1, 1);
        SetAt(*src, 0, 0, 0, c.value);
        cvConvertScale(src.get(), dst.get(), c.scale, c.shift);
        EXPECT_EQ(At(*dst, 0, 0), c.expected);
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

TEST_F(UtilitiesTest, RunningAverageBlendsWhereTheMaskIsSetInEveryLayout) {
    for (const int order : {IPL_DATA_ORDER_PIXEL, IPL_DATA_ORDER_PLANE}) {
        SCOPED_TRACE(order);
        Image src = MakeImage({IPL_DEPTH_8U, 3, order}, 2, 1);
        Image acc = MakeImage({IPL_DEPTH_32F, 3, order}, 2, 1);
        Image mask = MakeImage({IPL_DEPTH_1U}, 2, 1);
        iplSet(src.get(), 100);
        iplSetFP(acc.get(), 20.0f);
        SetAt(*mask, 1, 0, 0, 1);
        cvRunningAvg(src.get(), acc.get(), 0.25, mask.get());
        EXPECT_EQ(Elements(*acc), (std::vector<double>{20, 20, 20, 40, 40, 40}));
    }
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);

    Image src = MakeImage({IPL_DEPTH_16U}, 2, 1);
    Image acc = MakeImage({IPL_DEPTH_32F}, 2, 1);
    cvRunningAvg(src.get(), acc.get(), 0.5, nullptr);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    iplSetErrStatus(IPL_StsOk);
    Image source = MakeImage({IPL_DEPTH_8U}, 2, 1);
    Image small = MakeImage({IPL_DEPTH_8U}, 1, 1);
    cvRunningAvg(source.get(), acc.get(), 0.5, small.get());
    EXPECT_EQ(iplGetErrStatus(), IPL_BadROISize);
}

// colorsys's hsv_to_rgb (h as a fraction of a turn) over a grid of colours, as "r g b" lines.
std::vector<double> ColorsysTable(const std::vector<double>& hues,
                                  const std::vector<double>& levels) {
    std::ostringstream script;
    script << "import colorsys\n";
    script << "for h in [";
    for (double h : hues)
        script << h << ",";
    script << "]:\n for s in [";
    for (double s : levels)
        script << s << ",";
    script << "]:\n  for v in [";
    for (double v : levels)
        script << v << ",";
    script << "]:\n   print('%.17g %.17g %.17g' % colorsys.hsv_to_rgb(h / 360.0, s, v))\n";
    const std::string command = std::string(ZTR_SYSTEM_PYTHON) + " -c \"" + script.str() + "\"";
    std::vector<double> values;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return values;
    }
    double value = 0;
    while (std::fscanf(pipe, "%lf", &value) == 1) {
        values.push_back(value);
    }
    pclose(pipe);
    return values;
}

TEST_F(UtilitiesTest, HsvToRgbAgreesWithColorsys) {
    const std::vector<double> hues{0, 30, 59.5, 60, 120, 181, 240, 300, 359.9};
    const std::vector<double> levels{0, 0.25, 1};
    const std::vector<double> expected = ColorsysTable(hues, levels);
    ASSERT_EQ(expected.size(), hues.size() * levels.size() * levels.size() * 3)
        << "python3 with colorsys must answer";
    std::size_t at = 0;
    for (double h : hues) {
        for (double s : levels) {
            for (double v : levels) {
                SCOPED_TRACE(::testing::Message() << h << " " << s << " " << v);
                double rgb[3] = {-1, -1, -1};
                ConvertHSVToRGB(&rgb[0], &rgb[1], &rgb[2], h, s, v);
                for (double component : rgb) {
                    EXPECT_NEAR(component, expected[at++], 1e-12);
                }
            }
        }
    }
}

TEST_F(UtilitiesTest, HsvToRgbPutsHuesBeyondTheSixSectorsInTheLast) {
    // The last sector's (v, p, q) where colorsys would wrap the hue round.
    double r = 0, g = 0, b = 0;
    ConvertHSVToRGB(&r, &g, &b, 420, 1, 1);  // sector 7, f = 0: p = 0, q = v
    EXPECT_THAT((std::vector<double>{r, g, b}),
                ::testing::Pointwise(::testing::DoubleNear(1e-12), {1.0, 0.0, 1.0}));
    ConvertHSVToRGB(&r, &g, &b, -30, 0.5, 0.8);  // sector -1, f = 0.5
    EXPECT_THAT((std::vector<double>{r, g, b}),
                ::testing::Pointwise(::testing::DoubleNear(1e-12), {0.8, 0.4, 0.6}));
}

}  // namespace
}  // namespace ztr::ipl::testing
