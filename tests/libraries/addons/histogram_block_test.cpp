// ComputeHistogram: one bin per level of the image's depth, counts that sum to the pixels (or to
// the factor when normalised), summed over frames with "Do not clear", which switches normalising
// off in the editor, and refused formats.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "addons_ids.h"
#include "addons_test_pins.h"

namespace {

using addonstest::At;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kDoNotClear, kNormalize, kFactor, kRowVector };

double Sum(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

TEST(ComputeHistogram, BinsOfTheDepthInEitherLayout) {
    struct Case {
        const char* name;
        int depth;
        bool rowVector;
        int bins;
    };
    const Case cases[] = {
        {"8-bit column", IPL_DEPTH_8U, false, 256},
        {"8-bit row", IPL_DEPTH_8U, true, 256},
        {"1-bit", IPL_DEPTH_1U, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsComputeHistogram);
        host.Connect();
        ASSERT_EQ(host.SetInt(kRowVector, c.rowVector ? 1 : 0), S_OK);
        IplImage* image = addonstest::FeedImage(host.scheduler, 0, {16, 8, c.depth});
        ASSERT_EQ(host.Init(), S_OK);
        const gentest::Bytes format = host.scheduler.OutputInitData(0);
        EXPECT_EQ(format,
                  addonstest::MatrixInit(true, c.rowVector ? 1 : c.bins, c.rowVector ? c.bins : 1));
        if (c.depth == IPL_DEPTH_8U) {
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 8; ++y)
                    At(image, x, y) = static_cast<std::uint8_t>(x < 4 ? 7 : 200);
        } else {
            At(image, 0, 0) = 0x81;  // pixels 0 and 7 of the first row set
        }
        ASSERT_EQ(host.Execute(), S_OK);
        const std::vector<double> bins = addonstest::RealElements(host.scheduler.Output(0), c.bins);
        EXPECT_TRUE(addonstest::Valid(host.scheduler.Output(0)));
        EXPECT_EQ(Sum(bins), 128.0);
        if (c.depth == IPL_DEPTH_8U) {
            EXPECT_EQ(bins[7], 32.0);
            EXPECT_EQ(bins[200], 96.0);
        } else {
            EXPECT_EQ(bins[1], 2.0);
            EXPECT_EQ(bins[0], 126.0);
        }
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(ComputeHistogram, AccumulatesOrNormalises) {
    struct Case {
        const char* name;
        bool doNotClear, normalize;
        double factor;
        double sumAfterTwoFrames;
    };
    const Case cases[] = {
        {"each frame alone", false, false, 1.0, 64.0},
        {"summed over frames", true, false, 1.0, 128.0},
        {"normalised to 1", false, true, 1.0, 1.0},
        {"normalised to 10", false, true, 10.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsComputeHistogram);
        host.Connect();
        ASSERT_EQ(host.SetInt(kDoNotClear, c.doNotClear ? 1 : 0), S_OK);
        ASSERT_EQ(host.SetInt(kNormalize, c.normalize ? 1 : 0), S_OK);
        ASSERT_EQ(host.SetDouble(kFactor, c.factor), S_OK);
        addonstest::FeedImage(host.scheduler, 0, {8, 8});
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const std::vector<double> bins = addonstest::RealElements(host.scheduler.Output(0), 256);
        EXPECT_NEAR(Sum(bins), c.sumAfterTwoFrames, 1e-9);
        EXPECT_NEAR(bins[0], c.sumAfterTwoFrames, 1e-9) << "a black image";
        ASSERT_EQ(host.Done(), S_OK);
        ASSERT_EQ(host.Init(), S_OK) << "a new run starts from zero";
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_NEAR(Sum(addonstest::RealElements(host.scheduler.Output(0), 256)),
                    c.normalize ? c.factor : 64.0, 1e-9);
    }
}

TEST(ComputeHistogram, SummingSwitchesNormalisingOff) {
    GenericHost host(CLSID_AddOnsComputeHistogram);
    host.Connect();
    ASSERT_EQ(host.SetInt(kNormalize, 1), S_OK);
    host.manager.ClearCalls();
    ASSERT_EQ(host.SetInt(kDoNotClear, 1), S_OK);
    EXPECT_EQ(host.GetInt(kNormalize), 0);
    EXPECT_EQ(
        host.manager.Calls(),
        (std::vector<std::string>{"NotifyParamChange 1", "EnableParam 1 0", "EnableParam 2 0"}));
    host.manager.ClearCalls();
    ASSERT_EQ(host.SetInt(kDoNotClear, 0), S_OK);
    EXPECT_EQ(host.GetInt(kNormalize), 0) << "not switched back on";
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"EnableParam 1 1", "EnableParam 2 1"}));
}

TEST(ComputeHistogram, InitRefusesWhatItCannotCount) {
    struct Case {
        const char* name;
        int depth, channels;
        const char* error;
    };
    const Case cases[] = {
        {"three channels", IPL_DEPTH_8U, 3,
         "CComputeHistogram::Init - This block works just on single channel images\n"},
        {"signed depth", IPL_DEPTH_16S, 1,
         "CComputeHistogram::Init -- Error in creating the histogram structure.\n"},
        {"32-bit depth", IPL_DEPTH_32F, 1,
         "CComputeHistogram::Init -- Error in creating the histogram structure.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsComputeHistogram);
        host.Connect();
        addonstest::FeedImage(host.scheduler, 0, {8, 8, c.depth, c.channels});
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.error});
    }
    GenericHost host(CLSID_AddOnsComputeHistogram);
    host.Connect();
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CComputeHistogram::Init -- An error occurred while getting the init data.\n"});
}

}  // namespace
