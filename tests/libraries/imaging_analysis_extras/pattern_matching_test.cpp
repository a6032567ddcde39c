// PatternMatching: the combo items and the comparisons they name, the match picture's size, where
// a known pattern is found, and the pictures it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis_extras_ids.h"
#include "extras_pins.h"

namespace {

using extrastest::At;
using extrastest::FeedImage;
using extrastest::OutputImage;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kImage, kPattern };

TEST(PatternMatching, ItemsMapToTheirComparisonsAndBack) {
    GenericHost host(CLSID_AnalysisExtrasPatternMatching);
    EXPECT_EQ(host.GetInt(0), 0);
    for (int item : {0, 1, 2, 3, 4, 5}) {
        ASSERT_EQ(host.SetInt(0, item), S_OK);
        EXPECT_EQ(host.GetInt(0), item);
    }
    EXPECT_EQ(host.Info()->dwExecutionFlags, 0u);
}

// A picture of a ramp with the pattern's 5 x 4 block of distinct values copied in at (9, 6):
// every comparison finds it there (the least square difference, the highest normed scores).
TEST(PatternMatching, FindsThePatternWhereItWasCopied) {
    struct Case {
        int item;
        bool lowest;  // the best score is the lowest
    };
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (int depth : {IPL_DEPTH_8U, IPL_DEPTH_8S}) {
            GenericHost host(CLSID_AnalysisExtrasPatternMatching);
            host.Connect();
            IplImage* image = FeedImage(host.scheduler, kImage, {24, 18, depth});
            IplImage* pattern = FeedImage(host.scheduler, kPattern, {5, 4, depth});
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 24; ++x)
                    At<std::int8_t>(image, x, y) = (x * 3 + y * 5) % 50;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x) {
                    const auto v = static_cast<std::int8_t>(((x * 37 + y * 71) % 200) - 100);
                    At<std::int8_t>(pattern, x, y) = v;
                    At<std::int8_t>(image, 9 + x, 6 + y) = v;
                }
            ASSERT_EQ(host.SetInt(0, c.item), S_OK);
            ASSERT_EQ(host.Init(), S_OK);
            ASSERT_EQ(host.Execute(), S_OK);
            IplImage* match = OutputImage(host.scheduler);
            ASSERT_EQ(match->width, 20);
            ASSERT_EQ(match->height, 15);
            ASSERT_EQ(match->depth, IPL_DEPTH_32F);
            int bestX = -1;
            int bestY = -1;
            float best = 0;
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 20; ++x) {
                    const float v = At<float>(match, x, y);
                    if (bestX < 0 || (c.lowest ? v < best : v > best)) {
                        best = v;
                        bestX = x;
                        bestY = y;
                    }
                }
            EXPECT_EQ(bestX, 9) << depth;
            EXPECT_EQ(bestY, 6) << depth;
            EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
        }
    }
}

TEST(PatternMatching, InitRefusesWhatItCannotCompare) {
    struct Case {
        const char* name;
        extrastest::ImageFormat image, pattern;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"as large as the picture", {10, 8}, {10, 8}, nullptr},
        {"one pixel wider",
         {10, 8},
         {11, 8},
         "The pattern must be smaller or equal than the input image\n"},
        {"one pixel taller",
         {10, 8},
         {10, 9},
         "The pattern must be smaller or equal than the input image\n"},
        {"colour picture",
         {10, 8, IPL_DEPTH_8U, 3},
         {4, 4, IPL_DEPTH_8U, 3},
         "Input image must be monochrome, with 8 bits per pixel (signed or unsigned)\n"},
        {"16-bit picture",
         {10, 8, IPL_DEPTH_16S},
         {4, 4, IPL_DEPTH_16S},
         "Input image must be monochrome, with 8 bits per pixel (signed or unsigned)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AnalysisExtrasPatternMatching);
        host.Connect();
        FeedImage(host.scheduler, kImage, c.image);
        FeedImage(host.scheduler, kPattern, c.pattern);
        EXPECT_EQ(host.Init(), c.message == nullptr ? S_OK : E_FAIL);
        const auto errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
        if (c.message == nullptr) {
            EXPECT_TRUE(errors.empty());
            const auto format = extrastest::ImageRecord(host.scheduler.OutputInitData(0));
            EXPECT_EQ(format.iWidth, 1);
            EXPECT_EQ(format.iHeight, 1);
            EXPECT_EQ(format.iDepth, IPL_DEPTH_32F);
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{c.message});
        }
    }
}

}  // namespace
