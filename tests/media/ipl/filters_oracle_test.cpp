// The minimum and maximum filters, the fixed filters and the blur in every depth and border
// mode, regions seeing their real neighbours, against the numpy oracle (oracle_filters.py).
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "oracle_fixture.h"

namespace ztr::ipl::testing {
namespace {

class FiltersOracleTest : public OracleTest {};

struct Neighbourhood {
    int cols;
    int rows;
    int ax;
    int ay;
};

Facts FactsOf(const Neighbourhood& n) {
    return Facts{{"cols", n.cols}, {"rows", n.rows}, {"ax", n.ax}, {"ay", n.ay}};
}

const IplROI kInside{0, 3, 2, 7, 5};
const IplROI kRightEdge{0, 8, 1, 6, 6};  // touches the right and the bottom edges
const Layout kPlanar{IPL_DEPTH_16U, 3, IPL_DATA_ORDER_PLANE};

TableCase Sized(TableCase c) {
    c.width = 14;
    c.height = 7;
    return c;
}

TEST_F(FiltersOracleTest, MinimaAndMaximaTakeAnyNeighbourhoodAndBorder) {
    struct Row {
        TableCase c;
        Neighbourhood n;
        bool maximum;
    };
    const std::vector<Row> table = {
        {{{IPL_DEPTH_8U}}, {5, 3, 1, 0}, false},
        {{{IPL_DEPTH_8U, 3}, kInside}, {3, 3, 1, 1}, true},
        {{{IPL_DEPTH_8S}, kInside}, {3, 3, 1, 1}, true},  // OpenCV has no signed 8-bit one
        {{{IPL_DEPTH_8S, 3}, {}, {}, IPL_BORDER_REFLECT}, {4, 2, 0, 1}, false},
        {{{IPL_DEPTH_32S}, kRightEdge, {}, IPL_BORDER_REPLICATE}, {4, 4, 3, 3}, false},
        {{{IPL_DEPTH_32S, 3}, {}, kInside, IPL_BORDER_WRAP}, {3, 5, 2, 2}, true},
        {{kPlanar, kInside, {}, IPL_BORDER_REFLECT}, {5, 5, 2, 2}, true},
        {{{IPL_DEPTH_16S, 1, IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_BL}, kRightEdge, {}, IPL_BORDER_WRAP},
         {3, 3, 1, 1},
         false},
        {{{IPL_DEPTH_32F, 3}, IplROI{2, 3, 2, 7, 5}, IplROI{1, 0, 0, 7, 5}}, {1, 3, 0, 2}, true},
        {{{IPL_DEPTH_32F}, {}, {}, IPL_BORDER_WRAP, true}, {3, 3, 0, 0}, false},
    };
    std::vector<TableCase> cases;
    for (const Row& row : table)
        cases.push_back(Sized(row.c));
    RunTable(
        cases,
        [&](int k, IplImage* src, IplImage* dst) {
            const Row& row = table[static_cast<std::size_t>(k)];
            const Neighbourhood& n = row.n;
            if (row.maximum)
                iplMaxFilter(src, dst, n.cols, n.rows, n.ax, n.ay);
            else
                iplMinFilter(src, dst, n.cols, n.rows, n.ax, n.ay);
        },
        [&](int k) {
            const Row& row = table[static_cast<std::size_t>(k)];
            Facts facts = FactsOf(row.n);
            facts.emplace_back("maximum", row.maximum ? 1 : 0);
            return facts;
        });
    Check("filters.extremes");
}

TEST_F(FiltersOracleTest, FixedFiltersSaturateAndRoundInEveryDepthAndBorder) {
    const int depths[] = {IPL_DEPTH_8U,  IPL_DEPTH_8S,  IPL_DEPTH_16U,
                          IPL_DEPTH_16S, IPL_DEPTH_32S, IPL_DEPTH_32F};
    const int borders[] = {IPL_BORDER_CONSTANT, IPL_BORDER_REPLICATE, IPL_BORDER_REFLECT,
                           IPL_BORDER_WRAP};
    std::vector<TableCase> cases;
    std::vector<IplFilter> filters;
    for (int f = IPL_PREWITT_3x3_V; f <= IPL_SHARPEN_3x3; ++f) {
        // Every filter in two depths and two borders, regions inside, at the edge and none.
        for (int i = 0; i < 2; ++i) {
            const int depth = depths[(f + 3 * i) % 6];
            const int channels = (f + i) % 3 == 0 ? 3 : 1;
            const int order = f % 4 == 3 ? IPL_DATA_ORDER_PLANE : IPL_DATA_ORDER_PIXEL;
            const int pick = (f + i) % 3;
            TableCase c{{depth, channels, order}};
            c.roi = pick == 0 ? std::optional<IplROI>() : pick == 1 ? kInside : kRightEdge;
            c.border = borders[(f + 2 * i) % 4];
            cases.push_back(Sized(c));
            filters.push_back(static_cast<IplFilter>(f));
        }
    }
    RunTable(
        cases,
        [&](int k, IplImage* src, IplImage* dst) {
            EXPECT_EQ(iplFixedFilter(src, dst, filters[static_cast<std::size_t>(k)]), 0);
        },
        [&](int k) {
            return Facts{{"filter", filters[static_cast<std::size_t>(k)]}};
        });
    Check("filters.fixed");
}

// The 5 x 5 Gaussian of 8-bit images, computed apart, over rows long enough for its wide steps
// and their remainders: one and three channels, every border, regions inside, at the edge and
// none, and in place.
TEST_F(FiltersOracleTest, TheFixedGaussianOfBytesRoundsInEveryBorderAndRegion) {
    const int borders[] = {IPL_BORDER_CONSTANT, IPL_BORDER_REPLICATE, IPL_BORDER_REFLECT,
                           IPL_BORDER_WRAP};
    std::vector<TableCase> cases;
    for (int k = 0; k < 8; ++k) {
        TableCase c{{IPL_DEPTH_8U, k % 2 == 0 ? 1 : 3}};
        c.roi = k % 3 == 0 ? std::optional<IplROI>() : k % 3 == 1 ? kInside : kRightEdge;
        c.border = borders[k % 4];
        c.inPlace = k == 6;
        c.width = 37;
        c.height = 6;
        cases.push_back(c);
    }
    RunTable(
        cases,
        [&](int, IplImage* src, IplImage* dst) {
            EXPECT_EQ(iplFixedFilter(src, dst, IPL_GAUSSIAN_5x5), 0);
        },
        [&](int) {
            return Facts{{"filter", IPL_GAUSSIAN_5x5}};
        });
    Check("filters.fixed");
}

TEST_F(FiltersOracleTest, BlurAveragesWithEveryBorderAndWrapsRoundTheImage) {
    struct Row {
        TableCase c;
        Neighbourhood n;
    };
    const std::vector<Row> table = {
        {{{IPL_DEPTH_8U}, kInside, {}, IPL_BORDER_REPLICATE}, {3, 3, 1, 1}},
        {{{IPL_DEPTH_8U, 3}, {}, {}, IPL_BORDER_REFLECT}, {4, 3, 0, 2}},
        // The region at the right edge wraps round to the image's left columns.
        {{{IPL_DEPTH_8U}, kRightEdge, {}, IPL_BORDER_WRAP}, {5, 5, 2, 2}},
        {{{IPL_DEPTH_16S, 3}, {}, {}, IPL_BORDER_WRAP}, {3, 2, 2, 1}},
        {{kPlanar, kInside, {}, IPL_BORDER_WRAP}, {3, 3, 1, 1}},
        // Signed 8 bits, which OpenCV's blur lacks.
        {{{IPL_DEPTH_8S}}, {3, 3, 1, 1}},
        {{{IPL_DEPTH_8S, 3}, kInside, {}, IPL_BORDER_REPLICATE, true}, {5, 5, 4, 4}},
        {{{IPL_DEPTH_8S}, kRightEdge, IplROI{0, 0, 0, 6, 6}, IPL_BORDER_WRAP}, {2, 2, 0, 0}},
        {{{IPL_DEPTH_32S}, kInside}, {3, 3, 1, 1}},
        {{{IPL_DEPTH_32F, 3}, {}, {}, IPL_BORDER_WRAP}, {5, 1, 2, 0}},
    };
    std::vector<TableCase> cases;
    for (const Row& row : table)
        cases.push_back(Sized(row.c));
    RunTable(
        cases,
        [&](int k, IplImage* src, IplImage* dst) {
            const Neighbourhood& n = table[static_cast<std::size_t>(k)].n;
            iplBlur(src, dst, n.cols, n.rows, n.ax, n.ay);
        },
        [&](int k) { return FactsOf(table[static_cast<std::size_t>(k)].n); });
    Check("filters.blur");
}

TEST_F(FiltersOracleTest, NeighbourhoodsNearTheIntLimitAreStatuses) {
    constexpr int kHuge = std::numeric_limits<int>::max();
    for (int depth : {IPL_DEPTH_8U, IPL_DEPTH_8S, IPL_DEPTH_32S, IPL_DEPTH_32F}) {
        SCOPED_TRACE(depth);
        Image src = MakeImage({depth}, 6, 4);
        Image dst = MakeImage({depth}, 6, 4);
        FillPattern(*src, 1);
        // OpenCV's own blur refuses this with the standard library's length error.
        iplSetErrStatus(IPL_StsOk);
        iplBlur(src.get(), dst.get(), 1, kHuge, 0, 0);
        EXPECT_NE(iplGetErrStatus(), IPL_StsOk);
        // A wrapping border's surroundings are the layer's own.
        src->BorderMode[0] = IPL_BORDER_WRAP;
        iplSetErrStatus(IPL_StsOk);
        iplMaxFilter(src.get(), dst.get(), kHuge, 1, kHuge - 1, 0);
        EXPECT_NE(iplGetErrStatus(), IPL_StsOk);
        EXPECT_EQ(Elements(*dst), std::vector<double>(24, 0.0));
    }
}

}  // namespace
}  // namespace ztr::ipl::testing
