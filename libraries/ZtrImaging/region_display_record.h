// The region display's private data, saved with the patch: whether the window is shown, its
// caption, aspect and zoom, its place, and the last pick. A file format: 96 bytes, little-endian,
// read and written only through LoadDisplayRecord and StoreDisplayRecord.
//
//   offset  0  u32  show flag (1 shown)          offset 32  u32  zoom mode (0 free, 1 x1/4,
//   offset  4  u32  caption flag                             2 x1/2, 3 x1, 4 x2, 5 x4)
//   offset  8  u32  aspect flag                  offset 36  44 bytes  window placement
//   offset 12  4 bytes, kept as they came        offset 80  i32 x4  pick: point x, y, or the
//   offset 16  f64  horizontal scale factor                         rectangle's left, top,
//   offset 24  f64  vertical scale factor                           right, bottom (source
//                                                                   pixels)
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"
#include "zontara/sdk/gui/ztr_wnd_settings.h"

namespace ztr::imaging {

inline constexpr DWORD kDisplayRecordSize = 96;

struct DisplayRecord {
    std::uint32_t show = 1;
    std::uint32_t caption = 1;
    std::uint32_t aspect = 1;
    std::array<BYTE, 4> reserved{};
    // Display size / source size of the free size (zoom mode 0).
    double scaleX = 0.0;
    double scaleY = 0.0;
    std::uint32_t zoomMode = 3;
    // A length of 0: no placement stored yet.
    WINDOWPLACEMENT placement{};
    // x, y (point) or left, top, right, bottom (rectangle).
    std::array<std::int32_t, 4> pick{};
};

void StoreDisplayRecord(const DisplayRecord& record, BYTE* out);
DisplayRecord LoadDisplayRecord(const BYTE* in);

}  // namespace ztr::imaging
