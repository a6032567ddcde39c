#include "media/image_view/display_geometry.h"

#include <algorithm>
#include <cstdint>

namespace ztr::imageview {

namespace {

LONG Scaled(LONG value, LONG to, LONG from) {
    if (from == 0)
        return 0;
    return static_cast<LONG>(static_cast<std::int64_t>(value) * to / from);
}

SIZE AtLeastOne(SIZE size) {
    return {std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1)};
}

}  // namespace

SIZE ZoomedDisplaySize(int zoomMode, SIZE source) {
    switch (zoomMode) {
        case kZoomQuarter:
            return AtLeastOne({source.cx / 4, source.cy / 4});
        case kZoomHalf:
            return AtLeastOne({source.cx / 2, source.cy / 2});
        case kZoomDouble:
            return {source.cx * 2, source.cy * 2};
        case kZoomFourTimes:
            return {source.cx * 4, source.cy * 4};
        default:
            return source;
    }
}

Scaling ScalingFor(SIZE display, SIZE source) {
    if (display.cx > source.cx && display.cy > source.cy)
        return Scaling::Zoom;
    if (display.cx < source.cx && display.cy < source.cy)
        return Scaling::Decimate;
    return Scaling::Resize;
}

POINT DisplayToSource(POINT point, SIZE display, SIZE source) {
    return {Scaled(point.x, source.cx, display.cx), Scaled(point.y, source.cy, display.cy)};
}

POINT SourceToDisplay(POINT point, SIZE source, SIZE display) {
    return {Scaled(point.x, display.cx, source.cx), Scaled(point.y, display.cy, source.cy)};
}

}  // namespace ztr::imageview
