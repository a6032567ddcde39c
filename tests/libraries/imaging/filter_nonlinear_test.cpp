// Nonlinear Filter: median, minimum, maximum and colour median over rectangular neighbourhoods
// against numpy, the anchor that follows the size, and the colour median's fallback to the median
// on images that are not BGR or RGB.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "filter_nonlinear.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

const char* const kNotColour =
    "Input image is not RGB color, cannot use FilterColorMedian. Using filter median instead\n";

struct RankCase {
    int type;
    const char* kind;  // the oracle's word
    int columns;
    int rows;
    int depth;
    int channels;
};

const RankCase kRankCases[] = {
    {0, "nop", 3, 3, IPL_DEPTH_8U, 1},
    {1, "median", 3, 3, IPL_DEPTH_8U, 1},
    {1, "median", 5, 5, IPL_DEPTH_8U, 3},
    {1, "median", 4, 3, IPL_DEPTH_8U, 1},
    {1, "median", 1, 7, IPL_DEPTH_16U, 1},
    {1, "median", 3, 3, IPL_DEPTH_16S, 1},
    {1, "median", 2, 2, IPL_DEPTH_32F, 1},
    {2, "min", 3, 3, IPL_DEPTH_8U, 1},
    {2, "min", 5, 2, IPL_DEPTH_16S, 3},
    {3, "max", 3, 3, IPL_DEPTH_8U, 3},
    {3, "max", 1, 4, IPL_DEPTH_32F, 1},
    {4, "colour", 3, 3, IPL_DEPTH_8U, 3},
    {4, "colour", 4, 2, IPL_DEPTH_8U, 3},
    // On grey the colour median is the median.
    {4, "median", 3, 3, IPL_DEPTH_8U, 1},
};

TEST(NonlinearFilter, EveryFilterAgreesWithTheOracle) {
    OracleCase oracle("filter_rank");
    std::ostringstream manifest;
    int n = 0;
    for (const RankCase& c : kRankCases) {
        const std::string name = CaseName('r', n++);
        BlockUnderTest host(new CNonlinearFilter);
        // Set before the block knows its input, as a patch being loaded does.
        ASSERT_EQ(host.SetInt(0, c.type), S_OK) << name;
        ASSERT_EQ(host.SetInt(1, c.columns), S_OK) << name;
        ASSERT_EQ(host.SetInt(2, c.rows), S_OK) << name;
        IplImage* src = host.scheduler.SetInput(0, Format(15, 10, c.depth, c.channels));
        FillForConversion(*src, n);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        host.TakeMessages();
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        IplImage* dst = host.scheduler.OutputImage(0);
        ASSERT_NE(dst, nullptr) << name;
        EXPECT_NE(dst, src) << name;
        oracle.Save("in_" + name, *src);
        oracle.Save("out_" + name, *dst);
        manifest << name << " " << DepthName(c.depth) << " " << c.kind << " " << c.columns << " "
                 << c.rows << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("filter_oracle.py", "rank");
}

TEST(NonlinearFilter, TheAnchorIsTheMiddleOfTheSize) {
    // A single bright pixel spread by the maximum over 4 x 1 lands where the anchor x = 2 puts
    // it: two pixels to its left and one to its right (with 1 column, anchor 0, it stays).
    for (int columns : {4, 1}) {
        BlockUnderTest host(new CNonlinearFilter);
        ASSERT_EQ(host.SetInt(0, 3), S_OK);
        ASSERT_EQ(host.SetInt(1, columns), S_OK);
        ASSERT_EQ(host.SetInt(2, 1), S_OK);
        IplImage* src = host.scheduler.SetInput(0, Format(9, 1, IPL_DEPTH_8U, 1));
        ztr::ipl::testing::SetAt(*src, 4, 0, 0, 200);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const IplImage& dst = *host.scheduler.OutputImage(0);
        std::vector<int> lit;
        for (int x = 0; x < 9; ++x) {
            if (ztr::ipl::testing::At(dst, x, 0) == 200)
                lit.push_back(x);
        }
        const std::vector<int> expected =
            columns == 4 ? std::vector<int>{3, 4, 5, 6} : std::vector<int>{4};
        EXPECT_EQ(lit, expected) << columns;
    }
}

TEST(NonlinearFilter, ColourMedianOnGreyFallsBackToTheMedian) {
    // Chosen while the block knows its grey input: a warning, the median instead, E_FAIL.
    {
        BlockUnderTest host(new CNonlinearFilter);
        host.scheduler.SetInput(0, Format(6, 4, IPL_DEPTH_8U, 1));
        host.TakeIcons();
        EXPECT_EQ(host.SetInt(0, 4), E_FAIL);
        EXPECT_EQ(host.GetInt(0), 1);
        EXPECT_TRUE(host.TakeIcons().empty());
        const std::vector<blockhost::HostMessage> messages = host.TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, kNotColour);
        EXPECT_EQ(messages[0].level, ZTRM_WARNING_LEVEL);
    }
    // Chosen before: Init warns once, filters with the median from then on.
    {
        BlockUnderTest host(new CNonlinearFilter);
        ASSERT_EQ(host.SetInt(0, 4), S_OK);
        EXPECT_EQ(host.TakeIcons(), std::vector<int>{1});  // the median's face
        host.scheduler.SetInput(0, Format(6, 4, IPL_DEPTH_8U, 1));
        ASSERT_EQ(host.Ready(), S_OK);
        const std::vector<blockhost::HostMessage> messages = host.TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, kNotColour);
        EXPECT_EQ(messages[0].level, ZTRM_WARNING_LEVEL);
        EXPECT_EQ(host.GetInt(0), 1);
        EXPECT_TRUE(host.TakeIcons().empty());
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_TRUE(host.TakeMessages().empty());
    }
    // On RGB the colour median is kept.
    {
        BlockUnderTest host(new CNonlinearFilter);
        ZTR_IMAGE_INIT_DATA rgb = Format(6, 4, IPL_DEPTH_8U, 3);
        rgb.eColorModel = ZTR_IMAGE_RGB;
        host.scheduler.SetInput(0, rgb);
        EXPECT_EQ(host.SetInt(0, 4), S_OK);
        EXPECT_EQ(host.GetInt(0), 4);
        EXPECT_EQ(host.TakeIcons(), std::vector<int>{1});
        EXPECT_TRUE(host.TakeMessages().empty());
    }
}

TEST(NonlinearFilter, ParametersKeepTheirValuesOnARefusal) {
    BlockUnderTest host(new CNonlinearFilter);
    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    EXPECT_EQ(host.TakeIcons(), std::vector<int>{2});
    for (int bad : {-1, 5}) {
        EXPECT_EQ(host.SetInt(0, bad), E_FAIL) << bad;
        EXPECT_EQ(host.GetInt(0), 2) << bad;
    }
    EXPECT_TRUE(host.TakeIcons().empty());
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block->GetParam(3, &value), E_FAIL);
    EXPECT_EQ(host.block->SetParam(3, &value), E_FAIL);
}

}  // namespace
}  // namespace imagingtest
