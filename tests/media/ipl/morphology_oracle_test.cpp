// Erosion, dilation, opening and closing in every depth and layout, regions seeing their real
// neighbours through every step, against the numpy oracle (oracle_filters.py).
#include <gtest/gtest.h>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class MorphologyOracleTest : public OracleTest {};

enum Operation { kErode, kDilate, kOpen, kClose };

void Morph(Operation operation, IplImage* src, IplImage* dst, int iterations) {
    switch (operation) {
        case kErode:
            iplErode(src, dst, iterations);
            break;
        case kDilate:
            iplDilate(src, dst, iterations);
            break;
        case kOpen:
            iplOpen(src, dst, iterations);
            break;
        case kClose:
            iplClose(src, dst, iterations);
            break;
    }
}

TEST_F(MorphologyOracleTest, StepsTakeTheImagesPixelsAroundARegionAndNoneBeyondItsEdges) {
    struct Step {
        Operation operation;
        int iterations;
    };
    const Layout planar16s{IPL_DEPTH_16S, 3, IPL_DATA_ORDER_PLANE};
    const IplROI inside{0, 3, 2, 6, 4};
    const std::vector<std::pair<TableCase, Step>> table = {
        {{{IPL_DEPTH_8U}}, {kErode, 1}},
        {{{IPL_DEPTH_8U, 3}, inside, {}, 0, true}, {kDilate, 2}},  // in place, on a view
        // In place on the whole image, one step and two.
        {{{IPL_DEPTH_8U, 3}, {}, {}, 0, true}, {kErode, 1}},
        {{{IPL_DEPTH_8U}, {}, {}, 0, true}, {kOpen, 2}},
        // Two steps on a region: the second sees the first's results around the region.
        {{{IPL_DEPTH_8U}, inside}, {kOpen, 1}},
        {{{IPL_DEPTH_16U, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, inside}, {kClose, 2}},
        {{{IPL_DEPTH_32F, 3}, IplROI{0, 0, 1, 7, 5}, IplROI{0, 4, 0, 7, 5}}, {kOpen, 1}},
        // Depths OpenCV's morphology lacks.
        {{{IPL_DEPTH_8S}}, {kErode, 2}},
        {{{IPL_DEPTH_8S, 3}, inside}, {kClose, 1}},
        {{{IPL_DEPTH_32S}, inside, {}, 0, true}, {kDilate, 1}},
        {{{IPL_DEPTH_32S, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_TL, IPL_ALIGN_8BYTES}}, {kOpen, 2}},
        // Planar images and channels of interest, gathered into copies.
        {{planar16s, inside}, {kErode, 1}},
        {{planar16s, IplROI{2, 2, 1, 7, 5}, IplROI{3, 1, 2, 7, 5}}, {kClose, 1}},
        {{{IPL_DEPTH_8S, 3, IPL_DATA_ORDER_PLANE}}, {kDilate, 3}},
        {{{IPL_DEPTH_1U}, inside}, {kOpen, 1}},
        {{{IPL_DEPTH_8U}}, {kClose, 0}},  // no iteration: a copy
    };
    std::vector<TableCase> cases;
    for (const auto& [c, step] : table) {
        cases.push_back(c);
        cases.back().width = 14;
        cases.back().height = 10;
    }
    RunTable(
        cases,
        [&](int k, IplImage* src, IplImage* dst) {
            const Step& step = table[static_cast<std::size_t>(k)].second;
            Morph(step.operation, src, dst, step.iterations);
        },
        [&](int k) {
            const Step& step = table[static_cast<std::size_t>(k)].second;
            return Facts{{"operation", step.operation}, {"iterations", step.iterations}};
        });
    Check("filters.morphology");
}

TEST_F(MorphologyOracleTest, BadIterationsAndLayoutsAreStatuses) {
    Image src = MakeImage({IPL_DEPTH_8U}, 4, 3);
    Image dst = MakeImage({IPL_DEPTH_8U}, 4, 3);
    Image other = MakeImage({IPL_DEPTH_16U}, 4, 3);
    FillPattern(*src, 1);
    iplErode(src.get(), dst.get(), -1);
    EXPECT_EQ(iplGetErrStatus(), IPL_StsBadArg);
    iplSetErrStatus(IPL_StsOk);
    iplOpen(src.get(), other.get(), 1);
    EXPECT_EQ(iplGetErrStatus(), IPL_BadDepth);
    EXPECT_EQ(Elements(*dst), std::vector<double>(12, 0.0));
}

}  // namespace
}  // namespace ztr::ipl::testing
