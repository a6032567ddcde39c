#include "video_frame_encoder.h"

#include <cstring>

#include "av_error_text.h"
#include "encoder_picture_format.h"
#include "platform/media/av_plain_format.h"
#include "platform/media/video_encoder_list.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace ztr::media {

namespace {

// The quality scale of libavcodec's own encoders runs from 1 (best) to 31.
constexpr int kBestScale = 1;
constexpr int kWorstScale = 31;
// The constant rate factor of the encoders that have one runs from 0 (best) to 51.
constexpr double kWorstRateFactor = 51.0;

void ApplyQuality(AVCodecContext* context, int quality) {
    const int q = quality < 0 ? 0 : (quality > 100 ? 100 : quality);
    const int scale = kBestScale + (100 - q) * (kWorstScale - kBestScale) / 100;
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->global_quality = FF_QP2LAMBDA * scale;
    if (context->priv_data != nullptr &&
        av_opt_find(context->priv_data, "crf", nullptr, 0, 0) != nullptr) {
        av_opt_set_double(context->priv_data, "crf", (100 - q) * kWorstRateFactor / 100.0, 0);
    }
}

}  // namespace

CVideoFrameEncoder::~CVideoFrameEncoder() {
    sws_freeContext(m_scaler);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_context);
}

bool CVideoFrameEncoder::Fail(const std::string& why) {
    m_error = why;
    return false;
}

bool CVideoFrameEncoder::Open(const VideoCompressionOptions& options, int width, int height,
                              AVRational frameTime, bool globalHeader) {
    VideoEncoderInfo info;
    if (!FindAviVideoEncoder(options.encoder, &info)) {
        return Fail("no encoder \"" + options.encoder + "\" for AVI files");
    }
    const AVCodec* codec = avcodec_find_encoder_by_name(options.encoder.c_str());
    const AVPixelFormat format = EncoderPictureFormat(codec);
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (m_context == nullptr || m_frame == nullptr || m_packet == nullptr) {
        return Fail("out of memory");
    }
    m_context->width = width;
    m_context->height = height;
    m_context->pix_fmt = format;
    // Several encoders refuse clocks finer than 16 bits; the packets keep the exact frame time.
    av_reduce(&m_context->time_base.num, &m_context->time_base.den, frameTime.num, frameTime.den,
              65535);
    m_context->framerate = av_inv_q(m_context->time_base);
    // The AVI index has no presentation times: frames must leave the encoder in their order.
    m_context->max_b_frames = 0;
    m_context->gop_size = info.keyFrames && options.keyFrames && options.keyFrameEvery > 0
                              ? options.keyFrameEvery
                              : 1;
    if (info.dataRate && options.dataRate && options.dataRateKBps > 0) {
        m_context->bit_rate = static_cast<std::int64_t>(options.dataRateKBps) * 1024 * 8;
    } else if (info.quality) {
        ApplyQuality(m_context, options.quality);
    }
    if (globalHeader) {
        m_context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    int result = avcodec_open2(m_context, codec, nullptr);
    if (result < 0) {
        return Fail(options.encoder + ": " + AvErrorText(result));
    }
    m_frame->format = format;
    m_frame->width = width;
    m_frame->height = height;
    if ((result = av_frame_get_buffer(m_frame, 0)) < 0) {
        return Fail(AvErrorText(result));
    }
    if (format != AV_PIX_FMT_BGR24) {
        bool fullRange = false;
        const AVPixelFormat target = PlainTwin(format, &fullRange);
        m_scaler = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, target,
                                  SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                  nullptr, nullptr);
        if (m_scaler == nullptr) {
            return Fail("no conversion from BGR24 to the encoder's pictures");
        }
        if (fullRange) {
            const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
            sws_setColorspaceDetails(m_scaler, coefficients, 1, coefficients, 1, 0, 1 << 16,
                                     1 << 16);
        }
    }
    return true;
}

bool CVideoFrameEncoder::Drain(const PacketSink& sink) {
    for (;;) {
        const int result = avcodec_receive_packet(m_context, m_packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return true;
        }
        if (result < 0) {
            return false;
        }
        const bool kept = sink(m_packet);
        av_packet_unref(m_packet);
        if (!kept) {
            return false;
        }
    }
}

bool CVideoFrameEncoder::Encode(std::int64_t index, const std::uint8_t* rows, int stride,
                                bool bottomUp, const PacketSink& sink) {
    if (m_context == nullptr || m_flushed || av_frame_make_writable(m_frame) < 0) {
        return false;
    }
    // The encoders take the top row first.
    const std::uint8_t* top =
        bottomUp ? rows + static_cast<std::ptrdiff_t>(m_context->height - 1) * stride : rows;
    const int step = bottomUp ? -stride : stride;
    if (m_scaler == nullptr) {
        for (int y = 0; y < m_context->height; ++y) {
            std::memcpy(m_frame->data[0] + static_cast<std::ptrdiff_t>(y) * m_frame->linesize[0],
                        top + static_cast<std::ptrdiff_t>(y) * step,
                        static_cast<std::size_t>(m_context->width) * 3);
        }
    } else {
        const std::uint8_t* const planes[] = {top};
        const int strides[] = {step};
        sws_scale(m_scaler, planes, strides, 0, m_context->height, m_frame->data,
                  m_frame->linesize);
    }
    m_frame->pts = index;
    // libavcodec's own encoders take a fixed scale from each picture, not from the context.
    m_frame->quality = m_context->global_quality;
    if (avcodec_send_frame(m_context, m_frame) < 0) {
        return false;
    }
    return Drain(sink);
}

bool CVideoFrameEncoder::Flush(const PacketSink& sink) {
    if (m_context == nullptr || m_flushed) {
        return true;
    }
    m_flushed = true;
    if (avcodec_send_frame(m_context, nullptr) < 0) {
        return false;
    }
    return Drain(sink);
}

}  // namespace ztr::media
