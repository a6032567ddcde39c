// SimpleSum, SimpleSumOfDifferences, WeightedSum and WeightedSumOfDifferences: which frames the
// sums hold, the weights' order, and the formats and weight vectors they refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extras_pins.h"
#include "imaging_extras_ids.h"

namespace {

using extrastest::At;
using extrastest::FeedImage;
using extrastest::OutputImage;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// The output's pixel after each of the frames (constant images of the given values).
std::vector<int> RunFrames(GenericHost& host, IplImage* in, const std::vector<int>& frames) {
    std::vector<int> seen;
    for (int value : frames) {
        extrastest::Fill8(in, static_cast<std::uint8_t>(value));
        EXPECT_EQ(host.Execute(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        seen.push_back(out == nullptr ? -1 : At<std::uint8_t>(out, 3, 2));
    }
    return seen;
}

TEST(SimpleSum, SumsTheLastHowmanyFrames) {
    GenericHost host(CLSID_ImagingExtrasSimpleSum);
    host.Connect();
    IplImage* in = FeedImage(host.scheduler, 0, {8, 6});
    ASSERT_EQ(host.SetInt(0, 3), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    // Constant 50 from the third frame on gives 150; later frames push the oldest out.
    EXPECT_EQ(RunFrames(host, in, {50, 50, 50, 50, 10, 10, 10, 100, 100, 100}),
              (std::vector<int>{50, 100, 150, 150, 110, 70, 30, 120, 210, 255}));
}

TEST(SimpleSumOfDifferences, SkipsTheFirstFrameOfEveryRunThenSumsDifferences) {
    GenericHost host(CLSID_ImagingExtrasSimpleSumOfDifferences);
    host.Connect();
    IplImage* in = FeedImage(host.scheduler, 0, {8, 6});
    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(host.Init(), S_OK);
        IplImage* out = OutputImage(host.scheduler);
        extrastest::Fill8(out, 77);
        // Rising by 10, 20, 30: the last two differences are summed (falling ones saturate to 0).
        EXPECT_EQ(RunFrames(host, in, {5, 15, 35, 65, 60}), (std::vector<int>{77, 10, 30, 50, 30}));
        ASSERT_EQ(host.Done(), S_OK);
    }
}

enum { kImage, kWeights };

TEST(WeightedSum, WeightZeroGoesWithTheNewestFrameOneWithTheOldest) {
    struct Case {
        const char* name;
        std::vector<int> weights;
        bool row;
        int expected;  // after frames 10, 20, 40 (oldest to newest)
    };
    const Case cases[] = {
        {"newest only", {255, 0, 0}, true, 40},
        {"oldest only", {0, 255, 0}, true, 10},
        {"second newest only, column", {0, 0, 255}, false, 20},
        // 40 & 0xF0 + 10 & 0xFF + 20 & 0x0F
        {"masked bits", {0xF0, 0xFF, 0x0F}, true, 32 + 10 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasWeightedSum);
        host.Connect();
        IplImage* in = FeedImage(host.scheduler, kImage, {8, 6});
        const int n = static_cast<int>(c.weights.size());
        extrastest::FeedIntMatrix(host.scheduler, kWeights, c.row ? 1 : n, c.row ? n : 1,
                                  c.weights);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        const std::vector<int> seen = RunFrames(host, in, {10, 20, 40});
        EXPECT_EQ(seen.back(), c.expected);
    }
}

TEST(WeightedSum, AnInvalidVectorGivesThePlainSum) {
    GenericHost host(CLSID_ImagingExtrasWeightedSum);
    host.Connect();
    IplImage* in = FeedImage(host.scheduler, kImage, {8, 6});
    IDTMatrix* weights = extrastest::FeedIntMatrix(host.scheduler, kWeights, 1, 2, {0, 0});
    weights->SetValidFlag(FALSE);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Check(), S_OK);
    EXPECT_EQ(RunFrames(host, in, {10, 20, 40}).back(), 60);
}

TEST(WeightedSums, CheckRefusesWhatIsNotAnIntegerVectorOfTheirLength) {
    struct Case {
        const char* name;
        REFCLSID block;
        bool real;
        int rows, columns;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"1 x 1 for WeightedSum", CLSID_ImagingExtrasWeightedSum, false, 1, 1,
         "CWeightedSum::Check -- The input vector must have at least two items.\n"},
        {"1 x 1 for the differences", CLSID_ImagingExtrasWeightedSumOfDifferences, false, 1, 1,
         nullptr},
        {"2 x 3", CLSID_ImagingExtrasWeightedSumOfDifferences, false, 2, 3,
         "CWeightedSumOfDifferences::Check -- The input must be a vector, not a matrix.\n"},
        {"2 x 3 for WeightedSum", CLSID_ImagingExtrasWeightedSum, false, 2, 3,
         "CWeightedSum::Check -- The input must be a vector, not a matrix.\n"},
        {"real vector", CLSID_ImagingExtrasWeightedSumOfDifferences, true, 1, 4,
         "CWeightedSumOfDifferences::Check -- The input vector must be a vector of integers.\n"},
        {"column of 4", CLSID_ImagingExtrasWeightedSum, false, 4, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(c.block);
        host.Connect();
        FeedImage(host.scheduler, kImage, {8, 6});
        host.scheduler.SetInput(kWeights, CLSID_DTMatrix,
                                extrastest::MatrixInit(c.real, c.rows, c.columns));
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), c.message == nullptr ? S_OK : E_FAIL);
        const auto errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
        if (c.message == nullptr)
            EXPECT_TRUE(errors.empty());
        else
            EXPECT_EQ(errors, std::vector<std::string>{c.message});
    }
}

TEST(ImageSums, InitRefusesAllButSingleChannelImages) {
    struct Case {
        REFCLSID block;
        const char* message;
    };
    const Case cases[] = {
        {CLSID_ImagingExtrasSimpleSum, "CSimpleSum::Init -- Just single channel images allowed.\n"},
        {CLSID_ImagingExtrasSimpleSumOfDifferences,
         "CSimpleSumOfDifferences::Init -- Just single channel images allowed.\n"},
        {CLSID_ImagingExtrasWeightedSum,
         "CWeightedSum::Init -- Just single channel images allowed.\n"},
        {CLSID_ImagingExtrasWeightedSumOfDifferences,
         "CWeightedSumOfDifferences::Init -- Just single channel images allowed.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GenericHost host(c.block);
        host.Connect();
        FeedImage(host.scheduler, 0, {8, 6, IPL_DEPTH_8U, 3});
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

// The weights mask by a bitwise AND, which float pixels do not have.
TEST(WeightedSums, InitRefusesFloatImages) {
    struct Case {
        REFCLSID block;
        const char* message;
    };
    const Case cases[] = {
        {CLSID_ImagingExtrasWeightedSum,
         "CWeightedSum::Init -- Floating point images cannot be masked by the weights.\n"},
        {CLSID_ImagingExtrasWeightedSumOfDifferences,
         "CWeightedSumOfDifferences::Init -- Floating point images cannot be masked by the "
         "weights.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GenericHost host(c.block);
        host.Connect();
        FeedImage(host.scheduler, kImage, {8, 6, IPL_DEPTH_32F});
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

TEST(WeightedSumOfDifferences, WeightsTheDifferencesAfterTheFirstFrame) {
    GenericHost host(CLSID_ImagingExtrasWeightedSumOfDifferences);
    host.Connect();
    IplImage* in = FeedImage(host.scheduler, kImage, {8, 6});
    extrastest::FeedIntMatrix(host.scheduler, kWeights, 1, 2, {255, 0});
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Check(), S_OK);
    extrastest::Fill8(OutputImage(host.scheduler), 77);
    // Only the newest difference counts.
    EXPECT_EQ(RunFrames(host, in, {5, 15, 45, 50}), (std::vector<int>{77, 10, 30, 5}));
}

}  // namespace
