// Layout arithmetic shared by the image-library functions.
#pragma once

#include <cstdint>

#include "platform/ipl.h"

namespace ztr::ipl {

// Reports through the calling thread's handler, naming the public function.
#define ZTR_IPL_ERROR(status, func, context) \
    iplError((status), (func), (context), __FILE__, __LINE__)

// Bytes of one row's pixels without padding, in 64 bits so that the caller can check the range.
inline std::int64_t PackedRowBytes(std::int64_t width, std::int64_t channelsPerRow, int bits) {
    return (width * channelsPerRow * bits + 7) / 8;
}

inline std::int64_t AlignUp(std::int64_t value, int align) {
    return (value + align - 1) / align * align;
}

inline bool IsPlanar(const IplImage& image) {
    return image.dataOrder == IPL_DATA_ORDER_PLANE && image.nChannels > 1;
}

// Channels side by side in one row: all of them when interleaved, one when planar.
inline int ChannelsPerRow(const IplImage& image) {
    return IsPlanar(image) ? 1 : image.nChannels;
}

// Bytes between the starts of two planes (0 for interleaved data).
inline std::int64_t PlaneBytes(const IplImage& image) {
    return IsPlanar(image) ? static_cast<std::int64_t>(image.widthStep) * image.height : 0;
}

// Start of row `y` of channel `c`'s plane (of the only plane when interleaved).
inline char* RowOf(const IplImage& image, int y, int c) {
    return image.imageData + PlaneBytes(image) * (IsPlanar(image) ? c : 0) +
           static_cast<std::int64_t>(y) * image.widthStep;
}

// Element index of (x, c) inside its row.
inline std::int64_t IndexOf(const IplImage& image, int x, int c) {
    return IsPlanar(image) ? x : static_cast<std::int64_t>(x) * image.nChannels + c;
}

}  // namespace ztr::ipl
