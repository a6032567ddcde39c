// AlphaBlend, CopyColouredMask, MoveImg and VideoMixer: where the images land, which pixels take
// the colour, how far a shift goes, the mix at its ends and middle, and the formats refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extras_pins.h"
#include "fx_ids.h"

namespace {

using extrastest::At;
using extrastest::FeedImage;
using extrastest::Fill8;
using extrastest::OutputImage;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// Channel 0 of pixel (x, y) of a 3-channel image.
int Blue(IplImage* image, int x, int y) {
    return At<std::uint8_t>(image, 3 * x, y);
}

// Pixel (x, y) of the foreground is 100 + x + 10 y (x, y < 10), the background is 7.
void Pattern(IplImage* image) {
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            for (int c = 0; c < 3; ++c)
                At<std::uint8_t>(image, 3 * x + c, y) = static_cast<std::uint8_t>(100 + x + 10 * y);
}

enum { kForeground, kMask, kBackground };

TEST(AlphaBlend, OverPastesTheForegroundAtTheShiftClippedToTheBackground) {
    struct Case {
        const char* name;
        int dx, dy;
    };
    const Case cases[] = {
        {"inside", 10, 20},
        {"past the right and bottom", 35, 25},
        {"left of and above", -4, -3},
        {"wholly outside", 60, 0},
        {"wholly above", 0, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_FxAlphaBlend);
        host.Connect();
        IplImage* fg = FeedImage(host.scheduler, kForeground, {10, 8, IPL_DEPTH_8U, 3});
        IplImage* mask = FeedImage(host.scheduler, kMask, {10, 8});
        IplImage* bg = FeedImage(host.scheduler, kBackground, {40, 30, IPL_DEPTH_8U, 3});
        Pattern(fg);
        Fill8(mask, 255);
        Fill8(bg, 7);
        ASSERT_EQ(host.SetInt(1, c.dx), S_OK);
        ASSERT_EQ(host.SetInt(2, c.dy), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        ASSERT_NE(out, nullptr);
        int wrong = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const int fx = x - c.dx;
                const int fy = y - c.dy;
                const bool inside = fx >= 0 && fx < 10 && fy >= 0 && fy < 8;
                const int expected = inside ? 100 + fx + 10 * fy : 7;
                wrong += Blue(out, x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
        EXPECT_EQ(bg->roi, nullptr);
        EXPECT_EQ(fg->roi, nullptr);
    }
}

TEST(AlphaBlend, InitRefusesOtherChannelCounts) {
    struct Case {
        int fg, mask, bg;
    };
    for (const Case& c : {Case{1, 1, 3}, Case{3, 3, 3}, Case{3, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.fg) + std::to_string(c.mask) + std::to_string(c.bg));
        GenericHost host(CLSID_FxAlphaBlend);
        host.Connect();
        FeedImage(host.scheduler, kForeground, {10, 8, IPL_DEPTH_8U, c.fg});
        FeedImage(host.scheduler, kMask, {10, 8, IPL_DEPTH_8U, c.mask});
        FeedImage(host.scheduler, kBackground, {10, 8, IPL_DEPTH_8U, c.bg});
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{
                      "Error foreground image must have 3 channels, mask 1 and background 3"});
    }
}

TEST(CopyColouredMask, PaintsTheWhiteOfTheMaskOverTheDestination) {
    struct Case {
        double r, g, b;
        int expected[3];  // blue, green, red where the mask is white
    };
    // Green 0.5 of 255 is 127.5, rounded to nearest.
    const Case cases[] = {{1, 0, 0, {0, 0, 255}}, {0, 0.5, 1, {255, 128, 0}}};
    for (const Case& c : cases) {
        GenericHost host(CLSID_FxCopyColouredMask);
        host.Connect();
        IplImage* mask = FeedImage(host.scheduler, 0, {6, 4});
        IplImage* dest = FeedImage(host.scheduler, 1, {6, 4, IPL_DEPTH_8U, 3});
        ASSERT_EQ(host.SetDouble(0, c.r), S_OK);
        ASSERT_EQ(host.SetDouble(1, c.g), S_OK);
        ASSERT_EQ(host.SetDouble(2, c.b), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        Fill8(mask, 0);
        At<std::uint8_t>(mask, 2, 1) = 255;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 18; ++x)
                At<std::uint8_t>(dest, x, y) = 40 + x % 3;
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(At<std::uint8_t>(out, 3 * 2 + k, 1), c.expected[k]) << k;
            EXPECT_EQ(At<std::uint8_t>(out, 3 * 3 + k, 1), 40 + k) << k;
        }
    }
}

TEST(CopyColouredMask, RefusesFloatMultiChannelMasksAndGreyOrOtherSizedDestinations) {
    struct Case {
        const char* name;
        extrastest::ImageFormat mask, dest;
        HRESULT init, check;
        const char* message;
    };
    const Case cases[] = {
        {"float mask",
         {6, 4, IPL_DEPTH_32F},
         {6, 4, IPL_DEPTH_8U, 3},
         E_FAIL,
         S_OK,
         "CTestImgBlock::Init -- Floating point images are not supported"},
        {"colour mask",
         {6, 4, IPL_DEPTH_8U, 3},
         {6, 4, IPL_DEPTH_8U, 3},
         E_FAIL,
         S_OK,
         "::Init -- Just Single channel images"},
        {"grey destination", {6, 4}, {6, 4}, S_OK, E_FAIL, "::Init -- Dest must be 3 channels"},
        {"smaller destination",
         {30, 20},
         {12, 8, IPL_DEPTH_8U, 3},
         S_OK,
         E_FAIL,
         "::Init -- Dest must have the mask's size: the mask is 30 x 20, Dest 12 x 8"},
        {"larger destination",
         {30, 20},
         {40, 25, IPL_DEPTH_8U, 3},
         S_OK,
         E_FAIL,
         "::Init -- Dest must have the mask's size: the mask is 30 x 20, Dest 40 x 25"},
        {"destination as wide, less high",
         {30, 20},
         {30, 19, IPL_DEPTH_8U, 3},
         S_OK,
         E_FAIL,
         "::Init -- Dest must have the mask's size: the mask is 30 x 20, Dest 30 x 19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_FxCopyColouredMask);
        host.Connect();
        FeedImage(host.scheduler, 0, c.mask);
        FeedImage(host.scheduler, 1, c.dest);
        ASSERT_EQ(host.Init(), c.init);
        if (c.init == S_OK) {
            EXPECT_EQ(host.Check(), c.check);
        }
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

TEST(MoveImg, OutputIsTheInputShiftedWithBlackWhereNothingComes) {
    struct Case {
        const char* name;
        int dx, dy;
        int storedX, storedY;  // the parameters after the pass
    };
    const Case cases[] = {
        {"right and up", 5, -3, 5, -3},        {"left and down", -2, 4, -2, 4},
        {"the whole width", 12, 0, 12, 0},     {"far right, lowered", 100, 1, 12, 1},
        {"far left, raised", -100, 0, -12, 0}, {"far up, raised", 0, -50, 0, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_FxMoveImg);
        host.Connect();
        IplImage* in = FeedImage(host.scheduler, 0, {12, 9});
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                At<std::uint8_t>(in, x, y) = 1 + x + 12 * y;
        ASSERT_EQ(host.SetInt(0, c.dx), S_OK);
        ASSERT_EQ(host.SetInt(1, c.dy), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        int wrong = 0;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 12; ++x) {
                const int sx = x - c.storedX;
                const int sy = y - c.storedY;
                const bool inside = sx >= 0 && sx < 12 && sy >= 0 && sy < 9;
                wrong += At<std::uint8_t>(out, x, y) != (inside ? 1 + sx + 12 * sy : 0);
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(host.GetInt(0), c.storedX);
        EXPECT_EQ(host.GetInt(1), c.storedY);
        EXPECT_EQ(in->roi, nullptr);
        EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
    }
}

TEST(VideoMixer, MixesInWholeStepsOf255) {
    struct Case {
        double mix;
        int expected;  // image 1 = 200, image 2 = 100
    };
    // 0.5 gives 127 to each: 200 * 127 / 255 = 99.6 and 100 * 127 / 255 = 49.8, each rounded.
    const Case cases[] = {{1.0, 200}, {0.0, 100}, {0.5, 100 + 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mix);
        GenericHost host(CLSID_FxVideoMixer);
        host.Connect();
        IplImage* a = FeedImage(host.scheduler, 0, {6, 4, IPL_DEPTH_8U, 3});
        IplImage* b = FeedImage(host.scheduler, 1, {6, 4, IPL_DEPTH_8U, 3});
        Fill8(a, 200);
        Fill8(b, 100);
        ASSERT_EQ(host.SetDouble(0, c.mix), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(Blue(OutputImage(host.scheduler), 2, 1), c.expected);
    }
}

TEST(VideoMixer, InitRefusesImagesOfDifferentFormats) {
    const extrastest::ImageFormat others[] = {{7, 4, IPL_DEPTH_8U, 3},
                                              {6, 5, IPL_DEPTH_8U, 3},
                                              {6, 4, IPL_DEPTH_8U, 1},
                                              {6, 4, IPL_DEPTH_16S, 3},
                                              {6, 4, IPL_DEPTH_8U, 3, true}};
    for (const auto& other : others) {
        GenericHost host(CLSID_FxVideoMixer);
        host.Connect();
        FeedImage(host.scheduler, 0, {6, 4, IPL_DEPTH_8U, 3});
        FeedImage(host.scheduler, 1, other);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{
                      "CVideoMixer::Init -- The two images must be of the same size and depth!"});
    }
}

}  // namespace
