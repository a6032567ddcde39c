// EnhancedBkgSub: the silhouette against numpy for each accepted depth and for the parameter
// values that change the rule (no levels, a negative step, extremes), the Init refusals with their
// texts, floating-point images, and frames of another format while running.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "background_subtraction.h"
#include "image_fixture.h"
#include "image_host.h"
#include "image_oracle.h"

namespace {

using imagingtest::BlockUnderTest;
using imagingtest::Format;
using imagingtest::OracleCase;
using ztr::ipl::testing::At;
using ztr::ipl::testing::SetAt;

constexpr int kLevels = 0;
constexpr int kMin = 1;
constexpr int kMax = 2;
constexpr int kWidth = 16;
constexpr int kHeight = 12;

double HighestOf(int depth) {
    return depth == IPL_DEPTH_16U ? 65535.0 : 255.0;
}

// A background that covers the depth's range and a live image that differs from it by amounts
// on both sides of every threshold (and not at all at some pixels).
void FillPair(IplImage& live, IplImage& background, int seed) {
    const double highest = HighestOf(live.depth);
    const double unit = highest / 255.0;
    for (int y = 0; y < live.height; ++y) {
        for (int x = 0; x < live.width; ++x) {
            for (int c = 0; c < live.nChannels; ++c) {
                const int k = x + y * live.width + c * 7 + seed;
                const double b = (k * 37) % 256 * unit;
                const double d = ((k * 11) % 53 - 26) * 5 * unit;
                SetAt(background, x, y, c, b);
                SetAt(live, x, y, c, std::min(highest, std::max(0.0, b + d)));
            }
        }
    }
}

struct SilhouetteCase {
    const char* name;
    int depth;
    int channels;
    int levels;
    int minThreshold;
    int maxThreshold;
};

class EnhancedBkgSubTest : public ::testing::Test {
protected:
    EnhancedBkgSubTest() {
        live = host.scheduler.SetInput(0, Format(kWidth, kHeight, IPL_DEPTH_8U, 1));
        background = host.scheduler.SetInput(1, Format(kWidth, kHeight, IPL_DEPTH_8U, 1));
    }

    BlockUnderTest host{new CEnhancedBkgSub};
    IplImage* live;
    IplImage* background;
};

TEST(EnhancedBkgSub, SilhouettesAgreeWithNumpy) {
    const SilhouetteCase cases[] = {
        {"defaults_8u", IPL_DEPTH_8U, 1, 35, 80, 190},
        {"colour_8u", IPL_DEPTH_8U, 3, 10, 0, 100},
        {"grey_16u", IPL_DEPTH_16U, 1, 20, 0, 20000},
        {"colour_16u", IPL_DEPTH_16U, 3, 35, 80, 190},
        {"no_levels_8u", IPL_DEPTH_8U, 1, 0, 80, 190},
        {"max_below_min_8u", IPL_DEPTH_8U, 1, 35, 190, 80},
        {"one_level_8u", IPL_DEPTH_8U, 3, 1, 0, 60},
        // The step (INT_MIN - 0) / -1 does not fit an int: the block holds it to INT_MAX.
        {"extreme_parameters_8u", IPL_DEPTH_8U, 1, -1, 0, INT_MIN},
    };
    for (const SilhouetteCase& c : cases) {
        SCOPED_TRACE(c.name);
        BlockUnderTest host(new CEnhancedBkgSub);
        IplImage* live = host.scheduler.SetInput(0, Format(kWidth, kHeight, c.depth, c.channels));
        IplImage* background =
            host.scheduler.SetInput(1, Format(kWidth, kHeight, c.depth, c.channels));
        ASSERT_EQ(host.SetInt(kLevels, c.levels), S_OK);
        ASSERT_EQ(host.SetInt(kMin, c.minThreshold), S_OK);
        ASSERT_EQ(host.SetInt(kMax, c.maxThreshold), S_OK);
        ASSERT_EQ(host.Ready(), S_OK);
        // Two frames: the second runs on the working images the first made.
        for (int frame = 0; frame < 2; ++frame) {
            FillPair(*live, *background, frame * 5);
            ASSERT_EQ(host.Execute(), S_OK);
            OracleCase oracle(std::string(c.name) + "_" + std::to_string(frame));
            oracle.Save("live", *live);
            oracle.Save("background", *background);
            oracle.Save("out", *host.scheduler.OutputImage(0));
            oracle.SaveValues("params", {double(c.levels), double(c.minThreshold),
                                         double(c.maxThreshold), HighestOf(c.depth)});
            oracle.ExpectAgreement("background_subtraction_oracle.py", "silhouette");
            // Without levels every frame says so, at the message level, and goes on.
            const std::vector<blockhost::HostMessage> messages = host.TakeMessages();
            if (c.levels == 0) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].text, "Divion By Zero\n");
                EXPECT_EQ(messages[0].level, ZTRM_MESSAGE_LEVEL);
            } else {
                EXPECT_TRUE(messages.empty());
            }
        }
        EXPECT_EQ(host.scheduler.Publications(0), 2);
        EXPECT_EQ(host.block->Done(), S_OK);
    }
}

// The defaults (35 levels, 80, 190) give a step of 3. The layer's scaled product rounds: a
// background of 100 is level 14 (100 x 35 / 255 = 13.7), threshold 42.
TEST_F(EnhancedBkgSubTest, DefaultThresholdsGrowWithTheBackgroundsBrightness) {
    EXPECT_EQ(CEnhancedBkgSub::ThresholdStep(35, 80, 190), 3);
    ASSERT_EQ(host.Ready(), S_OK);
    struct Pixel {
        double background;
        double live;
        double silhouette;
    } pixels[] = {
        {0, 1, 255},                   // level 0: any difference counts
        {255, 150, 0},                 // level 35, threshold 105: a difference of 105 is not enough
        {255, 149, 255},               // 106 is
        {100, 200, 255},               // threshold 42
        {100, 130, 0},                 // a difference of 30
        {100, 142, 0},                 // exactly the threshold
        {100, 143, 255}, {77, 77, 0},  // equal images give nothing
    };
    for (int i = 0; i < static_cast<int>(std::size(pixels)); ++i) {
        SetAt(*background, i, 0, 0, pixels[i].background);
        SetAt(*live, i, 0, 0, pixels[i].live);
    }
    ASSERT_EQ(host.Execute(), S_OK);
    const IplImage* out = host.scheduler.OutputImage(0);
    for (int i = 0; i < static_cast<int>(std::size(pixels)); ++i)
        EXPECT_EQ(At(*out, i, 0), pixels[i].silhouette) << "pixel " << i;
    EXPECT_EQ(At(*out, kWidth - 1, kHeight - 1), 0);  // both images 0 there
}

TEST(EnhancedBkgSub, InitRefusesImagesThatDoNotMatchWithTheFirstRule) {
    const char* depth =
        "The two images must have the same depth to perform background subtraction\n";
    const char* channels =
        "The two images must have the same number of channels to perform background "
        "subtraction\n";
    const char* size =
        "The two images must have the same dimensions to perform background subtraction\n";
    struct Case {
        ZTR_IMAGE_INIT_DATA live;
        ZTR_IMAGE_INIT_DATA background;
        const char* message;
    } cases[] = {
        {Format(16, 12, IPL_DEPTH_8U, 1), Format(16, 12, IPL_DEPTH_16U, 1), depth},
        {Format(16, 12, IPL_DEPTH_8U, 1), Format(16, 12, IPL_DEPTH_8U, 3), channels},
        {Format(16, 12, IPL_DEPTH_8U, 3), Format(16, 10, IPL_DEPTH_8U, 3), size},
        {Format(16, 12, IPL_DEPTH_8U, 3), Format(8, 12, IPL_DEPTH_8U, 3), size},
        // Depth comes first, then the channels.
        {Format(16, 12, IPL_DEPTH_8U, 1), Format(8, 6, IPL_DEPTH_16U, 3), depth},
        {Format(16, 12, IPL_DEPTH_8U, 1), Format(8, 6, IPL_DEPTH_8U, 3), channels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        BlockUnderTest host(new CEnhancedBkgSub);
        host.scheduler.SetInput(0, c.live);
        host.scheduler.SetInput(1, c.background);
        EXPECT_EQ(host.block->Init(), E_FAIL);
        EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{c.message});
        // The output is declared with the live image's format before the check.
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
        EXPECT_EQ(declared.iWidth, c.live.iWidth);
        EXPECT_EQ(declared.iDepth, c.live.iDepth);
    }

    BlockUnderTest noBackground(new CEnhancedBkgSub);
    noBackground.scheduler.SetInput(0, Format(16, 12, IPL_DEPTH_8U, 1));
    EXPECT_EQ(noBackground.block->Init(), E_FAIL);
    EXPECT_TRUE(noBackground.TakeMessages().empty());
}

// The scaled product the levels come from refuses floating point: each frame reports that once
// and the silhouette is still published.
TEST(EnhancedBkgSub, FloatImagesReportTheLevelErrorAtEachFrame) {
    BlockUnderTest host(new CEnhancedBkgSub);
    host.scheduler.SetInput(0, Format(kWidth, kHeight, IPL_DEPTH_32F, 1));
    host.scheduler.SetInput(1, Format(kWidth, kHeight, IPL_DEPTH_32F, 1));
    ASSERT_EQ(host.Ready(), S_OK);
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_EQ(host.Execute(), S_OK);
        const std::vector<std::string> errors = host.TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].back(), '\n');
        EXPECT_EQ(host.scheduler.Publications(0), frame);
    }
}

TEST_F(EnhancedBkgSubTest, FramesOfAnotherFormatAreRefusedWithOneMessage) {
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.scheduler.Publications(0), 1);

    // The live image's producer makes it anew at another size, then the background changes depth.
    host.scheduler.ReplaceInputImage(0, Format(kWidth / 2, kHeight, IPL_DEPTH_8U, 1));
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.TakeErrors().size(), 1u);
    EXPECT_EQ(host.scheduler.Publications(0), 1);

    host.scheduler.ReplaceInputImage(0, Format(kWidth, kHeight, IPL_DEPTH_8U, 1));
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Publications(0), 2);
    host.scheduler.ReplaceInputImage(1, Format(kWidth, kHeight, IPL_DEPTH_16U, 1));
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.TakeErrors().size(), 1u);
    EXPECT_EQ(host.scheduler.Publications(0), 2);
}

TEST_F(EnhancedBkgSubTest, AFailedLockStopsTheBlockWithItsInputsUnlocked) {
    ASSERT_EQ(host.Ready(), S_OK);
    host.scheduler.RefuseOutputLock(0);
    host.manager.record.Clear();
    host.scheduler.record.Clear();
    EXPECT_EQ(host.Execute(), E_FAIL);
    EXPECT_EQ(host.scheduler.CountOf("LockInput"), 2);
    EXPECT_EQ(host.scheduler.CountOf("UnlockInput"), 2);
}

TEST_F(EnhancedBkgSubTest, DeclaresItsPinsAndTakesAnyIntegerParameter) {
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
    ASSERT_EQ(info->iNumInputs, 2);
    EXPECT_STREQ(info->pInput[0].pchName, "LiveImage");
    EXPECT_EQ(info->pInput[0].dwFlags, ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
    EXPECT_STREQ(info->pInput[1].pchName, "BgndImage");
    EXPECT_EQ(info->pInput[1].dwFlags, ZTRIF_REQUIRED_INITIALIZATION);
    ASSERT_EQ(info->iNumOutputs, 1);
    EXPECT_STREQ(info->pOutput[0].pchName, "SilhouetteImage");
    EXPECT_EQ(info->pOutput[0].iInPlaceNdx, -1);
    EXPECT_STREQ(info->pchInfo,
                 "Perform background subtraction and binarization, applying multiple thresholds.");
    ASSERT_EQ(info->iNumParams, 3);
    const struct {
        const char* name;
        DWORD flags;
        int value;
    } params[] = {{"Num thresh levels", 7, 35}, {"Min Thresh", 6, 80}, {"Max Thresh", 6, 190}};
    for (int id = 0; id < 3; ++id) {
        EXPECT_STREQ(info->pParam[id].pchName, params[id].name);
        EXPECT_EQ(info->pParam[id].type, ZTRP_INTEGER_PARAM);
        EXPECT_EQ(info->pParam[id].dwFlags, params[id].flags);
        EXPECT_EQ(host.GetInt(id), params[id].value);
        ASSERT_EQ(host.SetInt(id, -1000 - id), S_OK);
        EXPECT_EQ(host.GetInt(id), -1000 - id);
    }
    EXPECT_EQ(host.SetInt(3, 1), E_FAIL);
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block->GetParam(3, &value), E_FAIL);
    EXPECT_EQ(CEnhancedBkgSub::ThresholdStep(0, 80, 190), 0);
    EXPECT_EQ(CEnhancedBkgSub::ThresholdStep(-1, 0, INT_MIN), INT_MAX);
    EXPECT_EQ(CEnhancedBkgSub::ThresholdStep(1, INT_MAX, INT_MIN), INT_MIN);
    EXPECT_EQ(CEnhancedBkgSub::ThresholdStep(7, 10, -10), -2);
}

}  // namespace
