// The main frame's placement as the profile keeps it: the text of the value WindowPos, with the
// fields of a window placement (flags, show command, minimized and maximized positions, the normal
// rectangle with its right and bottom edges just outside it).
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

struct CWindowPlacement {
    static constexpr UINT kShowNormal = 1;
    static constexpr UINT kShowMinimized = 2;
    static constexpr UINT kShowMaximized = 3;
    // The window goes back to maximized when it is restored from minimized.
    static constexpr UINT kRestoreToMaximized = 2;

    UINT flags = 0;
    UINT showCmd = kShowNormal;
    int minX = -1;
    int minY = -1;
    int maxX = -1;
    int maxY = -1;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const CWindowPlacement&) const = default;

    // "flags,show,minX,minY,maxX,maxY,left,top,right,bottom".
    std::string Format() const;
    // Nothing unless all ten numbers are there.
    static std::optional<CWindowPlacement> Parse(const std::string& text);
};
