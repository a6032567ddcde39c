#include "zontara/app/shell/window_placement.h"

#include <cstdio>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

std::string CWindowPlacement::Format() const {
    char text[160];
    std::snprintf(text, sizeof(text), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", flags, showCmd, minX, minY,
                  maxX, maxY, left, top, right, bottom);
    return text;
}

std::optional<CWindowPlacement> CWindowPlacement::Parse(const std::string& text) {
    CWindowPlacement placement;
    if (std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &placement.flags,
                    &placement.showCmd, &placement.minX, &placement.minY, &placement.maxX,
                    &placement.maxY, &placement.left, &placement.top, &placement.right,
                    &placement.bottom) != 10) {
        return std::nullopt;
    }
    return placement;
}
