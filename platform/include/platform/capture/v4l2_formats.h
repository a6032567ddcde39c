// How the layer's pixel formats meet V4L2's: the four-character codes that carry each one as it
// is, those the layer converts from (with libswscale) when the device has no exact match, and the
// compressed ones it decodes (MJPEG, H.264: what USB cameras offer at their larger sizes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/compressed_decoder.h"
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
// Whether the code is a compressed one the layer decodes, and as what.
bool Decodable(std::uint32_t fourcc);
std::optional<Compression> CompressionOf(std::uint32_t fourcc);

// One code a device offers and the sizes it offers it at (empty: the device does not say, or
// takes any size in a range: the driver's answer to the format decides).
struct FormatOffer {
    std::uint32_t fourcc = 0;
    std::vector<std::pair<int, int>> sizes;

    bool Has(int width, int height) const;
};

// The code to ask for, to deliver `wanted` at width x height: an exact code offering the size,
// then an uncompressed one the layer converts, then a compressed one it decodes, each in the
// device's order; codes whose sizes are unknown come after all that offer the size, in the same
// order. nullopt when no usable code may have the size.
std::optional<std::uint32_t> ChooseFourcc(PixelFormat wanted,
                                          const std::vector<FormatOffer>& offered, int width,
                                          int height);

// "YUYV", "BGR3" ...
std::string FourccText(std::uint32_t fourcc);

// The bytes of a frame of `fourcc` at that size with rows of `bytesPerLine` (the luma rows of a
// planar code, whose chroma rows are as many times narrower as its chroma is); 0 when unknown or
// compressed.
std::size_t FourccFrameBytes(std::uint32_t fourcc, int width, int height,
                             std::uint32_t bytesPerLine);

}  // namespace ztr::capture
