#include "compressed_decoder.h"

#include <linux/videodev2.h>

#include <cstring>

#include "frame_planes.h"
#include "platform/media/av_plain_format.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace ztr::capture::detail {

namespace {

AVCodecID CodecOf(std::uint32_t fourcc) {
    switch (fourcc) {
        case V4L2_PIX_FMT_MJPEG:
        case V4L2_PIX_FMT_JPEG:
            return AV_CODEC_ID_MJPEG;
        case V4L2_PIX_FMT_H264:
            return AV_CODEC_ID_H264;
        default:
            return AV_CODEC_ID_NONE;
    }
}

}  // namespace

CompressedDecoder::CompressedDecoder(std::uint32_t fourcc, int width, int height, PixelFormat to)
    : m_width(width), m_height(height), m_to(to) {
    const AVCodec* codec = avcodec_find_decoder(CodecOf(fourcc));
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
    m_codec->width = width;
    m_codec->height = height;
    if (avcodec_open2(m_codec, codec, nullptr) < 0) {
        avcodec_free_context(&m_codec);
    }
}

CompressedDecoder::~CompressedDecoder() {
    sws_freeContext(m_scaler);
    av_packet_free(&m_packet);
    av_frame_free(&m_picture);
    avcodec_free_context(&m_codec);
}

bool CompressedDecoder::Decode(const std::uint8_t* data, std::size_t bytes, std::uint8_t* out) {
    if (m_codec == nullptr || bytes == 0) {
        return false;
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
        shown = m_picture->width == m_width && m_picture->height == m_height &&
                (m_picture->decode_error_flags == 0) && Convert(*m_picture, out);
        av_frame_unref(m_picture);
    }
    return shown;
}

bool CompressedDecoder::Convert(const AVFrame& picture, std::uint8_t* out) {
    bool fullRange = false;
    const AVPixelFormat from =
        ztr::media::PlainTwin(static_cast<AVPixelFormat>(picture.format), &fullRange);
    if (m_to == PixelFormat::Gray8 && from != AV_PIX_FMT_NONE &&
        (av_pix_fmt_desc_get(from)->flags & AV_PIX_FMT_FLAG_RGB) == 0) {
        // Luma as it is, as the layer gives it from every YUV camera.
        for (int y = 0; y < m_height; ++y) {
            std::memcpy(out + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width),
                        picture.data[0] + static_cast<std::ptrdiff_t>(y) * picture.linesize[0],
                        static_cast<std::size_t>(m_width));
        }
        return true;
    }
    m_scaler = sws_getCachedContext(m_scaler, m_width, m_height, from, m_width, m_height,
                                    LayerAvFormat(m_to), SWS_BILINEAR, nullptr, nullptr, nullptr);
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
    LayerPlanes({m_to, m_width, m_height}, out, dst, dstStride);
    sws_scale(m_scaler, picture.data, picture.linesize, 0, m_height, dst, dstStride);
    return true;
}

}  // namespace ztr::capture::detail
