#include "zontara/app/editor/link_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "zontara/app/editor/object_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

CLinkSegment MakeLinkSegment(POINT p0, POINT p1) {
    CLinkSegment s;
    const double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    s.a = y1 - y0;
    s.b = x0 - x1;
    s.c = x1 * y0 - x0 * y1;
    s.length = std::sqrt(s.a * s.a + s.b * s.b);
    return s;
}

void BuildLinkSegments(const POINT* pPoints, int nCount, std::vector<CLinkSegment>& segments) {
    segments.clear();
    for (int i = 0; i + 1 < nCount; ++i) {
        segments.push_back(MakeLinkSegment(pPoints[i], pPoints[i + 1]));
    }
}

RECT ComputeLinkBounds(const POINT* pPoints, int nCount) {
    if (nCount <= 0) {
        return RECT{0, 0, 0, 0};
    }
    RECT rc{pPoints[0].x, pPoints[0].y, pPoints[0].x, pPoints[0].y};
    for (int i = 1; i < nCount; ++i) {
        rc.left = std::min(rc.left, pPoints[i].x);
        rc.top = std::min(rc.top, pPoints[i].y);
        rc.right = std::max(rc.right, pPoints[i].x);
        rc.bottom = std::max(rc.bottom, pPoints[i].y);
    }
    return InflatedRect(rc, kLinkBoundsMargin);
}

bool IsNearSegment(POINT p0, POINT p1, const CLinkSegment& segment, POINT pt) {
    if (segment.length == 0.0) {
        return false;
    }
    if (!PointInRect(InflatedRect(NormalizedRect(p0, p1), kLinkHitMargin), pt)) {
        return false;
    }
    const double distance =
        std::fabs(segment.a * pt.x + segment.b * pt.y + segment.c) / segment.length;
    return distance <= kLinkHitDistance;
}

POINT FootOnSegment(const CLinkSegment& s, POINT pt) {
    const double x = pt.x, y = pt.y;
    double fx;
    double fy;
    if (s.a == 0.0) {
        fx = x;
        fy = -s.c / s.b;
    } else if (s.b == 0.0) {
        fx = -s.c / s.a;
        fy = y;
    } else {
        fx = (x * s.b / s.a - y - s.c / s.b) / (s.b / s.a + s.a / s.b);
        fy = -(fx * s.a / s.b) - s.c / s.b;
    }
    return POINT{static_cast<LONG>(fx), static_cast<LONG>(fy)};
}

bool PointInRect(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

RECT NormalizedRect(POINT p0, POINT p1) {
    return RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x),
                std::max(p0.y, p1.y)};
}

// Points come from files: extreme coordinates wrap like the rest of the model's arithmetic.
RECT InflatedRect(const RECT& rc, int d) {
    return RECT{SubCoord(rc.left, d), SubCoord(rc.top, d), AddCoord(rc.right, d),
                AddCoord(rc.bottom, d)};
}

POINT RectCentre(const RECT& rc) {
    return POINT{static_cast<LONG>((std::int64_t{rc.left} + rc.right) / 2),
                 static_cast<LONG>((std::int64_t{rc.top} + rc.bottom) / 2)};
}

}  // namespace ztr
