#include "platform/capture/frame_format.h"

namespace ztr::capture {

const char* PixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::Bgr24:
            return "RGB24";
        case PixelFormat::Gray8:
            return "Y8";
        case PixelFormat::Yuv420:
            return "YUV12";
        case PixelFormat::Yuv410:
            return "YUV9";
    }
    return "?";
}

int ChromaFactor(PixelFormat format) {
    switch (format) {
        case PixelFormat::Yuv420:
            return 2;
        case PixelFormat::Yuv410:
            return 4;
        default:
            return 1;
    }
}

std::size_t FrameBytes(const FrameFormat& format) {
    const int m = ChromaFactor(format.pixels);
    if (format.width <= 0 || format.height <= 0 || format.width % m != 0 ||
        format.height % m != 0) {
        return 0;
    }
    const auto luma =
        static_cast<std::size_t>(format.width) * static_cast<std::size_t>(format.height);
    switch (format.pixels) {
        case PixelFormat::Bgr24:
            return luma * 3;
        case PixelFormat::Gray8:
            return luma;
        case PixelFormat::Yuv420:
        case PixelFormat::Yuv410:
            return luma + 2 * (luma / static_cast<std::size_t>(m * m));
    }
    return 0;
}

}  // namespace ztr::capture
