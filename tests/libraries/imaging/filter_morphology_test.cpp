// MorphologicalOp: erosion, dilation, opening and closing with iterations, in place, against
// numpy.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "filter_morphology.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

struct MorphCase {
    int operation;
    const char* kind;  // the oracle's word
    int iterations;
    int depth;
    int channels;
};

const MorphCase kMorphCases[] = {
    {0, "nop", 1, IPL_DEPTH_8U, 1},     {1, "erode", 1, IPL_DEPTH_8U, 1},
    {1, "erode", 3, IPL_DEPTH_8U, 3},   {2, "dilate", 1, IPL_DEPTH_8U, 1},
    {2, "dilate", 2, IPL_DEPTH_16U, 1}, {3, "open", 1, IPL_DEPTH_8U, 1},
    {3, "open", 2, IPL_DEPTH_32F, 1},   {4, "close", 1, IPL_DEPTH_8U, 3},
    {4, "close", 3, IPL_DEPTH_16S, 1},  {1, "erode", 0, IPL_DEPTH_8U, 1},
    {2, "dilate", 10, IPL_DEPTH_8U, 1},
};

TEST(MorphologicalOp, EveryOperationAgreesWithTheOracle) {
    OracleCase oracle("filter_morphology");
    std::ostringstream manifest;
    int n = 0;
    for (const MorphCase& c : kMorphCases) {
        const std::string name = CaseName('m', n++);
        BlockUnderTest host(new CMorphologicalOp);
        host.scheduler.MakeInPlace(0, 0);
        IplImage* src = host.scheduler.SetInput(0, Format(17, 12, c.depth, c.channels));
        FillForConversion(*src, n);
        ASSERT_EQ(host.SetInt(0, c.operation), S_OK) << name;
        EXPECT_EQ(host.TakeIcons(), std::vector<int>{c.operation}) << name;
        ASSERT_EQ(host.SetInt(1, c.iterations), S_OK) << name;
        ASSERT_EQ(host.Ready(), S_OK) << name;
        oracle.Save("in_" + name, *src);
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        EXPECT_EQ(host.scheduler.OutputImage(0), src) << name;
        EXPECT_EQ(host.scheduler.Publications(0), 1) << name;
        oracle.Save("out_" + name, *src);
        manifest << name << " " << DepthName(c.depth) << " " << c.kind << " " << host.GetInt(1)
                 << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("filter_oracle.py", "morphology");
}

TEST(MorphologicalOp, RefusesAnOperationOutsideTheCombo) {
    BlockUnderTest host(new CMorphologicalOp);
    ASSERT_EQ(host.SetInt(0, 3), S_OK);
    host.TakeIcons();
    for (int bad : {-1, 5}) {
        EXPECT_EQ(host.SetInt(0, bad), E_FAIL) << bad;
        EXPECT_EQ(host.GetInt(0), 3) << bad;
    }
    EXPECT_TRUE(host.TakeIcons().empty());
}

// A negative count reaches the image library: its error once per frame, the image handed on.
TEST(MorphologicalOp, ANegativeIterationCountIsTheLibrarysError) {
    BlockUnderTest host(new CMorphologicalOp);
    host.scheduler.MakeInPlace(0, 0);
    host.scheduler.SetInput(0, Format(8, 6, IPL_DEPTH_8U, 1));
    ASSERT_EQ(host.SetInt(0, 1), S_OK);
    ASSERT_EQ(host.SetInt(1, -2), S_OK);
    ASSERT_EQ(host.Ready(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.TakeErrors().size(), 1u);
    EXPECT_EQ(host.scheduler.Publications(0), 1);
}

}  // namespace
}  // namespace imagingtest
