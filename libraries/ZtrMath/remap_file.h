// The remap file (".ztrRmp"): a drawing of the remap editor as text with CR LF line ends. The first
// line is 0 for a pin drawing or 1 for a free-hand drawing; then one line "x y" per pin (its column
// and row in drawing-area pixels, left to right) or per free-hand point (in increasing x). Readers
// accept any white space between the numbers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ztr::mathlib {

struct RemapPoint {
    int x = 0;
    int y = 0;
    bool operator==(const RemapPoint&) const = default;
};

struct RemapDrawing {
    bool freeDrawing = false;
    std::vector<RemapPoint> points;
};

inline constexpr const char* kRemapExtension = "ztrRmp";

// False when the file cannot be written.
bool WriteRemapFile(const std::string& path, const RemapDrawing& drawing);
// The largest coordinate a file may give, either way: far beyond any drawing area, yet small
// enough that pixel arithmetic on it never overflows.
inline constexpr int kMostRemapCoordinate = 32767;

// Nothing when the file cannot be opened (it is never created), is not a regular file (a pipe, a
// device, a folder) or holds no flag. A pin drawing
// gives at most pinCount points, a free-hand drawing at most one per column of the coordinate
// range; reading stops at the end of the file, or at the first pair that is not two integers or
// lies beyond kMostRemapCoordinate.
std::optional<RemapDrawing> ReadRemapFile(const std::string& path, int pinCount);

}  // namespace ztr::mathlib
