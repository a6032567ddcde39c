// ReduceBits against numpy with each dithering code, its noise, the depths Init refuses, and the
// bound of "Levels" following the width of the data.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "image_host.h"
#include "image_oracle.h"
#include "reduce_bits.h"

namespace imagingtest {
namespace {

// "destination depth" and "Dithering type" indices, and the parameter ids.
enum { kSameAsInput, kOneBit, kEightBit, kSixteenBit, kThirtyTwoBitSigned };
enum { kNoDithering, kFloydSteinberg, kJarvisJudiceNinke, kStucki };
enum { kDepthParam, kNoiseParam, kDitheringParam, kLevelsParam };

const char* DitheringName(int index) {
    constexpr const char* kNames[] = {"none", "fs", "jjn", "stucki"};
    return kNames[index];
}

double LevelsBound(IZontaraBlock* block) {
    ZTR_BLOCK_INFO* info = nullptr;
    EXPECT_EQ(block->GetBlockInfo(&info), S_OK);
    return info->pParam[kLevelsParam].dMax;
}

// How often the block told the host that "Levels" changed, since the last call.
int LevelsNotices(BlockUnderTest& host) {
    int notices = 0;
    for (const auto& call : host.manager.record.Take()) {
        if (call.name == "NotifyParamChange" && call.args == std::vector<std::string>{"3"})
            ++notices;
    }
    return notices;
}

TEST(ReduceBits, EachDitheringAgreesWithTheOracle) {
    const struct {
        int depth;
        int channels;
        int index;
        int outputDepth;
        int levels;
        int dithering;
    } cases[] = {
        {IPL_DEPTH_8U, 1, kSameAsInput, IPL_DEPTH_8U, 4, kNoDithering},
        {IPL_DEPTH_8U, 1, kSameAsInput, IPL_DEPTH_8U, 4, kFloydSteinberg},
        {IPL_DEPTH_8U, 1, kSameAsInput, IPL_DEPTH_8U, 4, kJarvisJudiceNinke},
        {IPL_DEPTH_8U, 1, kSameAsInput, IPL_DEPTH_8U, 4, kStucki},
        {IPL_DEPTH_8U, 3, kEightBit, IPL_DEPTH_8U, 3, kFloydSteinberg},
        {IPL_DEPTH_16U, 1, kEightBit, IPL_DEPTH_8U, 5, kFloydSteinberg},
        {IPL_DEPTH_8U, 1, kOneBit, IPL_DEPTH_1U, 2, kStucki},
        {IPL_DEPTH_16S, 1, kSameAsInput, IPL_DEPTH_16S, 7, kJarvisJudiceNinke},
        {IPL_DEPTH_32S, 1, kSixteenBit, IPL_DEPTH_16U, 3, kStucki},
        {IPL_DEPTH_16U, 2, kSixteenBit, IPL_DEPTH_16U, 257, kNoDithering},
    };
    OracleCase oracle("reduce_bits");
    std::ostringstream manifest;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = CaseName('r', n++);
        BlockUnderTest host(new CReduceBits);
        ASSERT_EQ(host.SetInt(kDepthParam, c.index), S_OK) << name;
        ASSERT_EQ(host.SetInt(kDitheringParam, c.dithering), S_OK) << name;
        ASSERT_EQ(host.SetInt(kLevelsParam, c.levels), S_OK) << name;
        IplImage* src = host.scheduler.SetInput(0, Format(12, 6, c.depth, c.channels));
        FillForConversion(*src, n);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
        EXPECT_EQ(declared.iDepth, c.outputDepth) << name;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << " " << DepthName(c.depth) << " " << DepthName(c.outputDepth) << " "
                 << host.GetInt(kLevelsParam) << " " << DitheringName(c.dithering) << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("threshold_oracle.py", "reduce_bits");
}

// Noise moves a value by up to a step, the same at every frame.
TEST(ReduceBits, NoiseStaysWithinAStepAndRepeats) {
    const auto run = [](int noise, int frames) {
        BlockUnderTest host(new CReduceBits);
        EXPECT_EQ(host.SetInt(kNoiseParam, noise), S_OK);
        EXPECT_EQ(host.SetInt(kLevelsParam, 6), S_OK);
        IplImage* src = host.scheduler.SetInput(0, Format(16, 8, IPL_DEPTH_8U, 1));
        FillForConversion(*src, 4);
        EXPECT_EQ(host.Ready(), S_OK);
        std::vector<double> first;
        for (int frame = 0; frame < frames; ++frame) {
            EXPECT_EQ(host.Execute(), S_OK);
            const std::vector<double> out =
                ztr::ipl::testing::Elements(*host.scheduler.OutputImage(0));
            if (frame == 0)
                first = out;
            else
                EXPECT_EQ(out, first) << "frame " << frame;
        }
        EXPECT_TRUE(host.TakeErrors().empty());
        return first;
    };
    const std::vector<double> clean = run(0, 1);
    const std::vector<double> noisy = run(100, 3);
    ASSERT_EQ(clean.size(), noisy.size());
    constexpr double kStep = 255.0 / 5;
    int moved = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        EXPECT_LE(std::abs(noisy[i] - clean[i]), kStep + 0.5) << i;
        moved += noisy[i] != clean[i] ? 1 : 0;
    }
    EXPECT_GT(moved, 0);
}

TEST(ReduceBits, InitRefusesAWiderOrMultichannelOneBitOutput) {
    const std::string kSingleChannel =
        "Source image must have a single channel to be converted to depth 1\n";
    const std::string kIncrease = "Cannot increase depth, only reduce or leave unchanged\n";
    const struct {
        int depth;
        int channels;
        int index;
        std::string message;  // empty: accepted
    } cases[] = {
        {IPL_DEPTH_8U, 3, kOneBit, kSingleChannel},
        {IPL_DEPTH_8U, 1, kSixteenBit, kIncrease},
        {IPL_DEPTH_16S, 1, kThirtyTwoBitSigned, kIncrease},
        {IPL_DEPTH_1U, 1, kEightBit, kIncrease},
        {IPL_DEPTH_32S, 1, kEightBit, ""},
        {IPL_DEPTH_8S, 1, kEightBit, ""},  // the widths compare without the sign
        {IPL_DEPTH_32F, 1, kThirtyTwoBitSigned, ""},
    };
    for (const auto& c : cases) {
        const std::string label = DepthName(c.depth) + " index " + std::to_string(c.index);
        BlockUnderTest host(new CReduceBits);
        ASSERT_EQ(host.SetInt(kDepthParam, c.index), S_OK);
        host.scheduler.SetInput(0, Format(4, 4, c.depth, c.channels));
        EXPECT_EQ(host.block->Init(), c.message.empty() ? S_OK : E_FAIL) << label;
        const std::vector<std::string> expected =
            c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
        EXPECT_EQ(host.TakeErrors(), expected) << label;
    }
}

TEST(ReduceBits, SameAsInputBoundsLevelsByTheInputFromInitToDone) {
    BlockUnderTest host(new CReduceBits);
    EXPECT_EQ(host.GetInt(kLevelsParam), INT_MAX);
    EXPECT_EQ(LevelsBound(host.block), INT_MAX);
    ASSERT_EQ(host.SetInt(kLevelsParam, 1000), S_OK);
    host.scheduler.SetInput(0, Format(4, 4, IPL_DEPTH_8U, 1));
    host.manager.record.Clear();
    ASSERT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(host.GetInt(kLevelsParam), 257);
    EXPECT_EQ(LevelsBound(host.block), 257.0);
    EXPECT_EQ(LevelsNotices(host), 1);
    EXPECT_EQ(host.SetInt(kLevelsParam, 258), E_FAIL);
    EXPECT_EQ(host.GetInt(kLevelsParam), 257);

    ASSERT_EQ(host.block->Done(), S_OK);
    EXPECT_EQ(LevelsBound(host.block), INT_MAX);
    EXPECT_EQ(host.GetInt(kLevelsParam), 257);
    EXPECT_EQ(LevelsNotices(host), 1);
    EXPECT_EQ(host.SetInt(kLevelsParam, 258), S_OK);
}

TEST(ReduceBits, ADepthBoundsLevelsAtOnce) {
    const struct {
        int index;
        double bound;
    } cases[] = {{kOneBit, 3.0},
                 {kEightBit, 257.0},
                 {kSixteenBit, 65537.0},
                 {kThirtyTwoBitSigned, INT_MAX},
                 {kSameAsInput, INT_MAX}};
    BlockUnderTest host(new CReduceBits);
    for (const auto& c : cases) {
        host.manager.record.Clear();
        ASSERT_EQ(host.SetInt(kDepthParam, c.index), S_OK) << c.index;
        EXPECT_EQ(LevelsBound(host.block), c.bound) << c.index;
        EXPECT_EQ(LevelsNotices(host), 1) << c.index;
        EXPECT_LE(host.GetInt(kLevelsParam), c.bound) << c.index;
    }
    // After "1 bit" the levels were lowered to 3 and stay there.
    EXPECT_EQ(host.GetInt(kLevelsParam), 3);
    ASSERT_EQ(host.SetInt(kDepthParam, kOneBit), S_OK);
    EXPECT_EQ(host.SetInt(kLevelsParam, 4), E_FAIL);
    EXPECT_EQ(host.SetInt(kLevelsParam, 3), S_OK);
    EXPECT_EQ(host.SetInt(kDepthParam, 5), E_FAIL);
    EXPECT_EQ(host.GetInt(kDepthParam), kOneBit);
    EXPECT_EQ(host.SetInt(kDitheringParam, 4), E_FAIL);
    EXPECT_EQ(host.GetInt(kDitheringParam), kNoDithering);
}

}  // namespace
}  // namespace imagingtest
