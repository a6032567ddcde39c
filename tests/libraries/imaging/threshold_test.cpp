// Threshold (in place) and ThresholdBitonal (into a one-bit image) against numpy in each depth.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "image_host.h"
#include "image_oracle.h"
#include "threshold_blocks.h"

namespace imagingtest {
namespace {

struct Case {
    int depth;
    int threshold;  // set while the block runs; 127 is the default
};

const Case kCases[] = {
    {IPL_DEPTH_8U, 127},   {IPL_DEPTH_8U, 0},     {IPL_DEPTH_8S, -5},
    {IPL_DEPTH_16U, 1000}, {IPL_DEPTH_16S, -300}, {IPL_DEPTH_32S, 70000},
};

TEST(Threshold, BinarisesInputZerosOwnImageInEachDepth) {
    OracleCase oracle("threshold");
    std::ostringstream manifest;
    int n = 0;
    for (const Case& c : kCases) {
        const std::string name = CaseName('t', n++);
        BlockUnderTest host(new CThreshold);
        host.scheduler.MakeInPlace(0, 0);
        IplImage* src = host.scheduler.SetInput(0, Format(11, 4, c.depth, 1));
        FillForConversion(*src, n);
        ztr::ipl::testing::SetAt(*src, 3, 1, 0, c.threshold);  // at the threshold itself
        ASSERT_EQ(host.Ready(), S_OK) << name;
        if (c.threshold != 127) {
            ASSERT_EQ(host.SetInt(0, c.threshold), S_OK);
        }
        oracle.Save("in_" + name, *src);
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        EXPECT_EQ(host.scheduler.OutputImage(0), src) << name;
        EXPECT_EQ(host.scheduler.Publications(0), 1) << name;
        oracle.Save("out_" + name, *src);
        manifest << name << " " << DepthName(c.depth) << " " << host.GetInt(0) << " "
                 << DepthName(c.depth) << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("threshold_oracle.py", "threshold");
}

TEST(Threshold, InitRefusesAFloatSource) {
    BlockUnderTest host(new CThreshold);
    host.scheduler.MakeInPlace(0, 0);
    host.scheduler.SetInput(0, Format(4, 4, IPL_DEPTH_32F, 1));
    EXPECT_EQ(host.block->Init(), E_FAIL);
    EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{"source float image is not supported\n"});

    BlockUnderTest unconnected(new CThreshold);
    EXPECT_EQ(unconnected.block->Init(), E_FAIL);
    EXPECT_TRUE(unconnected.TakeMessages().empty());
}

TEST(ThresholdBitonal, GivesAOneBitImageOfTheSameSize) {
    OracleCase oracle("threshold_bitonal");
    std::ostringstream manifest;
    int n = 0;
    std::vector<Case> cases(std::begin(kCases), std::end(kCases));
    cases.push_back({IPL_DEPTH_32F, 1});  // not refused: any depth the operation takes
    for (const Case& c : cases) {
        const std::string name = CaseName('b', n++);
        BlockUnderTest host(new CThresholdBitonal);
        ASSERT_EQ(host.SetInt(0, c.threshold), S_OK);
        IplImage* src = host.scheduler.SetInput(0, Format(13, 3, c.depth, 1));
        FillForConversion(*src, n);
        ztr::ipl::testing::SetAt(*src, 3, 1, 0, c.threshold);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
        EXPECT_EQ(declared.iDepth, IPL_DEPTH_1U) << name;
        EXPECT_EQ(declared.iWidth, 13) << name;
        EXPECT_EQ(declared.iHeight, 3) << name;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << " " << DepthName(c.depth) << " " << c.threshold << " 1u\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("threshold_oracle.py", "threshold");
}

}  // namespace
}  // namespace imagingtest
