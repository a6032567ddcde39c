// LinearFilterFixed (every fixed kernel, into an image of its own) and LinearFilterBlur (a box
// blur in place) against numpy and OpenCV's Python binding.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "filter_linear.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

struct FixedCase {
    int filterType;  // the combo index
    int depth;
    int channels;
};

std::vector<FixedCase> FixedCases() {
    std::vector<FixedCase> cases;
    for (int type = 0; type < CLinearFilterFixed::kFilterCount; ++type)
        cases.push_back({type, IPL_DEPTH_8U, 1});
    // Other depths and a colour image: the kernels work per channel and saturate at the depth's
    // limits (signed results of the derivatives in 16s, none in 32f).
    for (int type : {1, 4, 6, 8, 11}) {
        cases.push_back({type, IPL_DEPTH_16S, 1});
        cases.push_back({type, IPL_DEPTH_32F, 1});
        cases.push_back({type, IPL_DEPTH_8U, 3});
    }
    return cases;
}

TEST(LinearFilterFixed, EveryKernelAgreesWithTheOracle) {
    OracleCase oracle("filter_fixed");
    std::ostringstream manifest;
    int n = 0;
    for (const FixedCase& c : FixedCases()) {
        const std::string name = CaseName('f', n++);
        BlockUnderTest host(new CLinearFilterFixed);
        IplImage* src = host.scheduler.SetInput(0, Format(12, 9, c.depth, c.channels));
        FillForConversion(*src, n);
        ASSERT_EQ(host.SetInt(0, c.filterType), S_OK) << name;
        EXPECT_EQ(host.TakeIcons(), std::vector<int>{c.filterType}) << name;
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        IplImage* dst = host.scheduler.OutputImage(0);
        ASSERT_NE(dst, nullptr) << name;
        EXPECT_NE(dst, src) << name;  // "Nop" too copies into the block's own image
        EXPECT_EQ(host.scheduler.Publications(0), 1) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared)) << name;
        const ZTR_IMAGE_INIT_DATA input = Format(12, 9, c.depth, c.channels);
        EXPECT_EQ(declared.iWidth, input.iWidth) << name;
        EXPECT_EQ(declared.iDepth, input.iDepth) << name;
        EXPECT_EQ(declared.iNumberOfChannels, input.iNumberOfChannels) << name;
        EXPECT_EQ(declared.eColorModel, input.eColorModel) << name;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *dst);
        manifest << name << " " << DepthName(c.depth) << " " << c.filterType << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("filter_oracle.py", "fixed");
}

TEST(LinearFilterFixed, RefusesATypeOutsideTheCombo) {
    BlockUnderTest host(new CLinearFilterFixed);
    ASSERT_EQ(host.SetInt(0, 5), S_OK);
    host.TakeIcons();
    for (int bad : {-1, CLinearFilterFixed::kFilterCount}) {
        EXPECT_EQ(host.SetInt(0, bad), E_FAIL) << bad;
        EXPECT_EQ(host.GetInt(0), 5) << bad;
    }
    EXPECT_TRUE(host.TakeIcons().empty());
}

struct BlurCase {
    int columns;
    int rows;
    int depth;
    int channels;
    bool enabled;
};

const BlurCase kBlurCases[] = {
    {3, 3, IPL_DEPTH_8U, 1, true},  {1, 1, IPL_DEPTH_8U, 1, true},  {4, 2, IPL_DEPTH_8U, 1, true},
    {5, 3, IPL_DEPTH_8U, 3, true},  {1, 17, IPL_DEPTH_8U, 1, true}, {17, 1, IPL_DEPTH_16U, 1, true},
    {3, 5, IPL_DEPTH_32F, 1, true}, {6, 6, IPL_DEPTH_16S, 1, true}, {3, 3, IPL_DEPTH_8U, 3, false},
};

TEST(LinearFilterBlur, BlursInputZerosOwnImage) {
    OracleCase oracle("filter_blur");
    std::ostringstream manifest;
    int n = 0;
    for (const BlurCase& c : kBlurCases) {
        const std::string name = CaseName('b', n++);
        BlockUnderTest host(new CLinearFilterBlur);
        host.scheduler.MakeInPlace(0, 0);
        IplImage* src = host.scheduler.SetInput(0, Format(19, 11, c.depth, c.channels));
        FillForConversion(*src, n);
        ASSERT_EQ(host.SetInt(0, c.columns), S_OK) << name;
        ASSERT_EQ(host.SetInt(1, c.rows), S_OK) << name;
        ASSERT_EQ(host.SetInt(2, c.enabled ? 1 : 0), S_OK) << name;
        EXPECT_EQ(host.TakeIcons(), std::vector<int>{c.enabled ? 0 : 1}) << name;
        ASSERT_EQ(host.Ready(), S_OK) << name;
        oracle.Save("in_" + name, *src);
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        EXPECT_EQ(host.scheduler.OutputImage(0), src) << name;
        EXPECT_EQ(host.scheduler.Publications(0), 1) << name;
        oracle.Save("out_" + name, *src);
        manifest << name << " " << DepthName(c.depth) << " " << host.GetInt(0) << " "
                 << host.GetInt(1) << " " << host.GetInt(2) << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("filter_oracle.py", "blur");
}

// The columns carry no bounds for the host: a count of 0 reaches the image library, whose error
// is reported once per frame while Execute still succeeds and hands the image on.
TEST(LinearFilterBlur, AnEmptyNeighbourhoodIsTheLibrarysError) {
    BlockUnderTest host(new CLinearFilterBlur);
    host.scheduler.MakeInPlace(0, 0);
    host.scheduler.SetInput(0, Format(8, 6, IPL_DEPTH_8U, 1));
    ASSERT_EQ(host.SetInt(0, 0), S_OK);
    EXPECT_EQ(host.GetInt(0), 0);
    ASSERT_EQ(host.Ready(), S_OK);
    for (int frame = 1; frame <= 2; ++frame) {
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.TakeErrors().size(), 1u) << frame;
        EXPECT_EQ(host.scheduler.Publications(0), frame);
    }
}

}  // namespace
}  // namespace imagingtest
