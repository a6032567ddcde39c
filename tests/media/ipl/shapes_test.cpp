// iplGrayHistogram, iplDrawEllipse, iplDrawPolylines and iplFillPolygons: counts per level over the
// region (1-bit images as 0 and 1, summed over calls when accumulating), refused formats, and
// shapes drawn in the region's coordinates with the packed colour.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "image_fixture.h"
#include "media/ipl_shapes.h"

namespace {

using namespace ztr::ipl::testing;

int LitCount(const IplImage& image) {
    int lit = 0;
    for (double value : Elements(image))
        lit += value != 0 ? 1 : 0;
    return lit;
}

TEST(GrayHistogram, CountsTheLevelsOfTheRegion) {
    Image image = MakeImage({}, 8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            SetAt(*image, x, y, 0, x < 2 ? 3 : 250);
    std::vector<double> counts(256, 99.0);
    iplGrayHistogram(image.get(), 256, counts.data(), false);
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    EXPECT_EQ(counts[3], 8.0);
    EXPECT_EQ(counts[250], 24.0);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), 32.0) << "written over";
    iplGrayHistogram(image.get(), 256, counts.data(), true);
    EXPECT_EQ(counts[250], 48.0) << "summed";

    IplROI* roi = iplCreateROI(0, 0, 0, 2, 4);
    image->roi = roi;
    iplGrayHistogram(image.get(), 256, counts.data(), false);
    image->roi = nullptr;
    iplDeleteROI(roi);
    EXPECT_EQ(counts[3], 8.0);
    EXPECT_EQ(counts[250], 0.0);

    std::vector<double> narrow(4, 0.0);
    iplGrayHistogram(image.get(), 4, narrow.data(), false);
    EXPECT_EQ(narrow[3], 8.0) << "levels beyond the bins are not counted";
    EXPECT_EQ(std::accumulate(narrow.begin(), narrow.end(), 0.0), 8.0);
}

TEST(GrayHistogram, BitsAndSixteenBits) {
    Image bits = MakeImage({IPL_DEPTH_1U}, 11, 3);
    SetAt(*bits, 4, 1, 0, 1);
    SetAt(*bits, 10, 2, 0, 1);
    std::vector<double> two(2, 0.0);
    iplGrayHistogram(bits.get(), 2, two.data(), false);
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    EXPECT_EQ(two[0], 31.0);
    EXPECT_EQ(two[1], 2.0);

    Image deep = MakeImage({IPL_DEPTH_16U}, 5, 2);
    SetAt(*deep, 0, 0, 0, 65535);
    std::vector<double> all(65536, 0.0);
    iplGrayHistogram(deep.get(), 65536, all.data(), false);
    EXPECT_EQ(all[65535], 1.0);
    EXPECT_EQ(all[0], 9.0);
}

TEST(GrayHistogram, RefusesWhatItCannotCount) {
    struct Case {
        const char* name;
        Layout layout;
        int bins;
    };
    const Case cases[] = {
        {"three channels", {IPL_DEPTH_8U, 3}, 256},
        {"float", {IPL_DEPTH_32F}, 256},
        {"no bins", {}, 0},
        {"too many bins", {}, 65537},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = MakeImage(c.layout, 4, 4);
        std::vector<double> counts(4, 7.0);
        iplSetErrStatus(IPL_StsOk);
        iplGrayHistogram(image.get(), c.bins, counts.data(), false);
        EXPECT_NE(iplGetErrStatus(), IPL_StsOk);
        EXPECT_EQ(counts[0], 7.0) << "left as it was";
    }
    iplSetErrStatus(IPL_StsOk);
}

TEST(DrawShapes, PolygonsAndPolylinesInTheRegion) {
    Image image = MakeImage({IPL_DEPTH_8U, 3}, 30, 30);
    IplROI* roi = iplCreateROI(0, 10, 10, 20, 20);
    image->roi = roi;
    const IplPoint2D32s square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const int counts[] = {0, 4};
    iplFillPolygons(image.get(), square, counts, 2, 0x0000FF00);
    image->roi = nullptr;
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    EXPECT_EQ(LitCount(*image), 25) << "a 5 x 5 square, one channel of each pixel";
    EXPECT_EQ(At(*image, 10, 10, 1), 255.0) << "green, at the region's origin";
    EXPECT_EQ(At(*image, 14, 14, 1), 255.0);
    EXPECT_EQ(At(*image, 9, 10, 1), 0.0);

    image->roi = roi;
    iplDrawPolylines(image.get(), square, counts + 1, 1, false, 0x00FF0000, 1, false, 0);
    image->roi = nullptr;
    EXPECT_EQ(At(*image, 12, 10, 2), 255.0) << "red along the first side";
    EXPECT_EQ(At(*image, 10, 12, 2), 0.0) << "an open polyline has no closing side";

    const int negative[] = {-1};
    iplDrawPolylines(image.get(), square, negative, 1, true, 1, 1, false, 0);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsBadArg);
    iplSetErrStatus(IPL_StsOk);
    image->roi = nullptr;
    iplDeleteROI(roi);
}

TEST(DrawShapes, EllipsesFilledAndOutlined) {
    Image image = MakeImage({}, 40, 40);
    iplDrawEllipse(image.get(), 20, 20, 10, 5, 0, 0, 360, 200, -1, false, 0);
    ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
    EXPECT_EQ(At(*image, 29, 20), 200.0);
    EXPECT_EQ(At(*image, 20, 24), 200.0);
    EXPECT_EQ(At(*image, 20, 27), 0.0) << "the short axis is vertical";
    const int filled = LitCount(*image);

    Image outline = MakeImage({}, 40, 40);
    iplDrawEllipse(outline.get(), 20, 20, 10, 5, 90, 0, 360, 200, 1, false, 0);
    EXPECT_EQ(At(*outline, 20, 30), 200.0) << "turned a quarter";
    EXPECT_EQ(At(*outline, 20, 20), 0.0) << "an outline only";
    EXPECT_LT(LitCount(*outline), filled);

    Image smooth = MakeImage({}, 40, 40);
    iplDrawEllipse(smooth.get(), 20 * 4, 20 * 4, 10 * 4, 5 * 4, 0, 0, 360, 200, 1, true, 2);
    EXPECT_GT(LitCount(*smooth), 0);
    EXPECT_EQ(At(*smooth, 20, 20), 0.0) << "two fractional bits: the same ellipse";

    Image bits = MakeImage({IPL_DEPTH_1U}, 8, 8);
    iplDrawEllipse(bits.get(), 4, 4, 2, 2, 0, 0, 360, 1, 1, false, 0);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    iplSetErrStatus(IPL_StsOk);
}

}  // namespace
