#include "remap_file.h"

#include <algorithm>
#include <fstream>

#include "platform/system_file.h"

namespace ztr::mathlib {

namespace {

bool Bounded(int coordinate) {
    return coordinate >= -kMostRemapCoordinate && coordinate <= kMostRemapCoordinate;
}

}  // namespace

bool WriteRemapFile(const std::string& path, const RemapDrawing& drawing) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << (drawing.freeDrawing ? 1 : 0) << "\r\n";
    for (const RemapPoint& point : drawing.points)
        out << point.x << ' ' << point.y << "\r\n";
    out.flush();
    return static_cast<bool>(out);
}

std::optional<RemapDrawing> ReadRemapFile(const std::string& path, int pinCount) {
    // The editor reads on the GUI thread: a pipe (or a device) named like a remap file would
    // hold it for ever, so anything but a regular file is refused by its kind first.
    if (ztr::CSystemFile file; !file.Open(path, ztr::kOpenRead, "remap file"))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    int flag = 0;
    if (!(in >> flag))
        return std::nullopt;
    RemapDrawing drawing;
    drawing.freeDrawing = flag != 0;
    const std::size_t limit = drawing.freeDrawing
                                  ? static_cast<std::size_t>(2 * kMostRemapCoordinate + 1)
                                  : static_cast<std::size_t>(std::max(pinCount, 0));
    RemapPoint point;
    while (drawing.points.size() < limit && in >> point.x >> point.y && Bounded(point.x) &&
           Bounded(point.y))
        drawing.points.push_back(point);
    return drawing;
}

}  // namespace ztr::mathlib
