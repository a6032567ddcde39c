// The interpolating resamplings, rotation with and without smoothed edges and remapping, in
// every depth and layout, against the numpy/OpenCV oracle (oracle_geometry.py).
#include <gtest/gtest.h>

#include <cmath>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class GeometryOracleTest : public OracleTest {};

const Layout kPlanar{IPL_DEPTH_16S, 3, IPL_DATA_ORDER_PLANE};

TEST_F(GeometryOracleTest, ResamplingInterpolatesInEveryDepthIntoTheDestinationsCorner) {
    struct Row {
        TableCase c;
        int xDst, xSrc, yDst, ySrc;
        int interpolate;
        void (*op)(IplImage*, IplImage*, int, int, int, int, int);
    };
    const IplROI part{0, 2, 1, 9, 7};
    const std::vector<Row> table = {
        {{{IPL_DEPTH_8U, 3}}, 2, 3, 3, 4, IPL_INTER_LINEAR, iplResize},
        {{{IPL_DEPTH_8U}, part, IplROI{0, 1, 2, 12, 8}}, 5, 4, 1, 1, IPL_INTER_CUBIC, iplZoom},
        {{{IPL_DEPTH_16U, 3}, part}, 1, 2, 1, 3, IPL_INTER_SUPER, iplDecimate},
        {{{IPL_DEPTH_16U}}, 3, 2, 4, 3, IPL_INTER_SUPER, iplResize},  // area enlargement
        {{kPlanar, part}, 2, 3, 1, 2, IPL_INTER_LINEAR, iplDecimate},
        {{{IPL_DEPTH_32F, 3, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}},
         4,
         3,
         3,
         2,
         IPL_INTER_CUBIC,
         iplResize},
        {{{IPL_DEPTH_32F}, IplROI{0, 3, 3, 6, 5}}, 1, 2, 2, 3, IPL_INTER_LINEAR, iplResize},
        // Depths OpenCV interpolates only widened.
        {{{IPL_DEPTH_8S}}, 3, 4, 2, 3, IPL_INTER_LINEAR, iplResize},
        {{{IPL_DEPTH_8S, 3}, part}, 2, 1, 1, 1, IPL_INTER_CUBIC, iplZoom},
        {{{IPL_DEPTH_8S, 3, IPL_DATA_ORDER_PLANE}}, 1, 2, 1, 2, IPL_INTER_SUPER, iplDecimate},
        {{{IPL_DEPTH_32S}}, 5, 3, 4, 3, IPL_INTER_LINEAR, iplZoom},
        {{{IPL_DEPTH_32S, 3}, part}, 2, 3, 2, 3, IPL_INTER_SUPER, iplDecimate},
        {{{IPL_DEPTH_32S}}, 3, 4, 4, 3, IPL_INTER_CUBIC, iplResize},
        {{{IPL_DEPTH_32S, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_TL, IPL_ALIGN_8BYTES}},
         3,
         2,
         3,
         2,
         IPL_INTER_NN,
         iplResize},
    };
    std::vector<TableCase> cases;
    for (const Row& row : table) {
        cases.push_back(row.c);
        cases.back().width = 13;
        cases.back().height = 10;
    }
    RunTable(
        cases,
        [&](int k, IplImage* src, IplImage* dst) {
            const Row& r = table[static_cast<std::size_t>(k)];
            r.op(src, dst, r.xDst, r.xSrc, r.yDst, r.ySrc, r.interpolate);
        },
        [&](int k) {
            const Row& r = table[static_cast<std::size_t>(k)];
            return Facts{{"x_dst", r.xDst},
                         {"x_src", r.xSrc},
                         {"y_dst", r.yDst},
                         {"y_src", r.ySrc},
                         {"interpolate", r.interpolate}};
        });
    Check("geometry.resample");
}

TEST_F(GeometryOracleTest, RotationInterpolatesEveryDepthAndSmoothsItsEdgesOnRequest) {
    struct Row {
        TableCase c;
        double angle;
        int interpolate;
    };
    const std::vector<Row> table = {
        {{{IPL_DEPTH_8U}}, 30, IPL_INTER_LINEAR},
        {{{IPL_DEPTH_8S}}, -20, IPL_INTER_LINEAR},
        {{{IPL_DEPTH_8S, 3}, IplROI{0, 1, 1, 12, 9}}, 45, IPL_INTER_CUBIC},
        {{{IPL_DEPTH_32S}}, 90, IPL_INTER_LINEAR},
        {{{IPL_DEPTH_32S, 3, IPL_DATA_ORDER_PLANE}}, 15, IPL_INTER_NN},
        {{kPlanar}, 60, IPL_INTER_CUBIC},
        // Smoothed edges, as the rotation block asks with its flag.
        {{{IPL_DEPTH_8U}}, 25, IPL_INTER_LINEAR + IPL_SMOOTH_EDGE},
        {{{IPL_DEPTH_8U, 3}}, -40, IPL_INTER_NN + IPL_SMOOTH_EDGE},
        {{{IPL_DEPTH_16U}}, 70, IPL_INTER_CUBIC + IPL_SMOOTH_EDGE},
        {{{IPL_DEPTH_32F}}, 10, IPL_INTER_LINEAR + IPL_SMOOTH_EDGE},
        {{{IPL_DEPTH_8S}}, 33, IPL_INTER_LINEAR + IPL_SMOOTH_EDGE},
        {{{IPL_DEPTH_32S, 3}}, 50, IPL_INTER_CUBIC + IPL_SMOOTH_EDGE},
    };
    std::vector<TableCase> cases;
    for (const Row& row : table) {
        cases.push_back(row.c);
        cases.back().width = 16;
        cases.back().height = 13;
    }
    // Turned about a point off the centre, so that the image leaves part of the destination.
    constexpr double kCx = 6.5;
    constexpr double kCy = 5.0;
    RunTable(
        cases,
        [&](int k, IplImage* src, IplImage* dst) {
            const Row& r = table[static_cast<std::size_t>(k)];
            double xShift = 0;
            double yShift = 0;
            iplGetRotateShift(kCx, kCy, r.angle, &xShift, &yShift);
            iplRotate(src, dst, r.angle, xShift + 1.5, yShift - 0.75, r.interpolate);
        },
        [&](int k) {
            const Row& r = table[static_cast<std::size_t>(k)];
            double xShift = 0;
            double yShift = 0;
            iplGetRotateShift(kCx, kCy, r.angle, &xShift, &yShift);
            return Facts{{"angle", r.angle},
                         {"x_shift", xShift + 1.5},
                         {"y_shift", yShift - 0.75},
                         {"interpolate", r.interpolate}};
        });
    Check("geometry.rotate");
}

TEST_F(GeometryOracleTest, RemappingReadsTheMapsAndLeavesPixelsMappedOutside) {
    struct Row {
        TableCase c;
        int interpolate;
    };
    const std::vector<Row> table = {
        {{{IPL_DEPTH_8U, 3}}, IPL_INTER_NN},
        {{{IPL_DEPTH_8U}, IplROI{0, 2, 1, 8, 6}, IplROI{0, 1, 2, 9, 7}}, IPL_INTER_LINEAR},
        {{{IPL_DEPTH_16U}}, IPL_INTER_CUBIC},
        {{kPlanar}, IPL_INTER_LINEAR},
        {{{IPL_DEPTH_32F, 3}}, IPL_INTER_CUBIC},
        {{{IPL_DEPTH_8S}}, IPL_INTER_LINEAR},
        {{{IPL_DEPTH_8S, 3}, IplROI{0, 1, 0, 10, 8}}, IPL_INTER_CUBIC},
        {{{IPL_DEPTH_32S}}, IPL_INTER_LINEAR},
        {{{IPL_DEPTH_32S, 3, IPL_DATA_ORDER_PLANE}}, IPL_INTER_NN},
    };
    std::vector<TableCase> cases;
    for (const Row& row : table) {
        cases.push_back(row.c);
        cases.back().width = 12;
        cases.back().height = 9;
    }
    RunTable(
        cases,
        [&](int k, IplImage* src, IplImage* dst) {
            // A swirl of the source that reaches beyond it in places; the maps have a region of
            // their own, at the destination's offset.
            Image xMap = MakeImage({IPL_DEPTH_32F}, 14, 11);
            Image yMap = MakeImage({IPL_DEPTH_32F}, 14, 11);
            for (int y = 0; y < 11; ++y)
                for (int x = 0; x < 14; ++x) {
                    SetAt(*xMap, x, y, 0, 1.3 * x - 0.4 * y + 0.37 * std::sin(x + k));
                    SetAt(*yMap, x, y, 0, 0.2 * x + 1.1 * y - 1.6 + 0.29 * std::cos(y - k));
                }
            IplROI mapRoi{0, 1, 1, 12, 9};
            xMap->roi = yMap->roi = &mapRoi;
            iplRemap(src, xMap.get(), yMap.get(), dst,
                     table[static_cast<std::size_t>(k)].interpolate);
            xMap->roi = yMap->roi = nullptr;
            Save(Prefix(k) + "x_map", *xMap);
            Save(Prefix(k) + "y_map", *yMap);
        },
        [&](int k) {
            return Facts{{"interpolate", table[static_cast<std::size_t>(k)].interpolate},
                         {"map_x", 1},
                         {"map_y", 1},
                         {"map_w", 12},
                         {"map_h", 9}};
        });
    Check("geometry.remap");
}

}  // namespace
}  // namespace ztr::ipl::testing
