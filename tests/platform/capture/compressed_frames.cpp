#include "compressed_frames.h"

#include <cstdlib>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace compressedtest {

std::vector<std::vector<std::uint8_t>> Encode(Codec codec,
                                              const std::vector<std::vector<std::uint8_t>>& bgr,
                                              int width, int height) {
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* encoder = codec == Codec::Mjpeg ? avcodec_find_encoder(AV_CODEC_ID_MJPEG)
                                                   : avcodec_find_encoder_by_name("libx264");
    if (encoder == nullptr) {
        throw std::runtime_error("no encoder");
    }
    AVCodecContext* context = avcodec_alloc_context3(encoder);
    const AVPixelFormat pixels = codec == Codec::Mjpeg ? AV_PIX_FMT_YUVJ422P : AV_PIX_FMT_YUV420P;
    context->width = width;
    context->height = height;
    context->pix_fmt = pixels;
    context->time_base = {1, 30};
    if (codec == Codec::Mjpeg) {
        // A camera's usual quality.
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 3;
        context->color_range = AVCOL_RANGE_JPEG;
        // A camera's encoder uses the standard Huffman tables (so it may leave them out).
        av_opt_set(context->priv_data, "huffman", "default", 0);
    } else {
        context->gop_size = 10;
        context->max_b_frames = 0;
        av_opt_set(context->priv_data, "preset", "ultrafast", 0);
        av_opt_set(context->priv_data, "tune", "zerolatency", 0);
        av_opt_set(context->priv_data, "crf", "18", 0);
    }
    if (avcodec_open2(context, encoder, nullptr) < 0) {
        avcodec_free_context(&context);
        throw std::runtime_error("the encoder does not open");
    }
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, pixels,
                                        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                        nullptr, nullptr, nullptr);
    AVFrame* picture = av_frame_alloc();
    picture->format = pixels;
    picture->width = width;
    picture->height = height;
    picture->color_range = context->color_range;
    av_frame_get_buffer(picture, 0);
    AVPacket* packet = av_packet_alloc();
    std::vector<std::vector<std::uint8_t>> buffers;
    auto drain = [&] {
        while (avcodec_receive_packet(context, packet) == 0) {
            buffers.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    std::int64_t pts = 0;
    // libswscale's vector loops read a little past a row's end: the source gets room after it.
    std::vector<std::uint8_t> source;
    for (const auto& frame : bgr) {
        av_frame_make_writable(picture);
        source.assign(frame.begin(), frame.end());
        source.resize(frame.size() + 64, 0);
        const std::uint8_t* src[1] = {source.data()};
        const int srcStride[1] = {width * 3};
        sws_scale(scaler, src, srcStride, 0, height, picture->data, picture->linesize);
        picture->pts = pts++;
        avcodec_send_frame(context, picture);
        drain();
    }
    avcodec_send_frame(context, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&picture);
    sws_freeContext(scaler);
    avcodec_free_context(&context);
    return buffers;
}

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    if (a.size() != b.size() || a.empty()) {
        d.mean = 255.0;
        d.largest = 255;
        return d;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int diff = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        sum += diff;
        d.largest = diff > d.largest ? diff : d.largest;
    }
    d.mean = sum / static_cast<double>(a.size());
    return d;
}

}  // namespace compressedtest
