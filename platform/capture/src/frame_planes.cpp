#include "frame_planes.h"

#include <algorithm>
#include <cstring>

namespace ztr::capture::detail {

AVPixelFormat LayerAvFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::Bgr24:
            return AV_PIX_FMT_BGR24;
        case PixelFormat::Gray8:
            return AV_PIX_FMT_GRAY8;
        case PixelFormat::Yuv420:
            return AV_PIX_FMT_YUV420P;
        case PixelFormat::Yuv410:
            return AV_PIX_FMT_YUV410P;
    }
    return AV_PIX_FMT_NONE;
}

void FramePlanes(AVPixelFormat format, int width, int height, std::uint32_t bytesPerLine,
                 std::uint8_t* base, bool swapChroma, std::uint8_t* planes[4], int strides[4]) {
    for (int i = 0; i < 4; ++i) {
        planes[i] = nullptr;
        strides[i] = 0;
    }
    const int m = format == AV_PIX_FMT_YUV420P ? 2 : (format == AV_PIX_FMT_YUV410P ? 4 : 0);
    if (m == 0) {
        const int bpp = format == AV_PIX_FMT_GRAY8                                   ? 1
                        : (format == AV_PIX_FMT_BGR24 || format == AV_PIX_FMT_RGB24) ? 3
                                                                                     : 2;
        planes[0] = base;
        strides[0] = std::max(width * bpp, static_cast<int>(bytesPerLine));
        return;
    }
    const int stride = std::max(width, static_cast<int>(bytesPerLine));
    const std::size_t luma = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const std::size_t chroma =
        static_cast<std::size_t>(stride / m) * static_cast<std::size_t>(height / m);
    planes[0] = base;
    planes[swapChroma ? 2 : 1] = base + luma;
    planes[swapChroma ? 1 : 2] = base + luma + chroma;
    strides[0] = stride;
    strides[1] = strides[2] = stride / m;
}

void CopyIntoLayer(const std::uint8_t* in, std::uint32_t bytesPerLine, bool swapChroma,
                   const FrameFormat& format, std::uint8_t* out) {
    const AVPixelFormat av = LayerAvFormat(format.pixels);
    std::uint8_t* from[4];
    int fromStride[4];
    std::uint8_t* to[4];
    int toStride[4];
    FramePlanes(av, format.width, format.height, bytesPerLine, const_cast<std::uint8_t*>(in),
                swapChroma, from, fromStride);
    LayerPlanes(format, out, to, toStride);
    const int m = ChromaFactor(format.pixels);
    for (int p = 0; p < 3 && to[p] != nullptr; ++p) {
        const int rows = p == 0 ? format.height : format.height / m;
        for (int y = 0; y < rows; ++y) {
            std::memcpy(to[p] + static_cast<std::ptrdiff_t>(y) * toStride[p],
                        from[p] + static_cast<std::ptrdiff_t>(y) * fromStride[p],
                        static_cast<std::size_t>(toStride[p]));
        }
    }
}

}  // namespace ztr::capture::detail
