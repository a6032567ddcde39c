// ExtractColor on synthetic hues: the hue window has no wrap-around, the mask and colour outputs,
// and the colour picked at a point after the first one primed the time stamp.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis_host.h"
#include "extract_color.h"

namespace analysistest {
namespace {

// The bytes (blue, green, red) of a pixel whose hue is `hue` degrees: u = s sin h, v = s cos h
// about a mid grey, as RGBToHueSat measures them.
std::vector<int> PixelOfHue(double hue) {
    const double h = hue * M_PI / 180.0;
    const double u = 0.2 * std::sin(h);  // r - Y
    const double v = 0.2 * std::cos(h);  // b - Y
    const double Y = 0.5;
    const double r = Y + u;
    const double b = Y + v;
    const double g = (Y - 0.299 * r - 0.114 * b) / 0.587;
    return {static_cast<int>(std::lround(b * 255)), static_cast<int>(std::lround(g * 255)),
            static_cast<int>(std::lround(r * 255))};
}

TEST(ExtractColor, HueWindowsDoNotWrapAround) {
    const struct {
        double pixelHue;
        bool match;
    } cases[] = {{170, true}, {155, true}, {-175, false}, {100, false}};
    for (const auto& c : cases) {
        const std::vector<int> bgr = PixelOfHue(c.pixelHue);
        double hue = 0;
        double saturation = 0;
        RGBToHueSat(bgr[0], bgr[1], bgr[2], &hue, &saturation);
        ASSERT_NEAR(hue, c.pixelHue, 1.5);

        AnalysisHost host(new CExtractColor);
        IplImage* image = host.scheduler.SetInput(0, imagingtest::Format(4, 2, IPL_DEPTH_8U, 3));
        for (int k = 0; k < 3; ++k)
            image->imageData[k] = static_cast<char>(bgr[static_cast<std::size_t>(k)]);
        ASSERT_EQ(host.SetDouble(1, 170), S_OK);
        ASSERT_EQ(host.SetDouble(2, 0.2), S_OK);
        ASSERT_EQ(host.SetDouble(3, 20), S_OK);
        ASSERT_EQ(host.SetDouble(4, 0.05), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const IplImage& mask = *host.scheduler.OutputImage(0);
        EXPECT_EQ(mask.nChannels, 1);
        EXPECT_EQ(static_cast<unsigned char>(mask.imageData[0]), c.match ? 255 : 0) << c.pixelHue;
        EXPECT_EQ(static_cast<unsigned char>(mask.imageData[1]), 0);  // a black pixel
    }
}

TEST(ExtractColor, PicksTheColourAtTheSecondPoint) {
    AnalysisHost host(new CExtractColor);
    IplImage* image = host.scheduler.SetInput(0, imagingtest::Format(4, 2, IPL_DEPTH_8U, 3));
    const std::vector<int> bgr = PixelOfHue(60);
    for (int k = 0; k < 3; ++k)
        image->imageData[image->widthStep + 3 * 2 + k] =
            static_cast<char>(bgr[static_cast<std::size_t>(k)]);
    host.scheduler.SetMatrixInput(1, {0, 1, 2});
    host.scheduler.SetMatrixValues(1, {2, 1});
    ASSERT_EQ(host.SetInt(0, CExtractColor::kColour), S_OK);
    ASSERT_EQ(host.SetInt(6, 1), S_OK);
    ASSERT_EQ(host.Ready(), S_OK);
    host.scheduler.timeStamp = 5;
    ASSERT_EQ(host.Execute(), S_OK);
    ZTR_PARAM_VALUE hue{};
    host.block->GetParam(1, &hue);
    EXPECT_EQ(hue.value.d, 0.0);  // the first point only primed the time stamp
    host.scheduler.timeStamp = 6;
    ASSERT_EQ(host.Execute(), S_OK);
    host.block->GetParam(1, &hue);
    EXPECT_NEAR(hue.value.d, 60, 1.5);
    // The picked pixel is painted in its own colour, the others black.
    const IplImage& out = *host.scheduler.OutputImage(0);
    EXPECT_EQ(static_cast<unsigned char>(out.imageData[out.widthStep + 6]), bgr[0]);
    EXPECT_EQ(static_cast<unsigned char>(out.imageData[0]), 0);
    // A point outside the picture picks nothing.
    host.scheduler.SetMatrixValues(1, {40, -3});
    host.scheduler.timeStamp = 7;
    ASSERT_EQ(host.Execute(), S_OK);
    host.block->GetParam(1, &hue);
    EXPECT_NEAR(hue.value.d, 60, 1.5);
}

TEST(ExtractColor, RefusesOtherPicturesAndPoints) {
    AnalysisHost host(new CExtractColor);
    host.scheduler.SetInput(0, imagingtest::Format(4, 2, IPL_DEPTH_8U, 1));
    EXPECT_EQ(host.block->Init(), E_FAIL);
    AnalysisHost point(new CExtractColor);
    point.scheduler.SetInput(0, imagingtest::Format(4, 2, IPL_DEPTH_8U, 3));
    point.scheduler.SetMatrixInput(1, {1, 1, 2});
    EXPECT_EQ(point.Ready(), E_FAIL);
    EXPECT_EQ(
        host.TakeErrors(),
        std::vector<std::string>{"The input image can be only 24 bit RGB, channel order: BGR.\n"});
    EXPECT_EQ(
        point.TakeErrors(),
        std::vector<std::string>{"The Input vector must be an integer point (Row = 1, Col=2).\n"});
}

}  // namespace
}  // namespace analysistest
