// Extract, Split and MergeOffset: sizes and positions limited to the images (at Init, Check and
// run time), positions counted from the top of the image as it is seen whichever way it is
// stored, and what each output receives.
#include <gtest/gtest.h>

#include "extras_pins.h"
#include "imaging_extras_ids.h"

namespace {

using extrastest::At;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// Pixel (x, y) of a picture as it is seen, y from the top, whichever way it is stored.
std::uint8_t& Seen(IplImage* image, int x, int y) {
    const int line = image->origin == IPL_ORIGIN_BL ? image->height - 1 - y : y;
    return At<std::uint8_t>(image, x, line);
}

// Every pixel a number of its own: x + 10 y (mod 256) as seen.
void Number(IplImage* image) {
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            Seen(image, x, y) = static_cast<std::uint8_t>((x + 10 * y) % 256);
}

enum { kWidth, kHeight, kX, kY };

TEST(Extract, SizeAndPositionAreLimitedToTheImage) {
    struct Case {
        const char* name;
        int width, height, x, y;
        int outWidth, outHeight, limitedX, limitedY;
        bool warned;
    };
    const Case cases[] = {
        {"width past the image", 1000, 10, 5, 0, 640, 10, 0, 0, true},
        {"position past the edge", 100, 10, 600, 475, 100, 10, 540, 470, false},
        {"inside", 20, 30, 7, 9, 20, 30, 7, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasExtract);
        host.Connect();
        Number(extrastest::FeedImage(host.scheduler, 0, {640, 480}));
        for (auto [id, value] : {std::pair{kWidth, c.width}, std::pair{kHeight, c.height},
                                 std::pair{kX, c.x}, std::pair{kY, c.y}})
            ASSERT_EQ(host.SetInt(id, value), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        const ZTR_IMAGE_INIT_DATA out = extrastest::ImageRecord(host.scheduler.OutputInitData(0));
        EXPECT_EQ(out.iWidth, c.outWidth);
        EXPECT_EQ(out.iHeight, c.outHeight);
        EXPECT_EQ(host.GetInt(kX), c.limitedX);
        EXPECT_EQ(host.GetInt(kY), c.limitedY);
        EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL).size(), c.warned ? 1u : 0u);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* image = extrastest::OutputImage(host.scheduler);
        EXPECT_EQ(Seen(image, 0, 0), (c.limitedX + 10 * c.limitedY) % 256);
        EXPECT_EQ(Seen(image, c.outWidth - 1, c.outHeight - 1),
                  (c.limitedX + c.outWidth - 1 + 10 * (c.limitedY + c.outHeight - 1)) % 256);
    }
}

TEST(Extract, PositionCountsFromTheTopAsSeenAndFollowsRunTimeChanges) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        GenericHost host(CLSID_ImagingExtrasExtract);
        host.Connect();
        Number(extrastest::FeedImage(host.scheduler, 0, {20, 20, IPL_DEPTH_8U, 1, flipped}));
        ASSERT_EQ(host.SetInt(kWidth, 4), S_OK);
        ASSERT_EQ(host.SetInt(kHeight, 3), S_OK);
        ASSERT_EQ(host.SetInt(kY, 2), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* image = extrastest::OutputImage(host.scheduler);
        EXPECT_EQ(Seen(image, 0, 0), 20);
        ASSERT_EQ(host.SetInt(kX, 5), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(Seen(image, 0, 0), 25);
        // Past the image: held at the last position that fits.
        ASSERT_EQ(host.SetInt(kX, 100), S_OK);
        ASSERT_EQ(host.SetInt(kY, 100), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.GetInt(kX), 16);
        EXPECT_EQ(Seen(image, 0, 0), 16 + 170);
        EXPECT_EQ(Seen(image, 3, 2), 19 + 190);
        EXPECT_EQ(host.Done(), S_OK);
    }
}

struct SplitResult {
    std::vector<int> right;  // output 0, as seen, line after line
    std::vector<int> left;   // output 1
};

std::vector<int> SeenPixels(IplImage* image) {
    std::vector<int> pixels;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            pixels.push_back(Seen(image, x, y));
    return pixels;
}

SplitResult RunSplit(int mode, int x, int y, bool flipped, bool valid = true) {
    GenericHost host(CLSID_ImagingExtrasSplit);
    host.Connect();
    IplImage* in = extrastest::FeedImage(host.scheduler, 0, {4, 3, IPL_DEPTH_8U, 1, flipped});
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            Seen(in, col, row) = static_cast<std::uint8_t>(1 + col + 4 * row);
    IDTMatrix* point = extrastest::FeedIntMatrix(host.scheduler, 1, 1, 2, {x, y});
    point->SetValidFlag(valid ? TRUE : FALSE);
    EXPECT_EQ(host.SetInt(0, mode), S_OK);
    EXPECT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Check(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    EXPECT_EQ(extrastest::OutputImage(host.scheduler, 0)->roi, nullptr);
    return {SeenPixels(extrastest::OutputImage(host.scheduler, 0)),
            SeenPixels(extrastest::OutputImage(host.scheduler, 1))};
}

TEST(Split, LeftRightAndBottomTopInBothOrigins) {
    const std::vector<int> whole{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<int> zeros(12, 0);
    struct Case {
        const char* name;
        int mode, x, y;
        std::vector<int> right, left;
    };
    const Case cases[] = {
        {"columns at x = 1",
         0,
         1,
         0,
         {0, 2, 3, 4, 0, 6, 7, 8, 0, 10, 11, 12},
         {1, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0}},
        {"x = 0", 0, 0, 2, whole, zeros},
        {"x = width", 0, 4, 2, zeros, whole},
        {"x past the width", 0, 9, 0, zeros, whole},
        {"x below 0", 0, -3, 0, whole, zeros},
        {"lines at y = 1",
         1,
         0,
         1,
         {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"y = 0", 1, 3, 0, zeros, whole},
        {"y = height", 1, 3, 3, whole, zeros},
        {"y past the height", 1, 0, 50, whole, zeros},
    };
    for (bool flipped : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (flipped ? ", bottom-left" : ""));
            const SplitResult result = RunSplit(c.mode, c.x, c.y, flipped);
            EXPECT_EQ(result.right, c.right);
            EXPECT_EQ(result.left, c.left);
        }
    }
}

TEST(Split, InvalidPointGivesTwoBlackImages) {
    const SplitResult result = RunSplit(0, 2, 1, false, false);
    EXPECT_EQ(result.right, std::vector<int>(12, 0));
    EXPECT_EQ(result.left, std::vector<int>(12, 0));
}

TEST(Split, PointMustBeAnIntegerOneByTwoMatrix) {
    struct Case {
        gentest::Bytes matrix;
        std::string message;
    };
    const Case cases[] = {
        {extrastest::MatrixInit(false, 1, 3),
         "CImageSplitter::Check -- The input vector must be 2 columns x 1 row (2D point).\n"},
        {extrastest::MatrixInit(false, 2, 2),
         "CImageSplitter::Check -- The input vector must be 2 columns x 1 row (2D point).\n"},
        {extrastest::MatrixInit(true, 1, 2),
         "CImageSplitter::Check -- The input vector must be an integer 2D point.\n"},
    };
    for (const Case& c : cases) {
        GenericHost host(CLSID_ImagingExtrasSplit);
        host.Connect();
        extrastest::FeedImage(host.scheduler, 0, {4, 3});
        host.scheduler.SetInput(1, CLSID_DTMatrix, c.matrix);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

enum { kMergeX, kMergeY };

struct Merge {
    GenericHost host{CLSID_ImagingExtrasMergeOffset};
    IplImage* background = nullptr;

    Merge(extrastest::ImageFormat bg, extrastest::ImageFormat offset, int x, int y) {
        host.Connect();
        background = extrastest::FeedImage(host.scheduler, 0, bg);
        Number(extrastest::FeedImage(host.scheduler, 1, offset));
        EXPECT_EQ(host.SetInt(kMergeX, x), S_OK);
        EXPECT_EQ(host.SetInt(kMergeY, y), S_OK);
        EXPECT_EQ(host.Init(), S_OK);
    }
};

TEST(MergeOffset, CheckLimitsThePositionToTheOverlap) {
    Merge merge({640, 480}, {100, 100}, 600, 10);
    ASSERT_EQ(merge.host.Check(), S_OK);
    EXPECT_EQ(merge.host.GetInt(kMergeX), 540);
    EXPECT_EQ(merge.host.GetInt(kMergeY), 10);
    ASSERT_EQ(merge.host.Execute(), S_OK);
    EXPECT_EQ(Seen(merge.background, 540, 10), 0);
    EXPECT_EQ(Seen(merge.background, 639, 109), (99 + 990) % 256);
    EXPECT_EQ(Seen(merge.background, 541, 11), 11);
    EXPECT_EQ(Seen(merge.background, 539, 10), 0);
    EXPECT_EQ(merge.background->roi, nullptr);
}

// The offset image's top-left lands at (X, Y) of the background as it is seen, also when the
// offset image is taller than the background and both are stored bottom line first.
TEST(MergeOffset, PlacesTheTopLeftAsSeenInBothOrigins) {
    struct Case {
        const char* name;
        int bgWidth, bgHeight, offWidth, offHeight, y;
    };
    const Case cases[] = {{"smaller", 20, 20, 5, 4, 0},
                          {"smaller, lower", 20, 20, 5, 4, 3},
                          {"taller", 20, 10, 5, 30, 0}};
    for (bool flipped : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (flipped ? ", bottom-left" : ""));
            Merge merge({c.bgWidth, c.bgHeight, IPL_DEPTH_8U, 1, flipped},
                        {c.offWidth, c.offHeight, IPL_DEPTH_8U, 1, flipped}, 2, c.y);
            ASSERT_EQ(merge.host.Check(), S_OK);
            ASSERT_EQ(merge.host.Execute(), S_OK);
            const int visible = std::min(c.offHeight, c.bgHeight - c.y);
            for (int y = 0; y < visible; ++y)
                ASSERT_EQ(Seen(merge.background, 2 + 1, c.y + y), 1 + 10 * y) << "line " << y;
            if (c.y > 0) {
                EXPECT_EQ(Seen(merge.background, 3, c.y - 1), 0);
            }
            if (c.y + visible < c.bgHeight) {
                EXPECT_EQ(Seen(merge.background, 3, c.y + visible), 0);
            }
        }
    }
}

TEST(MergeOffset, PositionPastTheBackgroundAtRunTimeLeavesItUnchanged) {
    Merge merge({40, 30}, {10, 10}, 0, 0);
    ASSERT_EQ(merge.host.Check(), S_OK);
    merge.host.manager.ClearMessages();
    ASSERT_EQ(merge.host.SetInt(kMergeX, 40), S_OK);
    EXPECT_EQ(
        merge.host.manager.Texts(ZTRM_MESSAGE_LEVEL),
        std::vector<std::string>{"With the specified offset the images are not overlapping.\n"});
    ASSERT_EQ(merge.host.Execute(), S_OK);
    EXPECT_EQ(extrastest::Pixels8(merge.background), std::vector<int>(40 * 30, 0));
    EXPECT_EQ(merge.host.scheduler.Published(0).size(), 1u);
}

TEST(MergeOffset, RefusesImagesOfDifferentFormats) {
    struct Case {
        extrastest::ImageFormat offset;
        std::string message;
    };
    const Case cases[] = {
        {{10, 10, IPL_DEPTH_16U}, "The two images must have the same depth to merge them.\n"},
        {{10, 10, IPL_DEPTH_8U, 3},
         "The two images must have the same number of channels to merge them.\n"},
        {{10, 10, IPL_DEPTH_8U, 1, true},
         "The two images must have the same pixel order to merge them.\n"},
    };
    for (const Case& c : cases) {
        Merge merge({40, 30}, c.offset, 0, 0);
        EXPECT_EQ(merge.host.Check(), E_FAIL);
        EXPECT_EQ(merge.host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

}  // namespace
