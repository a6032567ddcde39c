// Template matching against OpenCV's own call for every method, on unsigned and signed 8-bit
// pictures (the signed ones compared by their signed values), with the result's size and the
// refusals of a pattern larger than the picture (oracle_matching.py).
#include <gtest/gtest.h>

#include <string>

#include "media/ipl_matching.h"
#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class MatchingOracleTest : public OracleTest {};

TEST_F(MatchingOracleTest, EveryMethodOnUnsignedAndSignedPictures) {
    int k = 0;
    for (int depth : {IPL_DEPTH_8U, IPL_DEPTH_8S}) {
        for (int method = IPL_TM_SQDIFF; method <= IPL_TM_CCOEFF_NORMED; ++method) {
            SCOPED_TRACE(k);
            Image picture = MakeImage({depth}, 23, 17);
            Image pattern = MakeImage({depth}, 6, 5);
            Image result = MakeImage({IPL_DEPTH_32F}, 23 - 6 + 1, 17 - 5 + 1);
            FillPattern(*picture, 3 + k);
            FillPattern(*pattern, 7 + k);
            iplMatchTemplate(picture.get(), pattern.get(), result.get(), method);
            ASSERT_EQ(iplGetErrStatus(), IPL_StsOk);
            Save(Prefix(k) + "picture", *picture);
            Save(Prefix(k) + "pattern", *pattern);
            Save(Prefix(k) + "result", *result);
            SaveFacts(CaseName(k), {{"method", method}, {"signed", depth < 0}});
            ++k;
        }
    }
    SaveCount(k);
    Check("matching.match_template");
}

TEST(Matching, RefusesPatternsLargerThanThePictureAndWrongResultSizes) {
    iplSetErrMode(IPL_ErrModeSilent);
    struct Case {
        const char* name;
        int patternWidth, patternHeight, resultWidth, resultHeight;
        IPLStatus status;
    };
    const Case cases[] = {
        {"as large as the picture", 10, 8, 1, 1, IPL_StsOk},
        {"one column wider", 11, 8, 1, 1, IPL_BadROISize},
        {"one row taller", 10, 9, 1, 1, IPL_BadROISize},
        {"result too small", 4, 4, 6, 4, IPL_BadROISize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iplSetErrStatus(IPL_StsOk);
        Image picture = MakeImage({IPL_DEPTH_8U}, 10, 8);
        Image pattern = MakeImage({IPL_DEPTH_8U}, c.patternWidth, c.patternHeight);
        Image result = MakeImage({IPL_DEPTH_32F}, c.resultWidth, c.resultHeight);
        SetAt(*result, 0, 0, 0, -7);
        iplMatchTemplate(picture.get(), pattern.get(), result.get(), IPL_TM_SQDIFF);
        EXPECT_EQ(iplGetErrStatus(), c.status);
        EXPECT_EQ(At(*result, 0, 0), c.status == IPL_StsOk ? 0.0 : -7.0);
    }
}

}  // namespace
}  // namespace ztr::ipl::testing
