#include "region_display_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ztr::imaging {

namespace {

LONG AtLeastOne(std::int64_t side) {
    constexpr std::int64_t kHighest = std::numeric_limits<LONG>::max();
    return static_cast<LONG>(std::clamp<std::int64_t>(side, 1, kHighest));
}

LONG AtLeastMin(LONG side) {
    return std::max(side, kMinSizedClient);
}

}  // namespace

SIZE ZoomedDisplaySize(int zoomMode, SIZE source) {
    const std::int64_t cx = source.cx;
    const std::int64_t cy = source.cy;
    switch (zoomMode) {
        case kZoomQuarter:
            return {AtLeastOne(cx / 4), AtLeastOne(cy / 4)};
        case kZoomHalf:
            return {AtLeastOne(cx / 2), AtLeastOne(cy / 2)};
        case kZoomDouble:
            return {AtLeastOne(cx * 2), AtLeastOne(cy * 2)};
        case kZoomFourTimes:
            return {AtLeastOne(cx * 4), AtLeastOne(cy * 4)};
        default:
            return {AtLeastOne(cx), AtLeastOne(cy)};
    }
}

SIZE ScaledDisplaySize(SIZE source, double scaleX, double scaleY) {
    // Factors from a damaged record (NaN, huge) must not reach the integer conversion.
    const auto scaled = [](LONG side, double factor) {
        const double value = std::trunc(static_cast<double>(side) * factor);
        if (!(value >= 1.0))
            return LONG{1};
        if (value >= static_cast<double>(std::numeric_limits<LONG>::max()))
            return std::numeric_limits<LONG>::max();
        return static_cast<LONG>(value);
    };
    return {scaled(source.cx, scaleX), scaled(source.cy, scaleY)};
}

RECT SourceToDisplay(const RECT& rect, SIZE source, SIZE display) {
    const POINT topLeft = SourceToDisplay(POINT{rect.left, rect.top}, source, display);
    const POINT bottomRight = SourceToDisplay(POINT{rect.right, rect.bottom}, source, display);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

RECT DisplayToSource(const RECT& rect, SIZE display, SIZE source) {
    const POINT topLeft = DisplayToSource(POINT{rect.left, rect.top}, display, source);
    const POINT bottomRight = DisplayToSource(POINT{rect.right, rect.bottom}, display, source);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

POINT ClampToClient(POINT point, SIZE client) {
    return {std::clamp<LONG>(point.x, 0, std::max<LONG>(client.cx - 1, 0)),
            std::clamp<LONG>(point.y, 0, std::max<LONG>(client.cy - 1, 0))};
}

RECT NormalizedInClient(POINT a, POINT b, SIZE client) {
    const auto clip = [](LONG value, LONG high) { return std::clamp<LONG>(value, 0, high); };
    return {clip(std::min(a.x, b.x), client.cx), clip(std::min(a.y, b.y), client.cy),
            clip(std::max(a.x, b.x), client.cx), clip(std::max(a.y, b.y), client.cy)};
}

bool InsideShrunk(POINT point, const RECT& rect, int margin) {
    // As a point-in-rectangle test: left and top inside, right and bottom outside.
    return point.x >= rect.left + margin && point.x < rect.right - margin &&
           point.y >= rect.top + margin && point.y < rect.bottom - margin;
}

SizingEdge EdgeOfChange(SIZE before, SIZE after) {
    const bool width = before.cx != after.cx;
    const bool height = before.cy != after.cy;
    if (width && !height)
        return SizingEdge::Right;
    if (height && !width)
        return SizingEdge::Bottom;
    return SizingEdge::BottomRight;
}

SIZE AspectCorrectedClient(SIZE proposed, SIZE source, SizingEdge edge) {
    SIZE client = {AtLeastMin(proposed.cx), AtLeastMin(proposed.cy)};
    if (source.cx <= 0 || source.cy <= 0)
        return client;
    const double ratio = static_cast<double>(source.cx) / static_cast<double>(source.cy);
    const auto widthForHeight = static_cast<LONG>(static_cast<double>(client.cy) * ratio);
    const auto heightForWidth = static_cast<LONG>(static_cast<double>(client.cx) / ratio);
    const double proposedRatio = static_cast<double>(client.cx) / static_cast<double>(client.cy);
    if (std::fabs(ratio - proposedRatio) <= 0.001)
        return client;
    switch (edge) {
        case SizingEdge::Left:
        case SizingEdge::Right:
            client.cy = heightForWidth;
            break;
        case SizingEdge::Top:
        case SizingEdge::Bottom:
            client.cx = widthForHeight;
            break;
        default:
            if (widthForHeight - client.cx > heightForWidth - client.cy)
                client.cx = widthForHeight;
            else
                client.cy = heightForWidth;
            break;
    }
    return {AtLeastMin(client.cx), AtLeastMin(client.cy)};
}

bool PlacementAccepted(const RECT& normal, const RECT& workArea) {
    return normal.left > -20 && normal.left < workArea.right && normal.top > -20 &&
           normal.top < workArea.bottom;
}

POINT RandomWindowPosition(unsigned randomX, unsigned randomY, const RECT& workArea, SIZE window) {
    const auto along = [](unsigned random, LONG room) {
        return room > 0 ? static_cast<LONG>(random % static_cast<unsigned>(room)) : LONG{0};
    };
    return {along(randomX, workArea.right - window.cx),
            along(randomY, workArea.bottom - window.cy)};
}

}  // namespace ztr::imaging
