// Decimate, Resize and Zoom: the declared size and the pixels against OpenCV's resize in each
// interpolation and depth, the interpolation changed while running, the factors that leave no
// image ("Invalid Factor"), and the parameters' ranges.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "geometry_rescale.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

template <class Block>
IZontaraBlock* Make() {
    return new Block;
}

struct Scaling {
    const char* block;
    std::function<IZontaraBlock*()> make;
    double xFactor;
    double yFactor;
    int interpolations;  // the combo's items
    int width;           // of the output for a 23 x 17 input, truncated toward zero
    int height;
};

const Scaling kScalings[] = {
    {"Decimate", &Make<CDecimate>, 2.0, 1.5, 4, 11, 11},
    {"Decimate", &Make<CDecimate>, 1.0, 4.0, 4, 23, 4},
    {"Resize", &Make<CResize>, 0.5, 2.5, 3, 11, 42},
    {"Resize", &Make<CResize>, 1.7, 0.3, 3, 39, 5},
    {"Zoom", &Make<CZoom>, 2.0, 3.3, 3, 46, 56},
    {"Zoom", &Make<CZoom>, 1.0, 1.0, 3, 23, 17},
};

struct Pixels {
    int depth;
    int channels;
};

const Pixels kPixels[] = {{IPL_DEPTH_8U, 1},  {IPL_DEPTH_8U, 3},  {IPL_DEPTH_8S, 1},
                          {IPL_DEPTH_16U, 3}, {IPL_DEPTH_16S, 1}, {IPL_DEPTH_32S, 1},
                          {IPL_DEPTH_32F, 3}};

TEST(RescaleBlocks, EachInterpolationAndDepthAgreesWithOpenCVResize) {
    OracleCase oracle("rescale");
    std::ostringstream manifest;
    int n = 0;
    for (const Scaling& s : kScalings) {
        for (int interpolation = 0; interpolation < s.interpolations; ++interpolation) {
            for (const Pixels& p : kPixels) {
                const std::string name = CaseName('r', n++);
                const std::string label = name + " " + s.block + " " + std::to_string(s.xFactor) +
                                          " x " + std::to_string(s.yFactor) + " " +
                                          DepthName(p.depth);
                BlockUnderTest host(s.make());
                ASSERT_EQ(host.SetDouble(0, s.xFactor), S_OK) << label;
                ASSERT_EQ(host.SetDouble(1, s.yFactor), S_OK) << label;
                IplImage* src = host.scheduler.SetInput(0, Format(23, 17, p.depth, p.channels));
                ASSERT_NE(src, nullptr) << label;
                FillForConversion(*src, n);
                ASSERT_EQ(host.Ready(), S_OK) << label;
                ZTR_IMAGE_INIT_DATA declared{};
                ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared)) << label;
                EXPECT_EQ(declared.iWidth, s.width) << label;
                EXPECT_EQ(declared.iHeight, s.height) << label;
                EXPECT_EQ(declared.iDepth, p.depth) << label;
                EXPECT_EQ(declared.iNumberOfChannels, p.channels) << label;
                // A run-time choice: the next frame takes it.
                ASSERT_EQ(host.SetInt(2, interpolation), S_OK) << label;
                ASSERT_EQ(host.Execute(), S_OK) << label;
                EXPECT_TRUE(host.TakeErrors().empty()) << label;
                EXPECT_EQ(host.scheduler.Publications(0), 1) << label;
                oracle.Save("in_" + name, *src);
                oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
                manifest << name << " " << DepthName(p.depth) << " " << interpolation << " "
                         << s.width << " " << s.height << "\n";
            }
        }
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("geometry_oracle.py", "rescale");
}

// The declared record is the input's with the new size: origin, order, alignment and colour
// model stay.
TEST(RescaleBlocks, TheOutputKeepsEverythingButTheSize) {
    ZTR_IMAGE_INIT_DATA format = Format(40, 30, IPL_DEPTH_8U, 4);
    format.eColorModel = ZTR_IMAGE_RGB;
    format.bAlphaChannel = TRUE;
    format.bFlipped = TRUE;
    format.bAlignQuadWord = TRUE;
    BlockUnderTest host(new CResize);
    ASSERT_EQ(host.SetDouble(0, 0.5), S_OK);
    ASSERT_EQ(host.SetDouble(1, 2.0), S_OK);
    host.scheduler.SetInput(0, format);
    ASSERT_EQ(host.Ready(), S_OK);
    ZTR_IMAGE_INIT_DATA declared{};
    ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
    ZTR_IMAGE_INIT_DATA expected = format;
    expected.iWidth = 20;
    expected.iHeight = 60;
    BYTE got[ZTR_IMAGE_INIT_DATA_SIZE];
    BYTE wanted[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(declared, got);
    ZtrImageInitDataToBytes(expected, wanted);
    EXPECT_EQ(std::vector<BYTE>(got, got + sizeof got),
              std::vector<BYTE>(wanted, wanted + sizeof wanted));
}

TEST(RescaleBlocks, AFactorThatLeavesNoImageIsAnInvalidFactor) {
    struct Refused {
        const char* what;
        std::function<IZontaraBlock*()> make;
        int width;
        double xFactor;
        double yFactor;
    } cases[] = {
        {"Decimate beyond the width", &Make<CDecimate>, 23, 24.0, 1.0},
        {"Decimate beyond the height", &Make<CDecimate>, 23, 1.0, 18.0},
        {"Resize 0.001 on 640 columns", &Make<CResize>, 640, 0.001, 1.0},
        {"Resize 0.001 of the rows", &Make<CResize>, 23, 1.0, 0.001},
        // Below the declared minimum, as a patch written by hand can hold: no image either.
        {"Zoom 0", &Make<CZoom>, 23, 0.0, 1.0},
        {"Decimate 0", &Make<CDecimate>, 23, 0.0, 1.0},
        {"Resize negative", &Make<CResize>, 23, -2.0, 1.0},
    };
    for (const Refused& c : cases) {
        BlockUnderTest host(c.make());
        ASSERT_EQ(host.SetDouble(0, c.xFactor), S_OK) << c.what;
        ASSERT_EQ(host.SetDouble(1, c.yFactor), S_OK) << c.what;
        host.scheduler.SetInput(0, Format(c.width, 17, IPL_DEPTH_8U, 1));
        EXPECT_EQ(host.block->Init(), E_FAIL) << c.what;
        EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{"Invalid Factor\n"}) << c.what;
        ZTR_IMAGE_INIT_DATA declared{};
        EXPECT_FALSE(host.scheduler.DeclaredFormat(0, &declared)) << c.what;
    }
    // Without the input's format there is nothing to say.
    BlockUnderTest unconnected(new CZoom);
    EXPECT_EQ(unconnected.block->Init(), E_FAIL);
    EXPECT_TRUE(unconnected.TakeMessages().empty());
}

TEST(RescaleBlocks, TheInterpolationTakesOnlyItsItemsAndTheFactorsAnyValue) {
    for (const Scaling& s : {kScalings[0], kScalings[2], kScalings[4]}) {
        BlockUnderTest host(s.make());
        EXPECT_EQ(host.GetDouble(0), 1.0) << s.block;
        EXPECT_EQ(host.GetDouble(1), 1.0) << s.block;
        EXPECT_EQ(host.GetInt(2), 0) << s.block;
        ASSERT_EQ(host.SetInt(2, s.interpolations - 1), S_OK) << s.block;
        EXPECT_EQ(host.SetInt(2, s.interpolations), E_FAIL) << s.block;
        EXPECT_EQ(host.SetInt(2, -1), E_FAIL) << s.block;
        EXPECT_EQ(host.GetInt(2), s.interpolations - 1) << s.block;
        EXPECT_TRUE(host.TakeMessages().empty()) << s.block;
        ASSERT_EQ(host.SetDouble(1, 7.25), S_OK) << s.block;
        EXPECT_EQ(host.GetDouble(1), 7.25) << s.block;
        ZTR_PARAM_VALUE v{};
        EXPECT_EQ(host.block->GetParam(3, &v), E_FAIL) << s.block;
        EXPECT_EQ(host.block->SetParam(3, &v), E_FAIL) << s.block;
    }
}

}  // namespace
}  // namespace imagingtest
