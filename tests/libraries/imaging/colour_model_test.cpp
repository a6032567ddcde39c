// ColorModel: every colour model both ways against OpenCV's conversions, the BGR/RGB swap and the
// plain copy against numpy, and the refusals of Init.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_model.h"
#include "colour_test_images.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

// "Destination color model" indices.
enum { kSameAsInput, kBgr, kRgb, kHsv, kHls, kLuv, kXyz, kYCr, kYuv };

struct Conversion {
    ZTR_IMAGE_COLOR_MODEL source;
    int index;
    int depth;
    int channels = 3;
};

ZTR_IMAGE_COLOR_MODEL DestinationOf(const Conversion& c) {
    return CColorConvert::DestinationOf(c.index, c.source);
}

std::vector<Conversion> EveryConversion() {
    std::vector<Conversion> all;
    const int models[] = {kHsv, kHls, kXyz, kYuv, kYCr};
    for (ZTR_IMAGE_COLOR_MODEL rgb : {ZTR_IMAGE_BGR, ZTR_IMAGE_RGB}) {
        for (int index : models)
            all.push_back({rgb, index, IPL_DEPTH_8U});
        // The models with a 16-bit form.
        for (int index : {kXyz, kYuv, kYCr})
            all.push_back({rgb, index, IPL_DEPTH_16U});
        all.push_back({rgb, kLuv, IPL_DEPTH_32F});
        for (int index : {kBgr, kRgb})
            all.push_back({rgb, index, IPL_DEPTH_8U});
        // And back.
        for (ZTR_IMAGE_COLOR_MODEL model :
             {ZTR_IMAGE_HSV, ZTR_IMAGE_HLS, ZTR_IMAGE_XYZ, ZTR_IMAGE_YUV, ZTR_IMAGE_YCr}) {
            all.push_back({model, rgb == ZTR_IMAGE_BGR ? kBgr : kRgb, IPL_DEPTH_8U});
        }
        for (ZTR_IMAGE_COLOR_MODEL model : {ZTR_IMAGE_XYZ, ZTR_IMAGE_YUV, ZTR_IMAGE_YCr})
            all.push_back({model, rgb == ZTR_IMAGE_BGR ? kBgr : kRgb, IPL_DEPTH_16U});
        all.push_back({ZTR_IMAGE_LUV, rgb == ZTR_IMAGE_BGR ? kBgr : kRgb, IPL_DEPTH_32F});
    }
    // "Same as input" copies whatever the image is.
    all.push_back({ZTR_IMAGE_GRAY, kSameAsInput, IPL_DEPTH_16S, 1});
    all.push_back({ZTR_IMAGE_UNDEFINED, kSameAsInput, IPL_DEPTH_32F, 4});
    all.push_back({ZTR_IMAGE_HSV, kSameAsInput, IPL_DEPTH_8U, 3});
    all.push_back({ZTR_IMAGE_BGR, kSameAsInput, IPL_DEPTH_1U, 1});
    return all;
}

ZTR_IMAGE_INIT_DATA FormatOf(const Conversion& c) {
    ZTR_IMAGE_INIT_DATA format = Format(7, 5, c.depth, c.channels);
    format.eColorModel = c.source;
    return format;
}

TEST(ColorModel, EveryModelBothWaysAgreesWithTheOracle) {
    OracleCase oracle("colour_model");
    std::ostringstream manifest;
    int n = 0;
    for (const Conversion& c : EveryConversion()) {
        const std::string name = CaseName('c', n++);
        const std::string label = ModelName(c.source) + " to index " + std::to_string(c.index) +
                                  " (" + DepthName(c.depth) + ")";
        BlockUnderTest host(new CColorConvert);
        ASSERT_EQ(host.SetInt(0, c.index), S_OK) << label;
        IplImage* src = host.scheduler.SetInput(0, FormatOf(c));
        ASSERT_NE(src, nullptr) << label;
        FillForConversion(*src, n);
        ASSERT_EQ(host.Ready(), S_OK) << label;
        ASSERT_EQ(host.Execute(), S_OK) << label;
        EXPECT_TRUE(host.TakeErrors().empty()) << label;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared)) << label;
        EXPECT_EQ(declared.eColorModel, DestinationOf(c)) << label;
        EXPECT_EQ(declared.iDepth, c.depth) << label;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << " " << ModelName(c.source) << " "
                 << (c.index == kSameAsInput ? "same" : ModelName(DestinationOf(c))) << " "
                 << DepthName(c.depth) << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("colour_oracle.py", "colour_model");
}

TEST(ColorModel, InitRefusesWhatItCannotConvert) {
    const std::string kOnlyRgb =
        "Only (BGR or RGB)->Any or Any->(BGR or RGB) conversions are supported.\n";
    const std::string kThreeChannels = "Color conversion can be applied only to 3 channel images\n";
    const std::string kUnsigned =
        "Color conversion can be applied only to 8-bit unsigned or 16-bit unsigned images\n";
    const std::string kLuvFloat =
        "Color conversion from/to LUV can be applied only to 32-bit float images\n";
    const struct {
        Conversion conversion;
        std::string message;
    } cases[] = {
        {{ZTR_IMAGE_GRAY, kHsv, IPL_DEPTH_8U, 1}, kOnlyRgb},
        {{ZTR_IMAGE_HSV, kHls, IPL_DEPTH_8U}, kOnlyRgb},
        {{ZTR_IMAGE_YCC, kBgr, IPL_DEPTH_8U}, kOnlyRgb},
        {{ZTR_IMAGE_UNDEFINED, kRgb, IPL_DEPTH_8U}, kOnlyRgb},
        {{ZTR_IMAGE_BGR, kHsv, IPL_DEPTH_8U, 4}, kThreeChannels},
        {{ZTR_IMAGE_BGR, kRgb, IPL_DEPTH_8U, 1}, kThreeChannels},
        {{ZTR_IMAGE_BGR, kHsv, IPL_DEPTH_32F}, kUnsigned},
        {{ZTR_IMAGE_RGB, kBgr, IPL_DEPTH_16S}, kUnsigned},
        {{ZTR_IMAGE_HSV, kRgb, IPL_DEPTH_8S}, kUnsigned},
        {{ZTR_IMAGE_BGR, kLuv, IPL_DEPTH_8U}, kLuvFloat},
        {{ZTR_IMAGE_LUV, kBgr, IPL_DEPTH_16U}, kLuvFloat},
    };
    for (const auto& c : cases) {
        const std::string label = ModelName(c.conversion.source) + " to index " +
                                  std::to_string(c.conversion.index) + ", " +
                                  DepthName(c.conversion.depth) + ", " +
                                  std::to_string(c.conversion.channels) + " channels";
        BlockUnderTest host(new CColorConvert);
        ASSERT_EQ(host.SetInt(0, c.conversion.index), S_OK) << label;
        ASSERT_NE(host.scheduler.SetInput(0, FormatOf(c.conversion)), nullptr) << label;
        EXPECT_EQ(host.block->Init(), E_FAIL) << label;
        EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{c.message}) << label;
        ZTR_IMAGE_INIT_DATA declared{};
        EXPECT_FALSE(host.scheduler.DeclaredFormat(0, &declared)) << label;
    }
}

TEST(ColorModel, InitWithoutInputFormatFailsQuietly) {
    BlockUnderTest host(new CColorConvert);
    EXPECT_EQ(host.block->Init(), E_FAIL);
    EXPECT_TRUE(host.TakeMessages().empty());
}

TEST(ColorModel, TheSwapMovesWholeChannelsAndGivesBothImagesTheirRegionsBack) {
    BlockUnderTest host(new CColorConvert);
    ASSERT_EQ(host.SetInt(0, kRgb), S_OK);
    IplImage* src = host.scheduler.SetInput(0, Format(6, 4, IPL_DEPTH_8U, 3));
    FillForConversion(*src, 3);
    ASSERT_EQ(host.Ready(), S_OK);
    IplROI* ownRegion = iplCreateROI(2, 1, 1, 2, 2);
    src->roi = ownRegion;
    IplImage* dst = host.scheduler.OutputImage(0);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(src->roi, ownRegion);
    EXPECT_EQ(dst->roi, nullptr);
    src->roi = nullptr;
    iplDeleteROI(ownRegion);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(ztr::ipl::testing::At(*dst, x, y, c),
                          ztr::ipl::testing::At(*src, x, y, 2 - c))
                    << x << "," << y << "," << c;
            }
        }
    }
    EXPECT_EQ(host.scheduler.Publications(0), 1);
}

TEST(ColorModel, RefusedComboIndexKeepsTheModel) {
    BlockUnderTest host(new CColorConvert);
    ASSERT_EQ(host.SetInt(0, kYuv), S_OK);
    EXPECT_EQ(host.SetInt(0, 9), E_FAIL);
    EXPECT_EQ(host.SetInt(0, -1), E_FAIL);
    EXPECT_EQ(host.GetInt(0), kYuv);
}

}  // namespace
}  // namespace imagingtest
