#include "zontara/app/editor/grid_snap.h"

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr {

namespace {

CGridRule g_gridRule;

}  // namespace

POINT SnapToGrid(POINT pt, const CGridRule& rule) {
    if (!rule.bSnapToGrid || rule.nGridWidth <= 0 || rule.nGridHeight <= 0) {
        return pt;
    }
    // In 64 bits, so that a point near the coordinate limits cannot overflow.
    const long long x = pt.x;
    const long long y = static_cast<long long>(pt.y) + (rule.nGridHeight >> 1);
    return POINT{static_cast<LONG>(x - x % rule.nGridWidth),
                 static_cast<LONG>(y - y % rule.nGridHeight)};
}

POINT SnapToGrid(POINT pt) {
    return SnapToGrid(pt, g_gridRule);
}

const CGridRule& GetGridRule() {
    return g_gridRule;
}

void SetGridRule(const CGridRule& rule) {
    g_gridRule = rule;
}

}  // namespace ztr
