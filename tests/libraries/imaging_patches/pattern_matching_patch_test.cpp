// PatternMatching in a patch: a picture file and a pattern cut out of it, each read on every
// frame of a clock and turned bottom-up by Convert or left as the file has it, matched by every
// comparison. Whatever the two origins, the match picture is OpenCV's template matching of the
// upright pictures, its peak where the pattern was cut.
#include <random>

#include "analysis_extras_ids.h"
#include "imaging_extras_ids.h"
#include "imaging_patch.h"
#include "zontara/core/param_value.h"

namespace {

using imagingpatch::Facts;
using imagingpatch::ImagingPatchTest;

constexpr int kWidth = 64, kHeight = 48;
constexpr int kPatternX = 37, kPatternY = 6, kPatternWidth = 12, kPatternHeight = 9;

struct Case {
    const char* name;
    bool pictureBottomUp, patternBottomUp;
    int item;    // the "Method" combo item
    int method;  // OpenCV's number of that comparison
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PatternMatchingPatch : public ImagingPatchTest, public ::testing::WithParamInterface<Case> {
protected:
    // The picture (noise, so that only one place matches) and the pattern cut out of it, as files.
    void WritePictures() {
        auto picture = ztr::ipl::testing::MakeImage({}, kWidth, kHeight);
        auto pattern = ztr::ipl::testing::MakeImage({}, kPatternWidth, kPatternHeight);
        std::mt19937 noise(59);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ztr::ipl::testing::SetAt(*picture, x, y, 0, static_cast<double>(noise() % 256));
        for (int y = 0; y < kPatternHeight; ++y)
            for (int x = 0; x < kPatternWidth; ++x)
                ztr::ipl::testing::SetAt(
                    *pattern, x, y, 0,
                    ztr::ipl::testing::At(*picture, kPatternX + x, kPatternY + y));
        imagingpatch::SavePicture(Path("picture.png"), *picture);
        imagingpatch::SavePicture(Path("pattern.png"), *pattern);
    }
};

TEST_P(PatternMatchingPatch, TheMatchIsOpenCVsOnTheUprightPictures) {
    const Case& c = GetParam();
    WritePictures();
    CBlockView* clock = Clock();
    CBlockView* picture = PictureReader(clock, "picture.png", c.pictureBottomUp);
    CBlockView* pattern = PictureReader(clock, "pattern.png", c.patternBottomUp);
    CBlockView* matching =
        Block(CLSID_AnalysisExtrasPatternMatching, "matching", {{0, CParamValue(c.item)}});
    Link(picture, 0, matching, 0);
    Link(pattern, 0, matching, 1);
    ASSERT_TRUE(Built());
    ASSERT_TRUE(RunUntilWritten(matching, 3));
    const auto match = OutputImage(matching);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->origin, c.pictureBottomUp ? IPL_ORIGIN_BL : IPL_ORIGIN_TL);
    Facts facts{{"method", c.method}};
    SaveForOracle("match", *match, &facts);
    EXPECT_TRUE(OracleAgrees("pattern_matching", facts));
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

// Items 0 to 5 name OpenCV's comparisons 1, 3, 5, 0, 2, 4.
INSTANTIATE_TEST_SUITE_P(Origins, PatternMatchingPatch,
                         ::testing::Values(Case{"BottomUpPictureTopDownPattern", true, false, 0, 1},
                                           Case{"TopDownPictureBottomUpPattern", false, true, 2, 5},
                                           Case{"BothBottomUp", true, true, 1, 3},
                                           Case{"BothTopDown", false, false, 3, 0},
                                           Case{"BottomUpPictureCorrelation", true, false, 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
