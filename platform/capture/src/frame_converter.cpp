#include "frame_converter.h"

#include <linux/videodev2.h>

#include <algorithm>

#include "frame_planes.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace ztr::capture::detail {

namespace {

AVPixelFormat SourceOf(std::uint32_t fourcc) {
    switch (fourcc) {
        case V4L2_PIX_FMT_YUYV:
            return AV_PIX_FMT_YUYV422;
        case V4L2_PIX_FMT_UYVY:
            return AV_PIX_FMT_UYVY422;
        case V4L2_PIX_FMT_RGB24:
            return AV_PIX_FMT_RGB24;
        case V4L2_PIX_FMT_BGR24:
            return AV_PIX_FMT_BGR24;
        case V4L2_PIX_FMT_GREY:
            return AV_PIX_FMT_GRAY8;
        case V4L2_PIX_FMT_YUV420:
        case V4L2_PIX_FMT_YVU420:
            return AV_PIX_FMT_YUV420P;
        case V4L2_PIX_FMT_YUV410:
        case V4L2_PIX_FMT_YVU410:
            return AV_PIX_FMT_YUV410P;
        default:
            return AV_PIX_FMT_NONE;
    }
}

bool Swapped(std::uint32_t fourcc) {
    return fourcc == V4L2_PIX_FMT_YVU420 || fourcc == V4L2_PIX_FMT_YVU410;
}

}  // namespace

FrameConverter::FrameConverter(std::uint32_t fourcc, int width, int height,
                               std::uint32_t bytesPerLine, PixelFormat to)
    : m_fourcc(fourcc), m_width(width), m_height(height), m_bytesPerLine(bytesPerLine), m_to(to) {
    const AVPixelFormat from = SourceOf(fourcc);
    if (from == AV_PIX_FMT_NONE) {
        return;
    }
    if (LumaOnly()) {
        return;
    }
    m_context = sws_getContext(width, height, from, width, height, LayerAvFormat(to), SWS_POINT,
                               nullptr, nullptr, nullptr);
}

FrameConverter::~FrameConverter() {
    sws_freeContext(m_context);
}

bool FrameConverter::LumaOnly() const {
    // libswscale takes grey for full-range luma and would stretch it: luma is taken as it is.
    return m_to == PixelFormat::Gray8 && m_fourcc != V4L2_PIX_FMT_RGB24 &&
           m_fourcc != V4L2_PIX_FMT_BGR24 && SourceOf(m_fourcc) != AV_PIX_FMT_NONE;
}

void FrameConverter::Convert(const std::uint8_t* in, std::uint8_t* out) const {
    if (LumaOnly()) {
        const bool packed = m_fourcc == V4L2_PIX_FMT_YUYV || m_fourcc == V4L2_PIX_FMT_UYVY;
        const std::size_t step = packed ? 2 : 1;
        const std::size_t first = m_fourcc == V4L2_PIX_FMT_UYVY ? 1 : 0;
        const std::size_t stride =
            std::max<std::size_t>(m_bytesPerLine, static_cast<std::size_t>(m_width) * step);
        for (int y = 0; y < m_height; ++y) {
            const std::uint8_t* row = in + static_cast<std::size_t>(y) * stride + first;
            for (int x = 0; x < m_width; ++x) {
                *out++ = row[static_cast<std::size_t>(x) * step];
            }
        }
        return;
    }
    std::uint8_t* src[4];
    int srcStride[4];
    std::uint8_t* dst[4];
    int dstStride[4];
    FramePlanes(SourceOf(m_fourcc), m_width, m_height, m_bytesPerLine,
                const_cast<std::uint8_t*>(in), Swapped(m_fourcc), src, srcStride);
    LayerPlanes({m_to, m_width, m_height}, out, dst, dstStride);
    sws_scale(m_context, src, srcStride, 0, m_height, dst, dstStride);
}

}  // namespace ztr::capture::detail
