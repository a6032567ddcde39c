// Merge: where each image lands for both modes and origins and the merged size, against numpy
// over what the output held before (the rest is not cleared); the three refusals in their order;
// the icon following "Mode".
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "geometry_merge.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

using ztr::ipl::testing::FillPattern;

ZTR_IMAGE_INIT_DATA Image(int width, int height, int depth, int channels, bool bottomLeft) {
    ZTR_IMAGE_INIT_DATA format = Format(width, height, depth, channels);
    format.bFlipped = bottomLeft ? TRUE : FALSE;
    return format;
}

TEST(Merge, PlacesImageOneLeftOfOrAboveImageTwoAgainstTheTopEdge) {
    struct Case {
        int mode;
        bool bottomLeft;
        int aw, ah, bw, bh;
        int depth, channels;
        int width, height;   // merged
        int x1, y1, x2, y2;  // memory positions of image 1 and image 2
    } const cases[] = {
        // The second image in the top-right corner, the area below it as the output held it.
        {CMerge::kHorizontal, false, 320, 240, 160, 120, IPL_DEPTH_8U, 1, 480, 240, 0, 0, 320, 0},
        {CMerge::kHorizontal, false, 5, 3, 4, 6, IPL_DEPTH_8U, 3, 9, 6, 0, 0, 5, 0},
        // Bottom-left: the picture's top is the last memory rows.
        {CMerge::kHorizontal, true, 5, 3, 4, 6, IPL_DEPTH_8U, 3, 9, 6, 0, 3, 5, 0},
        {CMerge::kHorizontal, true, 5, 6, 4, 3, IPL_DEPTH_16U, 1, 9, 6, 0, 0, 5, 3},
        {CMerge::kVertical, false, 5, 3, 7, 4, IPL_DEPTH_16U, 1, 7, 7, 0, 0, 0, 3},
        {CMerge::kVertical, true, 5, 3, 7, 4, IPL_DEPTH_8U, 3, 7, 7, 0, 4, 0, 0},
        {CMerge::kVertical, false, 6, 2, 6, 2, IPL_DEPTH_32F, 1, 6, 4, 0, 0, 0, 2},
    };
    OracleCase oracle("merge");
    std::ostringstream manifest;
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = CaseName('g', n++);
        BlockUnderTest host(new CMerge);
        ASSERT_EQ(host.SetInt(0, c.mode), S_OK) << name;
        IplImage* a =
            host.scheduler.SetInput(0, Image(c.aw, c.ah, c.depth, c.channels, c.bottomLeft));
        IplImage* b =
            host.scheduler.SetInput(1, Image(c.bw, c.bh, c.depth, c.channels, c.bottomLeft));
        ASSERT_TRUE(a != nullptr && b != nullptr) << name;
        FillForConversion(*a, n);
        FillForConversion(*b, n + 50);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared)) << name;
        EXPECT_EQ(declared.iWidth, c.width) << name;
        EXPECT_EQ(declared.iHeight, c.height) << name;
        EXPECT_EQ(declared.bFlipped, c.bottomLeft ? TRUE : FALSE) << name;
        IplImage* merged = host.scheduler.OutputImage(0);
        ASSERT_NE(merged, nullptr) << name;
        FillPattern(*merged, n + 100);
        oracle.Save("before_" + name, *merged);
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        EXPECT_EQ(merged->roi, nullptr) << name << ": the output's own region is given back";
        oracle.Save("a_" + name, *a);
        oracle.Save("b_" + name, *b);
        oracle.Save("out_" + name, *merged);
        manifest << name << " " << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2 << "\n";
        EXPECT_EQ(host.block->Done(), S_OK) << name;
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("geometry_oracle.py", "merge");
}

TEST(Merge, RefusesImagesThatDisagreeInTheCheckOrder) {
    const std::string depth = "The two images must have the same depth to merge them.\n";
    const std::string channels =
        "The two images must have the same number of channels to merge them.\n";
    const std::string order = "The two images must have the same pixel order to merge them.\n";
    ZTR_IMAGE_INIT_DATA planar = Format(4, 4, IPL_DEPTH_8U, 3);
    planar.bPixelOrder = FALSE;
    struct Case {
        ZTR_IMAGE_INIT_DATA b;
        std::string message;
    } const cases[] = {
        {Format(4, 4, IPL_DEPTH_16U, 1), depth},  // channels differ too: depth comes first
        {Format(4, 4, IPL_DEPTH_8U, 1), channels},
        {planar, order},
        {Image(4, 4, IPL_DEPTH_8U, 3, true), order},  // only the origin differs
    };
    for (const Case& c : cases) {
        BlockUnderTest host(new CMerge);
        host.scheduler.SetInput(0, Format(4, 4, IPL_DEPTH_8U, 3));
        host.scheduler.SetInput(1, c.b);
        EXPECT_EQ(host.block->Init(), E_FAIL) << c.message;
        EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{c.message});
        ZTR_IMAGE_INIT_DATA declared{};
        EXPECT_FALSE(host.scheduler.DeclaredFormat(0, &declared)) << c.message;
    }
    BlockUnderTest oneImage(new CMerge);
    oneImage.scheduler.SetInput(0, Format(4, 4, IPL_DEPTH_8U, 3));
    EXPECT_EQ(oneImage.block->Init(), E_FAIL);
    EXPECT_TRUE(oneImage.TakeMessages().empty());
}

TEST(Merge, TheIconFollowsTheModeAndOtherModesAreRefused) {
    BlockUnderTest host(new CMerge);
    host.TakeIcons();
    ASSERT_EQ(host.SetInt(0, CMerge::kVertical), S_OK);
    EXPECT_EQ(host.TakeIcons(), std::vector<int>{1});
    EXPECT_EQ(host.SetInt(0, 2), E_FAIL);
    EXPECT_EQ(host.SetInt(0, -1), E_FAIL);
    EXPECT_TRUE(host.TakeIcons().empty());
    EXPECT_EQ(host.GetInt(0), CMerge::kVertical);
}

// Init again without Done makes the regions anew (the sanitizer's leak check sees the old ones
// go).
TEST(Merge, InitAgainKeepsOnlyTheNewRegions) {
    BlockUnderTest host(new CMerge);
    host.scheduler.SetInput(0, Format(3, 2, IPL_DEPTH_8U, 1));
    host.scheduler.SetInput(1, Format(3, 2, IPL_DEPTH_8U, 1));
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.SetInt(0, CMerge::kVertical), S_OK);
    ASSERT_EQ(host.Ready(), S_OK);
    ZTR_IMAGE_INIT_DATA declared{};
    ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
    EXPECT_EQ(declared.iWidth, 3);
    EXPECT_EQ(declared.iHeight, 4);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_TRUE(host.TakeErrors().empty());
}

}  // namespace
}  // namespace imagingtest
