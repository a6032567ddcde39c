// The generated source's picture: frame n is a pure function of n and the frame format, so tests
// and example patches can check pixels. Luma is a diagonal ramp moving by 3 a frame, chroma two
// ramps moving by 1 and 2 a frame; the top-left corner holds the frame counter, 32 cells of 8 × 8
// pixels left to right, least significant bit first, white for 1 and black for 0 (those cells
// that fit the frame). Colour frames are the luma and chroma converted with BT.601.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/capture/frame_format.h"

namespace ztr::capture {

inline constexpr int kCounterCell = 8;
inline constexpr int kCounterBits = 32;

// The pattern's luma and chroma at pixel (x, y) (chroma: at chroma sample (cx, cy)).
std::uint8_t PatternLuma(int x, int y, std::uint64_t n);
std::uint8_t PatternU(int cx, int cy, std::uint64_t n);
std::uint8_t PatternV(int cx, int cy, std::uint64_t n);

// Writes frame n into `out` (FrameBytes(format) bytes).
void DrawTestPattern(std::uint64_t n, const FrameFormat& format, std::uint8_t* out);

// The counter read back from a Gray8 or Yuv plane (luma rows of `stride` bytes, top-down) or from
// a Bgr24 frame; what DrawTestPattern wrote, as far as the cells fit.
std::uint32_t ReadPatternCounter(const FrameFormat& format, const std::uint8_t* data,
                                 std::size_t stride);

}  // namespace ztr::capture
