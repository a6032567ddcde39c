// The polyline arithmetic of a link, apart from any object: the segment table, the bounding box,
// the nearness test of a point to a segment and the foot of the perpendicular. All in logical
// units; rectangles follow the Windows rule (left and top inside, right and bottom outside).
#pragma once

#include <vector>

#include "platform/types.h"

// One segment from point i to point i + 1: a x + b y + c = 0 on its line.
struct CLinkSegment {
    double a = 0.0;  // y1 - y0
    double b = 0.0;  // x0 - x1
    double c = 0.0;  // x1 y0 - x0 y1
    double length = 0.0;
};

namespace ztr {

// How far from its segment a point may lie and still touch the link.
inline constexpr double kLinkHitDistance = 2.0;
// Margin of a segment's spanned rectangle for the same test.
inline constexpr int kLinkHitMargin = 2;
// Margin of a link's bounding box around its points.
inline constexpr int kLinkBoundsMargin = 5;

// The n - 1 segment records of the first n points (none for fewer than 2).
void BuildLinkSegments(const POINT* pPoints, int nCount, std::vector<CLinkSegment>& segments);
CLinkSegment MakeLinkSegment(POINT p0, POINT p1);

// The smallest rectangle holding the points, inflated by the bounds margin; empty without points.
RECT ComputeLinkBounds(const POINT* pPoints, int nCount);

// The point lies in the segment's spanned rectangle inflated by the hit margin and at most the hit
// distance from its line. A segment of two equal points is never near.
bool IsNearSegment(POINT p0, POINT p1, const CLinkSegment& segment, POINT pt);

// The foot of the perpendicular from the point onto the segment's line, each coordinate truncated
// towards zero. The segment must have a non-zero length.
POINT FootOnSegment(const CLinkSegment& segment, POINT pt);

bool PointInRect(const RECT& rc, POINT pt);
// Right and bottom not below left and top.
RECT NormalizedRect(POINT p0, POINT p1);
RECT InflatedRect(const RECT& rc, int d);
// The centre of a pin rectangle.
POINT RectCentre(const RECT& rc);

}  // namespace ztr
