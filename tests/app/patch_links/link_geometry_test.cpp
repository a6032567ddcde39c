#include <gtest/gtest.h>

#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/link_geometry.h"

namespace {

using ztr::FootOnSegment;
using ztr::IsNearSegment;
using ztr::MakeLinkSegment;

struct NearCase {
    POINT p0, p1, pt;
    bool near;
};

TEST(LinkGeometry, PointNearSegmentWithinTwoUnitsAndInsideTheInflatedSpan) {
    // Segment (0,0)-(3,4) has length 5: the distance of (x, y) is |4x - 3y| / 5.
    const NearCase cases[] = {
        {{0, 0}, {3, 4}, {1, -2}, true},      // exactly 2.0 from the line, inside the span
        {{0, 0}, {3, 4}, {2, -1}, false},     // 2.2 from the line
        {{0, 0}, {100, 0}, {50, -2}, true},   // 2.0 above a horizontal segment
        {{0, 0}, {100, 0}, {50, 2}, false},   // below: the span's bottom edge is outside
        {{0, 0}, {100, 0}, {103, 0}, false},  // on the line, beyond the inflated span
        {{0, 0}, {100, 0}, {101, 0}, true},
        {{5, 5}, {5, 5}, {5, 5}, false},  // two equal points make no segment
    };
    for (const NearCase& c : cases) {
        EXPECT_EQ(IsNearSegment(c.p0, c.p1, MakeLinkSegment(c.p0, c.p1), c.pt), c.near)
            << c.pt.x << "," << c.pt.y;
    }
}

struct FootCase {
    POINT p0, p1, pt, foot;
};

TEST(LinkGeometry, FootOfPerpendicularTruncatesTowardsZero) {
    const FootCase cases[] = {
        {{0, 0}, {100, 0}, {37, 3}, {37, 0}},     // horizontal
        {{10, 0}, {10, 50}, {13, 21}, {10, 21}},  // vertical
        {{0, 0}, {10, 5}, {2, 3}, {2, 1}},        // diagonal: exactly (2.8, 1.4)
        {{0, 0}, {-10, 5}, {-2, 3}, {-2, 1}},     // (-2.8, 1.4): towards zero, not down
    };
    for (const FootCase& c : cases) {
        const POINT foot = FootOnSegment(MakeLinkSegment(c.p0, c.p1), c.pt);
        EXPECT_EQ(foot.x, c.foot.x);
        EXPECT_EQ(foot.y, c.foot.y);
    }
}

TEST(LinkGeometry, BoundsHoldEveryPointWithAMarginOfFive) {
    const POINT points[] = {{10, 40}, {-3, 7}, {25, 12}};
    const RECT rc = ztr::ComputeLinkBounds(points, 3);
    EXPECT_EQ(rc.left, -8);
    EXPECT_EQ(rc.top, 2);
    EXPECT_EQ(rc.right, 30);
    EXPECT_EQ(rc.bottom, 45);
    std::vector<CLinkSegment> segments;
    ztr::BuildLinkSegments(points, 1, segments);
    EXPECT_TRUE(segments.empty());
    ztr::BuildLinkSegments(points, 3, segments);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_DOUBLE_EQ(segments[0].a, 7.0 - 40.0);
    EXPECT_DOUBLE_EQ(segments[0].b, 10.0 + 3.0);
}

TEST(GridSnap, FollowsTheApplicationsRule) {
    const CGridRule rule;  // on, 6 x 6, as a new installation has it
    const struct {
        POINT in, out;
    } cases[] = {
        {{13, 13}, {12, 12}},  // y' = 16
        {{13, 14}, {12, 12}},  // y' = 17
        {{13, 15}, {12, 18}},  // y' = 18
        {{-7, -7}, {-6, -0}},  // remainders take the dividend's sign: -4 - (-4) = 0
        {{14, 14}, {12, 12}},   {{14, 15}, {12, 18}}, {{-5, -5}, {0, 0}},
        {{85, 100}, {84, 102}},  // the counter's output pin in the README's example
    };
    for (const auto& c : cases) {
        const POINT pt = ztr::SnapToGrid(c.in, rule);
        EXPECT_EQ(pt.x, c.out.x);
        EXPECT_EQ(pt.y, c.out.y);
    }
    const POINT unchanged = ztr::SnapToGrid(POINT{13, 13}, CGridRule{FALSE, 6, 6});
    EXPECT_EQ(unchanged.x, 13);
    EXPECT_EQ(unchanged.y, 13);
}

}  // namespace
