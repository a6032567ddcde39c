// DepthScale against numpy: integer ranges mapped onto each other, 0.0 .. 1.0 standing for an
// integer range on the float side, and the copy of "Same as input".
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "depth_scale.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

// "destination depth" indices.
enum { kSameAsInput, k8u, k16u, k32f, k8s, k16s, k32s };

struct Scaling {
    int depth;
    int index;
};

// Each scaling on an image of the depth's pattern (its extremes included), checked by the oracle.
void ExpectScalings(const std::string& caseName, const std::vector<Scaling>& cases) {
    OracleCase oracle(caseName);
    std::ostringstream manifest;
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = CaseName('s', n++);
        BlockUnderTest host(new CScale);
        ASSERT_EQ(host.SetInt(0, c.index), S_OK) << name;
        IplImage* src = host.scheduler.SetInput(0, Format(9, 4, c.depth, 3));
        FillForConversion(*src, n);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared));
        const int outputDepth = CScale::DepthOf(c.index, c.depth);
        EXPECT_EQ(declared.iDepth, outputDepth) << name;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *host.scheduler.OutputImage(0));
        manifest << name << " " << DepthName(c.depth) << " " << DepthName(outputDepth) << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("threshold_oracle.py", "depth_scale");
}

TEST(DepthScale, ValuesAreScaledOntoTheNewDepthsRange) {
    ExpectScalings("depth_scale", {
                                      {IPL_DEPTH_8U, kSameAsInput},
                                      {IPL_DEPTH_16S, k16s},
                                      {IPL_DEPTH_8U, k16u},
                                      {IPL_DEPTH_8U, k32f},
                                      {IPL_DEPTH_8U, k8s},
                                      {IPL_DEPTH_8U, k16s},
                                      {IPL_DEPTH_16U, k8u},
                                      {IPL_DEPTH_16S, k8u},
                                      {IPL_DEPTH_8S, k16u},
                                      {IPL_DEPTH_32F, k8u},
                                      {IPL_DEPTH_32F, k16u},
                                      {IPL_DEPTH_32F, k8s},
                                      {IPL_DEPTH_16S, k32f},
                                      {IPL_DEPTH_32F, kSameAsInput},
                                  });
}

// The top of a range must reach the top of the other at 32 bits too, where single-precision
// arithmetic cannot hold the values.
TEST(DepthScale, ThirtyTwoBitIntegerRangesMapEndToEnd) {
    ExpectScalings("depth_scale_32", {{IPL_DEPTH_8U, k32s},
                                      {IPL_DEPTH_8S, k32s},
                                      {IPL_DEPTH_16U, k32s},
                                      {IPL_DEPTH_16S, k32s},
                                      {IPL_DEPTH_32S, k8u},
                                      {IPL_DEPTH_32S, k16s}});
}

TEST(DepthScale, EightBitsBecomeZeroToOneInFloat) {
    BlockUnderTest host(new CScale);
    ASSERT_EQ(host.SetInt(0, k32f), S_OK);
    IplImage* src = host.scheduler.SetInput(0, Format(2, 1, IPL_DEPTH_8U, 1));
    ztr::ipl::testing::SetAt(*src, 0, 0, 0, 0);
    ztr::ipl::testing::SetAt(*src, 1, 0, 0, 255);
    ASSERT_EQ(host.Ready(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    IplImage* dst = host.scheduler.OutputImage(0);
    EXPECT_EQ(ztr::ipl::testing::At(*dst, 0, 0), 0.0);
    EXPECT_EQ(ztr::ipl::testing::At(*dst, 1, 0), 1.0);
}

TEST(DepthScale, RefusedIndexKeepsTheDepth) {
    BlockUnderTest host(new CScale);
    ASSERT_EQ(host.SetInt(0, k32s), S_OK);
    EXPECT_EQ(host.SetInt(0, 7), E_FAIL);
    EXPECT_EQ(host.GetInt(0), k32s);
}

}  // namespace
}  // namespace imagingtest
