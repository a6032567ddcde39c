// The concentric test image of every depth it is made in, against numpy (oracle_jaehne.py).
#include <gtest/gtest.h>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class JaehneOracleTest : public OracleTest {};

TEST_F(JaehneOracleTest, RingsSpanEachDepthsRangeInOneChannel) {
    struct Case {
        int depth;
        int width;
        int height;
    };
    const Case cases[] = {
        {IPL_DEPTH_8U, 33, 20}, {IPL_DEPTH_8S, 16, 16},  {IPL_DEPTH_16U, 7, 40},
        {IPL_DEPTH_16S, 25, 9}, {IPL_DEPTH_32S, 12, 31}, {IPL_DEPTH_32F, 64, 48},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        Image image(iplCreateImageJaehne(c.depth, c.width, c.height));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->nChannels, 1);
        EXPECT_EQ(image->depth, c.depth);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->dataOrder, IPL_DATA_ORDER_PIXEL);
        EXPECT_EQ(image->origin, IPL_ORIGIN_TL);
        EXPECT_EQ(image->roi, nullptr);
        Save(Prefix(k) + "out", *image);
        Facts facts;
        AddLayout(facts, "dst", *image);
        SaveFacts(CaseName(k), facts);
        ++k;
    }
    SaveCount(k);
    Check("jaehne.rings");
}

TEST_F(JaehneOracleTest, DepthsWithoutRangeAndEmptySizesGiveNoImage) {
    for (int depth : {IPL_DEPTH_1U, 12}) {
        iplSetErrStatus(IPL_StsOk);
        EXPECT_EQ(iplCreateImageJaehne(depth, 8, 8), nullptr);
        EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    }
    iplSetErrStatus(IPL_StsOk);
    EXPECT_EQ(iplCreateImageJaehne(IPL_DEPTH_8U, 0, 8), nullptr);
    EXPECT_NE(iplGetErrStatus(), IPL_StsOk);
}

}  // namespace
}  // namespace ztr::ipl::testing
