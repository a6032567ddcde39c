// ColorToGray, GrayToColor and BitonalToGray against numpy, with their refusals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_bitonal.h"
#include "colour_gray.h"
#include "colour_test_images.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

using ztr::ipl::testing::At;

TEST(ColorToGray, GreyLevelsAgreeWithTheOracle) {
    const struct {
        ZTR_IMAGE_COLOR_MODEL model;
        int depth;
        int index;  // "Depth": 0 same as input, 2 8-bit, 3 16-bit unsigned
        int outputDepth;
    } cases[] = {
        {ZTR_IMAGE_BGR, IPL_DEPTH_8U, 0, IPL_DEPTH_8U},
        {ZTR_IMAGE_RGB, IPL_DEPTH_8U, 0, IPL_DEPTH_8U},
        {ZTR_IMAGE_BGR, IPL_DEPTH_8U, 3, IPL_DEPTH_16U},
        {ZTR_IMAGE_RGB, IPL_DEPTH_16U, 0, IPL_DEPTH_16U},
        {ZTR_IMAGE_BGR, IPL_DEPTH_16U, 2, IPL_DEPTH_8U},
        {ZTR_IMAGE_BGR, IPL_DEPTH_32F, 0, IPL_DEPTH_32F},
        {ZTR_IMAGE_RGB, IPL_DEPTH_32F, 2, IPL_DEPTH_8U},
    };
    OracleCase oracle("color_to_gray");
    std::ostringstream manifest;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = CaseName('g', n++);
        BlockUnderTest host(new CColorToGray);
        ASSERT_EQ(host.SetInt(0, c.index), S_OK) << name;
        ZTR_IMAGE_INIT_DATA format = Format(9, 4, c.depth, 3);
        format.eColorModel = c.model;
        IplImage* src = host.scheduler.SetInput(0, format);
        ASSERT_NE(src, nullptr) << name;
        FillForConversion(*src, n);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared)) << name;
        EXPECT_EQ(declared.iDepth, c.outputDepth) << name;
        EXPECT_EQ(declared.iNumberOfChannels, 1) << name;
        EXPECT_EQ(declared.eColorModel, ZTR_IMAGE_GRAY) << name;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << " " << ModelName(c.model) << " " << DepthName(c.depth) << " "
                 << DepthName(c.outputDepth) << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("colour_oracle.py", "color_to_gray");
}

// "1-bit unsigned" declares a one-bit output, which the image operation does not write: its
// refusal is reported once an Execute and the patch goes on.
TEST(ColorToGray, OneBitIsDeclaredAndLeftToTheImageOperation) {
    BlockUnderTest host(new CColorToGray);
    ASSERT_EQ(host.SetInt(0, 1), S_OK);
    EXPECT_EQ(host.SetInt(0, 4), E_FAIL);
    EXPECT_EQ(host.GetInt(0), 1);
    host.scheduler.SetInput(0, Format(8, 2, IPL_DEPTH_8U, 3));
    ASSERT_EQ(host.Ready(), S_OK);
    host.TakeErrors();
    ZTR_IMAGE_INIT_DATA declared{};
    ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
    EXPECT_EQ(declared.iDepth, IPL_DEPTH_1U);
    for (int pass = 1; pass <= 2; ++pass) {
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.TakeErrors().size(), 1u) << pass;
        EXPECT_EQ(host.scheduler.Publications(0), pass);
    }
}

TEST(ColorToGray, InitRefusesAnythingButThreeChannels) {
    for (int channels : {1, 4}) {
        BlockUnderTest host(new CColorToGray);
        host.scheduler.SetInput(0, Format(4, 4, IPL_DEPTH_8U, channels));
        EXPECT_EQ(host.block->Init(), E_FAIL) << channels;
        EXPECT_EQ(host.TakeErrors(),
                  std::vector<std::string>{"Source image must have 3 channels\n"})
            << channels;
    }
}

TEST(GrayToColor, EachChannelIsTheGreyTimesItsFraction) {
    const struct {
        int depth;
        double red, green, blue;
    } cases[] = {
        {IPL_DEPTH_8U, 1.0, 1.0, 1.0},  {IPL_DEPTH_8U, 0.25, 0.5, 0.75},
        {IPL_DEPTH_8U, 0.0, 0.5, 0.0},  {IPL_DEPTH_8U, 0.0, 0.0, 0.0},
        {IPL_DEPTH_16U, 0.1, 0.2, 0.3}, {IPL_DEPTH_8U, 2.0, 1.0, 0.5},  // bounds not held
    };
    OracleCase oracle("gray_to_color");
    std::ostringstream manifest;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = CaseName('f', n++);
        BlockUnderTest host(new CGrayToColor);
        ASSERT_EQ(host.SetDouble(0, c.red), S_OK);
        ASSERT_EQ(host.SetDouble(1, c.green), S_OK);
        ASSERT_EQ(host.SetDouble(2, c.blue), S_OK);
        EXPECT_EQ(host.GetDouble(0), c.red);
        IplImage* src = host.scheduler.SetInput(0, Format(9, 4, c.depth, 1));
        FillForConversion(*src, n);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared)) << name;
        EXPECT_EQ(declared.iDepth, IPL_DEPTH_8U);
        EXPECT_EQ(declared.iNumberOfChannels, 3);
        EXPECT_EQ(declared.eColorModel, ZTR_IMAGE_BGR);
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << " " << DepthName(c.depth) << " " << c.red << " " << c.green << " "
                 << c.blue << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("colour_oracle.py", "gray_to_color");
}

TEST(GrayToColor, ZeroFractionsBlackenWhatTheOutputHeld) {
    BlockUnderTest host(new CGrayToColor);
    IplImage* src = host.scheduler.SetInput(0, Format(5, 3, IPL_DEPTH_8U, 1));
    iplSet(src, 200);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    IplImage* dst = host.scheduler.OutputImage(0);
    EXPECT_EQ(At(*dst, 4, 2, 1), 200);
    for (int ID : {0, 1, 2})
        ASSERT_EQ(host.SetDouble(ID, 0.0), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    for (double value : ztr::ipl::testing::Elements(*dst))
        ASSERT_EQ(value, 0);
}

TEST(GrayToColor, InitRefusesMoreThanOneChannel) {
    BlockUnderTest host(new CGrayToColor);
    host.scheduler.SetInput(0, Format(4, 4, IPL_DEPTH_8U, 3));
    EXPECT_EQ(host.block->Init(), E_FAIL);
    EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{"Source image must have 1 channel\n"});
}

TEST(BitonalToGray, BitsTakeTheZeroAndOneValuesInEachDepth) {
    const struct {
        int index;
        int depth;
        int zero, one;  // 0 and 0: the defaults
    } cases[] = {
        {0, IPL_DEPTH_8U, 0, 0},      {1, IPL_DEPTH_16U, 7, 65535},
        {2, IPL_DEPTH_8S, -128, 127}, {3, IPL_DEPTH_16S, -300, 300},
        {0, IPL_DEPTH_8U, 255, 0},    {2, IPL_DEPTH_8S, -1000, 1000},  // saturated
    };
    OracleCase oracle("bitonal_to_gray");
    std::ostringstream manifest;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = CaseName('b', n++);
        BlockUnderTest host(new CBitonalToGray);
        ASSERT_EQ(host.SetInt(0, c.index), S_OK);
        if (c.zero != 0 || c.one != 0) {
            ASSERT_EQ(host.SetInt(1, c.zero), S_OK);
            ASSERT_EQ(host.SetInt(2, c.one), S_OK);
        }
        IplImage* src = host.scheduler.SetInput(0, Format(13, 3, IPL_DEPTH_1U, 1));
        FillForConversion(*src, n);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
        EXPECT_EQ(declared.iDepth, c.depth) << name;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << " " << DepthName(c.depth) << " " << host.GetInt(1) << " "
                 << host.GetInt(2) << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("colour_oracle.py", "bitonal_to_gray");
}

// The block does not look at its input's depth: the image operation refuses anything but a
// one-bit image, once an Execute, and the patch goes on.
TEST(BitonalToGray, AGreyInputIsReportedAtEachExecute) {
    BlockUnderTest host(new CBitonalToGray);
    host.scheduler.SetInput(0, Format(4, 4, IPL_DEPTH_8U, 1));
    ASSERT_EQ(host.Ready(), S_OK);
    for (int pass = 1; pass <= 2; ++pass) {
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.TakeErrors().size(), 1u) << pass;
        EXPECT_EQ(host.scheduler.Publications(0), pass);
    }
}

}  // namespace
}  // namespace imagingtest
