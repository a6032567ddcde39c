// How the layer's pixel formats meet V4L2's: the four-character codes that carry each one as it
// is, and those the layer converts from (with libswscale) when the device has no exact match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/frame_format.h"

namespace ztr::capture {

// The codes that carry `format` without conversion, in order of preference; swapped chroma
// planes (YVU) count as exact (the planes are exchanged on delivery).
std::vector<std::uint32_t> ExactFourccs(PixelFormat format);

// The layer format a code carries exactly, and whether its chroma planes come V first.
struct FourccMeaning {
    PixelFormat format;
    bool chromaSwapped = false;
};
std::optional<FourccMeaning> MeaningOf(std::uint32_t fourcc);

// Whether the layer can convert frames of this code (packed YUV 4:2:2, RGB, the exact codes).
bool Convertible(std::uint32_t fourcc);

// The code to ask a device offering `offered` for, to deliver `wanted`: an exact one first, then
// a convertible one in the device's order; nullopt when there is none.
std::optional<std::uint32_t> ChooseFourcc(PixelFormat wanted,
                                          const std::vector<std::uint32_t>& offered);

// "YUYV", "BGR3" ...
std::string FourccText(std::uint32_t fourcc);

// The bytes of a frame of `fourcc` at that size with rows of `bytesPerLine`; 0 when unknown.
std::size_t FourccFrameBytes(std::uint32_t fourcc, int width, int height,
                             std::uint32_t bytesPerLine);

}  // namespace ztr::capture
