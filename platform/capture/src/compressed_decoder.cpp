#include "platform/capture/compressed_decoder.h"

#include <turbojpeg.h>

#include <array>
#include <cstring>

#include "frame_planes.h"
#include "platform/media/av_plain_format.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace ztr::capture {

using detail::LayerAvFormat;
using detail::LayerPlanes;

namespace {

AVCodecID CodecOf(Compression compression) {
    switch (compression) {
        case Compression::Mjpeg:
            return AV_CODEC_ID_MJPEG;
        case Compression::H264:
            return AV_CODEC_ID_H264;
        case Compression::DvVideo:
            return AV_CODEC_ID_DVVIDEO;
    }
    return AV_CODEC_ID_NONE;
}

}  // namespace

CompressedDecoder::CompressedDecoder(Compression compression, const FrameFormat& to, bool scale)
    : m_to(to), m_scale(scale) {
    const AVCodec* codec = avcodec_find_decoder(CodecOf(compression));
    if (codec == nullptr) {
        return;
    }
    m_codec = avcodec_alloc_context3(codec);
    m_picture = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (m_codec == nullptr || m_picture == nullptr || m_packet == nullptr) {
        avcodec_free_context(&m_codec);
        return;
    }
    // A live picture: every buffer is shown as soon as it is decoded, on this thread.
    m_codec->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_codec->thread_count = 1;
    if (avcodec_open2(m_codec, codec, nullptr) < 0) {
        avcodec_free_context(&m_codec);
        return;
    }
    // libjpeg-turbo decodes a camera's JPEG straight into BGR or grey, or into its planes for
    // YUV 4:2:0, faster than FFmpeg's decoder and libswscale together (bench/capture); the other
    // formats go through FFmpeg.
    if (compression == Compression::Mjpeg && !scale &&
        (to.pixels == PixelFormat::Bgr24 || to.pixels == PixelFormat::Gray8 ||
         to.pixels == PixelFormat::Yuv420)) {
        m_turbo = tjInitDecompress();
    }
}

bool CompressedDecoder::TurboIntoYuv420(const std::uint8_t* data, std::size_t bytes, int sampling,
                                        std::uint8_t* out) {
    // The JPEG's own planes, then its full range into the studio range the layer's YUV has, the
    // chroma of 4:2:2 averaged over row pairs.
    if (sampling != TJSAMP_420 && sampling != TJSAMP_422) {
        return false;
    }
    const int w = m_to.width;
    const int h = m_to.height;
    const int cw = w / 2;
    const int ch = sampling == TJSAMP_420 ? h / 2 : h;
    m_planes.resize(static_cast<std::size_t>(w) * h + 2 * static_cast<std::size_t>(cw) * ch);
    unsigned char* planes[3] = {
        m_planes.data(), m_planes.data() + static_cast<std::size_t>(w) * h,
        m_planes.data() + static_cast<std::size_t>(w) * h + static_cast<std::size_t>(cw) * ch};
    int strides[3] = {w, cw, cw};
    if (tjDecompressToYUVPlanes(m_turbo, data, static_cast<unsigned long>(bytes), planes, w,
                                strides, h, 0) != 0) {
        return false;
    }
    static const auto kLuma = [] {
        std::array<std::uint8_t, 256> table{};
        for (int v = 0; v < 256; ++v) {
            table[static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>(16 + (v * 219 + 127) / 255);
        }
        return table;
    }();
    static const auto kChroma = [] {
        std::array<std::uint8_t, 511> table{};  // indexed by the sum of two samples
        for (int sum = 0; sum < 511; ++sum) {
            table[static_cast<std::size_t>(sum)] = static_cast<std::uint8_t>(
                128 + ((sum - 256) * 224 + (sum >= 256 ? 255 : -255)) / 510);
        }
        return table;
    }();
    const std::size_t luma = static_cast<std::size_t>(w) * h;
    for (std::size_t i = 0; i < luma; ++i) {
        out[i] = kLuma[planes[0][i]];
    }
    for (int p = 1; p < 3; ++p) {
        std::uint8_t* to = out + luma + static_cast<std::size_t>(p - 1) * (luma / 4);
        for (int y = 0; y < h / 2; ++y) {
            const int r0 = sampling == TJSAMP_420 ? y : 2 * y;
            const int r1 = sampling == TJSAMP_420 ? y : 2 * y + 1;
            const unsigned char* a = planes[p] + static_cast<std::size_t>(r0) * cw;
            const unsigned char* b = planes[p] + static_cast<std::size_t>(r1) * cw;
            for (int x = 0; x < cw; ++x) {
                *to++ = kChroma[static_cast<std::size_t>(a[x] + b[x])];
            }
        }
    }
    return true;
}

CompressedDecoder::~CompressedDecoder() {
    if (m_turbo != nullptr) {
        tjDestroy(m_turbo);
    }
    sws_freeContext(m_scaler);
    av_packet_free(&m_packet);
    av_frame_free(&m_picture);
    avcodec_free_context(&m_codec);
}

bool CompressedDecoder::Decode(const std::uint8_t* data, std::size_t bytes, std::uint8_t* out) {
    if (m_codec == nullptr || bytes == 0) {
        return false;
    }
    if (m_turbo != nullptr) {
        int width = 0;
        int height = 0;
        int subsampling = 0;
        int colourspace = 0;
        // What libjpeg-turbo cannot read goes to FFmpeg's decoder, which reads more kinds.
        if (tjDecompressHeader3(m_turbo, data, static_cast<unsigned long>(bytes), &width, &height,
                                &subsampling, &colourspace) == 0) {
            m_codedWidth = width;
            m_codedHeight = height;
            if (width != m_to.width || height != m_to.height) {
                return false;
            }
            // A warning (a picture cut short, a damaged segment) makes no frame either.
            if (m_to.pixels == PixelFormat::Yuv420) {
                if (TurboIntoYuv420(data, bytes, subsampling, out)) {
                    return true;
                }
            } else {
                return tjDecompress2(
                           m_turbo, data, static_cast<unsigned long>(bytes), out, width, 0, height,
                           m_to.pixels == PixelFormat::Gray8 ? TJPF_GRAY : TJPF_BGR, 0) == 0;
            }
        }
    }
    m_input.resize(bytes + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(m_input.data(), data, bytes);
    std::memset(m_input.data() + bytes, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    m_packet->data = m_input.data();
    m_packet->size = static_cast<int>(bytes);
    if (avcodec_send_packet(m_codec, m_packet) < 0) {
        return false;
    }
    bool shown = false;
    while (avcodec_receive_frame(m_codec, m_picture) == 0) {
        // Only the newest picture of the buffer counts; one of another size is none of ours.
        m_codedWidth = m_picture->width;
        m_codedHeight = m_picture->height;
        shown = (m_scale || (m_codedWidth == m_to.width && m_codedHeight == m_to.height)) &&
                m_picture->decode_error_flags == 0 && Convert(*m_picture, out);
        av_frame_unref(m_picture);
    }
    return shown;
}

bool CompressedDecoder::Convert(const AVFrame& picture, std::uint8_t* out) {
    bool fullRange = false;
    const AVPixelFormat from =
        ztr::media::PlainTwin(static_cast<AVPixelFormat>(picture.format), &fullRange);
    const int w = m_to.width;
    const int h = m_to.height;
    const bool sameSize = picture.width == w && picture.height == h;
    if (m_to.pixels == PixelFormat::Gray8 && sameSize && from != AV_PIX_FMT_NONE &&
        (av_pix_fmt_desc_get(from)->flags & AV_PIX_FMT_FLAG_RGB) == 0) {
        // Luma as it is, as the layer gives it from every YUV camera.
        for (int y = 0; y < h; ++y) {
            std::memcpy(out + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                        picture.data[0] + static_cast<std::ptrdiff_t>(y) * picture.linesize[0],
                        static_cast<std::size_t>(w));
        }
        return true;
    }
    m_scaler = sws_getCachedContext(m_scaler, picture.width, picture.height, from, w, h,
                                    LayerAvFormat(m_to.pixels), sameSize ? SWS_BILINEAR : SWS_AREA,
                                    nullptr, nullptr, nullptr);
    if (m_scaler == nullptr) {
        return false;
    }
    int* inverse = nullptr;
    int* table = nullptr;
    int srcRange = 0;
    int dstRange = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    if (sws_getColorspaceDetails(m_scaler, &inverse, &srcRange, &table, &dstRange, &brightness,
                                 &contrast, &saturation) >= 0 &&
        srcRange != (fullRange ? 1 : 0)) {
        sws_setColorspaceDetails(m_scaler, inverse, fullRange ? 1 : 0, table, dstRange, brightness,
                                 contrast, saturation);
    }
    std::uint8_t* dst[4];
    int dstStride[4];
    LayerPlanes(m_to, out, dst, dstStride);
    sws_scale(m_scaler, picture.data, picture.linesize, 0, picture.height, dst, dstStride);
    return true;
}

}  // namespace ztr::capture
