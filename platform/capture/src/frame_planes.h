// Where the planes of a frame lie: the layer's own packed layout, and a device's, whose rows may
// be padded (bytesperline). Private to the layer.
#pragma once

#include <cstdint>

#include "platform/capture/frame_format.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace ztr::capture::detail {

AVPixelFormat LayerAvFormat(PixelFormat format);

// The planes and strides of a frame of `format` (AV_PIX_FMT_BGR24 ... YUV410P) at width x height
// with luma rows of `bytesPerLine` (0: packed), chroma rows as many times narrower as the chroma
// is subsampled; planes 1 and 2 exchanged when the device sends V first.
void FramePlanes(AVPixelFormat format, int width, int height, std::uint32_t bytesPerLine,
                 std::uint8_t* base, bool swapChroma, std::uint8_t* planes[4], int strides[4]);

// The planes of a frame in the layer's layout.
inline void LayerPlanes(const FrameFormat& format, std::uint8_t* base, std::uint8_t* planes[4],
                        int strides[4]) {
    FramePlanes(LayerAvFormat(format.pixels), format.width, format.height, 0, base, false, planes,
                strides);
}

// Copies a device's frame of the layer's own format (rows of `bytesPerLine`, chroma swapped or
// not) into the layer's layout.
void CopyIntoLayer(const std::uint8_t* in, std::uint32_t bytesPerLine, bool swapChroma,
                   const FrameFormat& format, std::uint8_t* out);

}  // namespace ztr::capture::detail
