// Spatial, central and normalised moments of regions and channels of interest in every depth,
// whole-image coordinates in memory rows, against numpy (oracle_moments.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class MomentsOracleTest : public OracleTest {};

// The four kinds of moment of orders m + n <= 3, from the state and from the image.
struct Kind {
    const char* name;
    double (*fromState)(IplMomentState, int, int);
    double (*fromImage)(IplImage*, int, int);
};

const Kind kKinds[] = {
    {"spatial", iplGetSpatialMoment, iplSpatialMoment},
    {"central", iplGetCentralMoment, iplCentralMoment},
    {"normalized_spatial", iplGetNormalizedSpatialMoment, iplNormalizedSpatialMoment},
    {"normalized_central", iplGetNormalizedCentralMoment, iplNormalizedCentralMoment},
};

TEST_F(MomentsOracleTest, AllKindsOfMomentCountFromTheImagesCornerInEveryDepth) {
    struct Case {
        Layout layout;
        std::optional<IplROI> roi;
    };
    const Case cases[] = {
        {{IPL_DEPTH_8U}, {}},
        {{IPL_DEPTH_8U, 3}, IplROI{2, 3, 2, 9, 6}},
        {{IPL_DEPTH_8S}, IplROI{0, 1, 4, 12, 5}},
        {{IPL_DEPTH_16U, 3, IPL_DATA_ORDER_PLANE}, IplROI{3, 4, 1, 7, 8}},
        {{IPL_DEPTH_16S, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, IplROI{0, 5, 3, 6, 6}},
        {{IPL_DEPTH_32S}, IplROI{0, 2, 2, 10, 7}},
        {{IPL_DEPTH_32F, 4}, IplROI{4, 0, 5, 14, 4}},
        {{IPL_DEPTH_1U}, IplROI{0, 3, 1, 11, 8}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        Image image = MakeImage(c.layout, 16, 11);
        FillPattern(*image, k);
        // Signed and float images stay positive, so that their zeroth moments can be normalised
        // by (a fractional power of a negative one has no value).
        if (image->depth & IPL_DEPTH_SIGN || image->depth == IPL_DEPTH_32F) {
            const double highest = image->depth == IPL_DEPTH_32F
                                       ? 1e30
                                       : std::ldexp(1.0, BitsOf(image->depth) - 1) - 1;
            std::vector<double> values = Elements(*image);
            for (double& v : values)
                v = std::min(std::abs(v), highest);
            Fill(*image, values);
        }
        Save(Prefix(k) + "src", *image);
        IplROI roi = c.roi.value_or(IplROI{});
        if (c.roi)
            image->roi = &roi;
        IplMomentState state;
        iplMoments(image.get(), state);
        for (const Kind& kind : kKinds) {
            std::vector<double> values;
            for (int m = 0; m < 4; ++m) {
                for (int n = 0; n < 4; ++n) {
                    values.push_back(m + n <= 3 ? kind.fromState(state, m, n) : 0.0);
                    if (m + n <= 3) {
                        EXPECT_EQ(kind.fromImage(image.get(), m, n), values.back())
                            << kind.name << " " << m << n;
                    }
                }
            }
            WriteNpy(Path(Prefix(k) + kind.name), values, {4, 4});
        }
        Facts facts;
        AddLayout(facts, "src", *image);
        SaveFacts(CaseName(k), facts);
        image->roi = nullptr;
        ++k;
    }
    SaveCount(k);
    Check("moments.kinds");
}

TEST_F(MomentsOracleTest, OrdersBeyondThreeAndSeveralChannelsAreStatuses) {
    Image image = MakeImage({IPL_DEPTH_8U, 3}, 4, 4);
    IplMomentState state;
    iplMoments(image.get(), state);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadCOI);
    iplSetErrStatus(IPL_StsOk);
    Image grey = MakeImage({IPL_DEPTH_8U}, 4, 4);
    iplMoments(grey.get(), state);
    EXPECT_EQ(iplGetNormalizedCentralMoment(state, 2, 2), 0.0);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsBadArg);
    iplSetErrStatus(IPL_StsOk);
    EXPECT_EQ(iplNormalizedSpatialMoment(grey.get(), -1, 0), 0.0);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsBadArg);
    iplSetErrStatus(IPL_StsOk);
    // An empty image has no centre: its central and normalised moments are 0, not a division.
    EXPECT_EQ(iplCentralMoment(grey.get(), 2, 0), 0.0);
    EXPECT_EQ(iplNormalizedCentralMoment(grey.get(), 1, 1), 0.0);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
}

}  // namespace
}  // namespace ztr::ipl::testing
