#include "ztr_wnd_geometry.h"

#include <algorithm>
#include <cmath>

namespace ztr::sdk::gui {

namespace {

// Aspect ratios differing by no more than this are taken as equal.
constexpr double kAspectTolerance = 0.001;

LONG Truncated(double value) {
    return static_cast<LONG>(value);
}

}  // namespace

BOOL ZoomedClientSize(int mode, SIZE source, SIZE* client) {
    switch (mode) {
        case 1:
            *client = {source.cx / 4, source.cy / 4};
            return TRUE;
        case 2:
            *client = {source.cx / 2, source.cy / 2};
            return TRUE;
        case 3:
            *client = source;
            return TRUE;
        case 4:
            *client = {source.cx * 2, source.cy * 2};
            return TRUE;
        case 5:
            *client = {source.cx * 4, source.cy * 4};
            return TRUE;
        default:
            return FALSE;
    }
}

SIZE CornerCorrectedClientSize(SIZE client, SIZE source) {
    if (source.cx <= 0 || source.cy <= 0) {
        return client;
    }
    const double aspect = static_cast<double>(source.cx) / source.cy;
    const LONG widthShort = Truncated(client.cy * aspect) - client.cx;
    const LONG heightShort = Truncated(client.cx / aspect) - client.cy;
    if (widthShort > heightShort) {
        client.cx = Truncated(client.cy * aspect);
    } else {
        client.cy = Truncated(client.cx / aspect);
    }
    return client;
}

SIZE AspectLockedClientSize(SIZE before, SIZE proposed, SIZE source) {
    SIZE client = {std::max<LONG>(proposed.cx, 0), std::max<LONG>(proposed.cy, 0)};
    if (source.cx <= 0 || source.cy <= 0) {
        return client;
    }
    const double aspect = static_cast<double>(source.cx) / source.cy;
    const bool matches = client.cy > 0 && std::fabs(static_cast<double>(client.cx) / client.cy -
                                                    aspect) <= kAspectTolerance;
    if (!matches) {
        const bool widthChanged = client.cx != before.cx;
        const bool heightChanged = client.cy != before.cy;
        if (widthChanged && !heightChanged) {
            client.cy = Truncated(client.cx / aspect);
        } else if (heightChanged && !widthChanged) {
            client.cx = Truncated(client.cy * aspect);
        } else {
            client = CornerCorrectedClientSize(client, source);
        }
    }
    client.cx = std::max(client.cx, kMinLockedClient);
    client.cy = std::max(client.cy, kMinLockedClient);
    return client;
}

BOOL PlacementOnScreen(const RECT& normal, const RECT& screen) {
    const bool left = normal.left >= screen.left - 30 && normal.left <= screen.right + 30;
    const bool top = normal.top >= screen.top - 20 && normal.top <= screen.bottom + 20;
    return left && top ? TRUE : FALSE;
}

POINT RandomWindowPosition(unsigned randomX, unsigned randomY, const RECT& screen, SIZE window) {
    const LONG roomX = screen.right - window.cx;
    const LONG roomY = screen.bottom - window.cy;
    POINT position = {0, 0};
    if (roomX > 0) {
        position.x = static_cast<LONG>(randomX % static_cast<unsigned>(roomX));
    }
    if (roomY > 0) {
        position.y = static_cast<LONG>(randomY % static_cast<unsigned>(roomY));
    }
    return position;
}

}  // namespace ztr::sdk::gui
