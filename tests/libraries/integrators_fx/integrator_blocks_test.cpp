// InfiniteIntegrator, FlatInfiniteIntegrator, ImageIntegrator and SimpleSumWReset: what each
// outputs frame after frame, what a reset clears, and the formats and windows they refuse.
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

constexpr int kReset = -1;  // a step of a sequence: the block's reset command, no frame

struct Step {
    int frame;     // a uniform frame's value, or kReset
    int expected;  // the output's pixel after it (ignored for a reset)
};

// Feeds the uniform frames and resets, checking the output pixel at (3, 2) after each frame.
void RunSteps(GenericHost& host, IplImage* in, int resetID, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        if (steps[i].frame == kReset) {
            ASSERT_EQ(host.Command(resetID), S_OK);
            continue;
        }
        Fill8(in, static_cast<std::uint8_t>(steps[i].frame));
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(At<std::uint8_t>(out, 3, 2), steps[i].expected);
    }
}

TEST(InfiniteIntegrator, RunningMeanRestartsAfterReset) {
    GenericHost host(CLSID_FxInfiniteIntegrator);
    host.Connect();
    IplImage* in = FeedImage(host.scheduler, 0, {8, 6});
    ASSERT_EQ(host.Init(), S_OK);
    RunSteps(host, in, 0, {{10, 10}, {20, 15}, {30, 20}, {kReset, 0}, {90, 90}, {30, 60}});
    const auto messages = host.manager.Texts(ZTRM_MESSAGE_LEVEL);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Hi everybody, I'm in the init phase\n", "reset\n"}));
}

TEST(FlatInfiniteIntegrator, OrOfEveryFrameSinceReset) {
    GenericHost host(CLSID_FxFlatInfiniteIntegrator);
    host.Connect();
    IplImage* in = FeedImage(host.scheduler, 0, {8, 6});
    ASSERT_EQ(host.Init(), S_OK);
    // 0x0F and 0xF0 are disjoint masks: their union is 0xFF; a reset forgets both.
    RunSteps(host, in, 0, {{0x0F, 0x0F}, {0xF0, 0xFF}, {0x00, 0xFF}, {kReset, 0}, {0x30, 0x30}});
    EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
}

TEST(ImageIntegrator, MeanOfTheWindowOnceFullOutputUntouchedBefore) {
    struct Case {
        const char* name;
        int outputDepth;  // combo item
        int expectedDepth;
    };
    const Case cases[] = {{"8U", 0, IPL_DEPTH_8U}, {"16S", 1, IPL_DEPTH_16S}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_FxImageIntegrator);
        host.Connect();
        IplImage* in = FeedImage(host.scheduler, 0, {8, 6});
        ASSERT_EQ(host.SetInt(0, 3), S_OK);
        ASSERT_EQ(host.SetInt(1, c.outputDepth), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(out->depth, c.expectedDepth);
        for (int y = 0; y < out->height; ++y)
            for (int x = 0; x < out->width; ++x)
                if (c.expectedDepth == IPL_DEPTH_8U)
                    At<std::uint8_t>(out, x, y) = 77;
                else
                    At<std::int16_t>(out, x, y) = 77;
        std::vector<int> seen;
        for (int value : {2, 4, 6, 8, 10}) {
            Fill8(in, static_cast<std::uint8_t>(value));
            ASSERT_EQ(host.Execute(), S_OK);
            seen.push_back(c.expectedDepth == IPL_DEPTH_8U ? At<std::uint8_t>(out, 3, 2)
                                                           : At<std::int16_t>(out, 3, 2));
        }
        EXPECT_EQ(seen, (std::vector<int>{77, 77, 4, 6, 8}));
        EXPECT_EQ(host.manager.Texts(ZTRM_MESSAGE_LEVEL),
                  std::vector<std::string>{"Inited integrator\n"});
    }
}

// "HowMany" accepts 0, but a window of no image has no mean: Init refuses it.
TEST(ImageIntegrator, InitRefusesAnEmptyWindow) {
    GenericHost host(CLSID_FxImageIntegrator);
    host.Connect();
    FeedImage(host.scheduler, 0, {8, 6});
    ASSERT_EQ(host.SetInt(0, 0), S_OK);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Image Integrator::Init -- HowMany must be at least 1.\n"});
}

TEST(SimpleSumWReset, RingSumsTheLastHowmanyMasks) {
    GenericHost host(CLSID_FxSimpleSumWReset);
    host.Connect();
    IplImage* in = FeedImage(host.scheduler, 0, {8, 6});
    ASSERT_EQ(host.SetInt(0, 3), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    // A, B, C, D = 1, 2, 4, 8: A, A+B, A+B+C, B+C+D; then saturation and a reset.
    RunSteps(host, in, 1,
             {{1, 1},
              {2, 3},
              {4, 7},
              {8, 14},
              {kReset, 0},
              {200, 200},
              {100, 255},
              {kReset, 0},
              {5, 5}});
}

TEST(Integrators, InitRefusesWhatTheyCannotHold) {
    struct Case {
        const char* name;
        REFCLSID block;
        extrastest::ImageFormat format;
        bool noInitData;
        const char* message;
    };
    const Case cases[] = {
        {"running mean without init data",
         CLSID_FxInfiniteIntegrator,
         {8, 6},
         true,
         "cvAcc::Init -- An error occurred while getting the init data.\n"},
        {"OR of float images",
         CLSID_FxFlatInfiniteIntegrator,
         {8, 6, IPL_DEPTH_32F},
         false,
         "CTestImgBlock::Init -- Floating point images are not supported"},
        {"OR without init data",
         CLSID_FxFlatInfiniteIntegrator,
         {8, 6},
         true,
         "CTestImgBlock::Init -- An error occurred while getting the init data.\n"},
        {"window without init data",
         CLSID_FxImageIntegrator,
         {8, 6},
         true,
         "Image Integrator::Init -- An error occurred while getting the init data.\n"},
        {"sum of colour images",
         CLSID_FxSimpleSumWReset,
         {8, 6, IPL_DEPTH_8U, 3},
         false,
         "CSimpleSum::Init -- Just single channel images allowed.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(c.block);
        host.Connect();
        if (!c.noInitData) {
            FeedImage(host.scheduler, 0, c.format);
        }
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

}  // namespace
