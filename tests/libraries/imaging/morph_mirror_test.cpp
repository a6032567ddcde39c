// MorphMirror: the four mirrors and their blends against numpy and OpenCV's remap, the blend made
// again after a weight changed while running, and the depths Init refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "image_host.h"
#include "image_oracle.h"
#include "morph_mirror.h"

namespace imagingtest {
namespace {

const char* const kUnsupportedDepth = "Only 1, 8 or 16 bit unsigned depth images are supported.\n";

struct MirrorCase {
    int width;
    int height;
    int depth;
    int channels;
    int interpolation;
    double neutral, fishEye, vortex, diablo;
};

const MirrorCase kMirrorCases[] = {
    {40, 30, IPL_DEPTH_8U, 1, 0, 1.0, 0.0, 0.0, 0.0},   // the defaults: the image itself
    {40, 30, IPL_DEPTH_8U, 1, 0, 0.0, 1.0, 0.0, 0.0},   // pure fish-eye (0.01 neutral left)
    {40, 30, IPL_DEPTH_8U, 1, 0, 0.0, 0.0, 1.0, 0.0},   // pure vortex
    {40, 30, IPL_DEPTH_8U, 1, 0, 0.0, 0.0, 0.0, 1.0},   // pure diablo
    {40, 30, IPL_DEPTH_8U, 1, 0, 0.0, 0.0, 0.0, 0.0},   // all 0: the neutral map
    {40, 30, IPL_DEPTH_8U, 3, 1, 0.3, 0.5, 0.2, 0.7},   // a mixture, linear
    {33, 21, IPL_DEPTH_16U, 1, 2, 0.5, 0.0, 1.0, 0.0},  // odd size, cubic
    {33, 21, IPL_DEPTH_8U, 3, 0, 0.01, 0.0, 0.0, 1.0},  // at the neutral weight's floor
    {1, 9, IPL_DEPTH_8U, 1, 0, 0.0, 0.0, 0.5, 0.5},     // one pixel wide: no division by 0
    {9, 1, IPL_DEPTH_8U, 1, 1, 0.0, 0.3, 0.3, 0.4},     // one pixel high
};

TEST(MorphMirror, EveryMirrorAndBlendAgreesWithTheOracle) {
    OracleCase oracle("morph_mirror");
    std::ostringstream manifest;
    manifest.precision(17);
    int n = 0;
    for (const MirrorCase& c : kMirrorCases) {
        const std::string name = CaseName('m', n++);
        BlockUnderTest host(new CMorphMirror);
        IplImage* src = host.scheduler.SetInput(0, Format(c.width, c.height, c.depth, c.channels));
        FillForConversion(*src, n);
        ASSERT_EQ(host.SetInt(4, c.interpolation), S_OK) << name;
        const double weights[] = {c.neutral, c.fishEye, c.vortex, c.diablo};
        for (int ID = 0; ID < 4; ++ID)
            ASSERT_EQ(host.SetDouble(ID, weights[ID]), S_OK) << name;
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        IplImage* dst = host.scheduler.OutputImage(0);
        ASSERT_NE(dst, nullptr) << name;
        EXPECT_EQ(host.scheduler.Publications(0), 1) << name;
        if (n == 1) {
            EXPECT_EQ(ztr::ipl::testing::Elements(*dst), ztr::ipl::testing::Elements(*src));
        }
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *dst);
        manifest << name << " " << DepthName(c.depth) << " " << c.interpolation;
        for (double w : weights)
            manifest << " " << w;
        manifest << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("morph_mirror_oracle.py", "mirror");
}

TEST(MorphMirror, AWeightChangedWhileRunningBlendsAgain) {
    OracleCase oracle("morph_mirror_running");
    BlockUnderTest host(new CMorphMirror);
    IplImage* src = host.scheduler.SetInput(0, Format(24, 18, IPL_DEPTH_8U, 1));
    FillForConversion(*src, 7);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(ztr::ipl::testing::Elements(*host.scheduler.OutputImage(0)),
              ztr::ipl::testing::Elements(*src));
    // The weights of one frame move towards the vortex, then back.
    ASSERT_EQ(host.SetDouble(0, 0.4), S_OK);
    ASSERT_EQ(host.SetDouble(2, 0.9), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    oracle.Save("in_vortex", *src);
    oracle.Save("out_vortex", *host.scheduler.OutputImage(0));
    ASSERT_EQ(host.SetDouble(0, 1.0), S_OK);
    ASSERT_EQ(host.SetDouble(2, 0.0), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(ztr::ipl::testing::Elements(*host.scheduler.OutputImage(0)),
              ztr::ipl::testing::Elements(*src));
    EXPECT_TRUE(host.TakeErrors().empty());
    EXPECT_EQ(host.GetDouble(0), 1.0);
    oracle.SaveText("cases.txt", "vortex 8u 0 0.4 0 0.9 0\n");
    oracle.ExpectAgreement("morph_mirror_oracle.py", "mirror");
}

TEST(MorphMirror, InitRefusesDepthsOtherThanUnsigned1To16Bits) {
    for (int depth : {IPL_DEPTH_32F, IPL_DEPTH_8S, IPL_DEPTH_16S, IPL_DEPTH_32S}) {
        BlockUnderTest host(new CMorphMirror);
        host.scheduler.SetInput(0, Format(8, 6, depth, 1));
        EXPECT_EQ(host.block->Init(), E_FAIL) << depth;
        EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{kUnsupportedDepth}) << depth;
        ZTR_IMAGE_INIT_DATA declared{};
        EXPECT_FALSE(host.scheduler.DeclaredFormat(0, &declared)) << depth;
    }
    for (int depth : {IPL_DEPTH_1U, IPL_DEPTH_8U, IPL_DEPTH_16U}) {
        BlockUnderTest host(new CMorphMirror);
        host.scheduler.SetInput(0, Format(8, 6, depth, 1));
        EXPECT_EQ(host.block->Init(), S_OK) << depth;
        EXPECT_TRUE(host.TakeErrors().empty()) << depth;
    }
    BlockUnderTest unconnected(new CMorphMirror);
    EXPECT_EQ(unconnected.block->Init(), E_FAIL);
    EXPECT_TRUE(unconnected.TakeMessages().empty());
}

// OpenCV has no one-bit images: the image library remaps them on its own; through the neutral
// map the image comes back as it was.
TEST(MorphMirror, AOneBitImagePassesTheNeutralMirror) {
    BlockUnderTest host(new CMorphMirror);
    IplImage* src = host.scheduler.SetInput(0, Format(21, 5, IPL_DEPTH_1U, 1));
    for (int x = 0; x < 21; ++x)
        ztr::ipl::testing::SetAt(*src, x, x % 5, 0, 1);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_TRUE(host.TakeErrors().empty());
    EXPECT_EQ(ztr::ipl::testing::Elements(*host.scheduler.OutputImage(0)),
              ztr::ipl::testing::Elements(*src));
}

TEST(MorphMirror, ParametersRefuseWhatTheyDoNotTake) {
    BlockUnderTest host(new CMorphMirror);
    ASSERT_EQ(host.SetInt(4, 2), S_OK);
    for (int bad : {-1, 3}) {
        EXPECT_EQ(host.SetInt(4, bad), E_FAIL) << bad;
        EXPECT_EQ(host.GetInt(4), 2) << bad;
    }
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block->GetParam(5, &value), E_FAIL);
    EXPECT_EQ(host.block->SetParam(5, &value), E_FAIL);
    EXPECT_EQ(host.GetDouble(1), 0.0);
}

TEST(MorphMirror, WhileRunningAnotherFormatIsRefusedOnceAndALockFailureFails) {
    const ZTR_IMAGE_INIT_DATA grey = Format(10, 8, IPL_DEPTH_8U, 1);
    ZTR_IMAGE_INIT_DATA wider = grey;
    wider.iWidth = 12;
    for (const ZTR_IMAGE_INIT_DATA& changed :
         {wider, Format(10, 8, IPL_DEPTH_16U, 1), Format(10, 8, IPL_DEPTH_8U, 3)}) {
        BlockUnderTest host(new CMorphMirror);
        host.scheduler.SetInput(0, grey);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_NE(host.scheduler.ReplaceInputImage(0, changed), nullptr);
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.TakeErrors().size(), 1u);
        EXPECT_EQ(host.scheduler.Publications(0), 1);
    }
    for (bool input : {true, false}) {
        BlockUnderTest host(new CMorphMirror);
        host.scheduler.SetInput(0, grey);
        ASSERT_EQ(host.Ready(), S_OK);
        if (input)
            host.scheduler.RefuseInputLock(0);
        else
            host.scheduler.RefuseOutputLock(0);
        EXPECT_EQ(host.Execute(), E_FAIL) << input;
        EXPECT_EQ(host.scheduler.CountOf("UnlockInput"), input ? 0 : 1) << input;
        EXPECT_EQ(host.scheduler.Publications(0), 0) << input;
    }
}

}  // namespace
}  // namespace imagingtest
