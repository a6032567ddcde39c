#include "platform/media/stepped_video_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "av_error_text.h"
#include "platform/system_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace ztr::media {

namespace {

// A damaged header may claim any size; a picture larger than this is not a movie frame.
constexpr int kLargestSide = 8192;

}  // namespace

int CSteppedVideoSource::DecoderThreadsFor(int width, int height) {
    // Frame threads sleep and wake at every frame, and a pulled reader asks for one frame at a
    // time: up to full HD one thread decodes a frame in a few milliseconds for less processor
    // time than a pool; larger frames need the pool (0: as many as the machine has) to keep up.
    constexpr std::int64_t kMostPixelsOnOneThread = 1920 * 1088;
    return static_cast<std::int64_t>(width) * height <= kMostPixelsOnOneThread ? 1 : 0;
}

struct CSteppedVideoSource::Decoder {
    ~Decoder() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    std::int64_t start = 0;  // the stream's first time stamp
    bool draining = false;
    // Set by a seek: the first frame decoded after it shows whether it landed early enough.
    bool checkLanding = false;
};

CSteppedVideoSource::CSteppedVideoSource() = default;
CSteppedVideoSource::~CSteppedVideoSource() = default;

void CSteppedVideoSource::Close() {
    m_decoder.reset();
    m_frameIndex = -1;
    m_counted = 0;
    m_skipBefore = 0;
    m_ended = false;
}

bool CSteppedVideoSource::Fail(Failure kind, const std::string& why) {
    m_decoder.reset();
    m_failure = kind;
    m_error = why;
    return false;
}

std::int64_t CSteppedVideoSource::TimePerFrame() const {
    return av_rescale(10000000, m_rateDen, m_rateNum);
}

bool CSteppedVideoSource::Open(const std::string& fileName) {
    Close();
    // FFmpeg's own complaints about damaged data would go to stderr; the caller reports the
    // outcome in its own words.
    av_log_set_level(AV_LOG_QUIET);
    m_fileName = fileName;
    if (!Reopen()) {
        return false;
    }
    const AVStream* stream = m_decoder->format->streams[m_decoder->stream];
    const AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0
                                ? stream->avg_frame_rate
                                : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        m_rateNum = rate.num;
        m_rateDen = rate.den;
    } else {
        m_rateNum = 25;
        m_rateDen = 1;
    }
    const AVRational frameTime{m_rateDen, m_rateNum};
    if (stream->nb_frames > 0) {
        m_frameCount = stream->nb_frames;
    } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        m_frameCount =
            av_rescale_q_rnd(stream->duration, stream->time_base, frameTime, AV_ROUND_NEAR_INF);
    } else if (m_decoder->format->duration != AV_NOPTS_VALUE && m_decoder->format->duration > 0) {
        m_frameCount = av_rescale_q_rnd(m_decoder->format->duration, AVRational{1, AV_TIME_BASE},
                                        frameTime, AV_ROUND_NEAR_INF);
    } else {
        // No length in the container: the frames are counted once, by their packets.
        Decoder& d = *m_decoder;
        std::int64_t packets = 0;
        while (av_read_frame(d.format, d.packet) >= 0) {
            packets += d.packet->stream_index == d.stream ? 1 : 0;
            av_packet_unref(d.packet);
        }
        m_frameCount = packets;
        if (!Reopen()) {
            return false;
        }
    }
    return true;
}

bool CSteppedVideoSource::CheckFile() {
    // FFmpeg would wait at a pipe for a writer, and read a device without end; the file helper
    // refuses anything but a regular file by its kind at once.
    ztr::CSystemFile file;
    if (!file.Open(m_fileName, ztr::kOpenRead, "movie file")) {
        return Fail(Failure::kNoFile, file.GetReason());
    }
    return true;
}

bool CSteppedVideoSource::Reopen() {
    m_decoder.reset();
    m_frameIndex = -1;
    m_counted = 0;
    m_skipBefore = 0;
    m_ended = false;
    if (!CheckFile()) {
        return false;
    }
    auto decoder = std::make_unique<Decoder>();
    int result = avformat_open_input(&decoder->format, m_fileName.c_str(), nullptr, nullptr);
    if (result < 0) {
        return Fail(Failure::kNotAMovie, AvErrorText(result));
    }
    if ((result = avformat_find_stream_info(decoder->format, nullptr)) < 0) {
        return Fail(Failure::kNotAMovie, "no stream information: " + AvErrorText(result));
    }
    const AVCodec* codec = nullptr;
    decoder->stream = av_find_best_stream(decoder->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (decoder->stream < 0 || codec == nullptr) {
        return decoder->stream == AVERROR_DECODER_NOT_FOUND
                   ? Fail(Failure::kNoDecoder, "no decoder for its video")
                   : Fail(Failure::kNoVideo, "no video stream");
    }
    AVStream* stream = decoder->format->streams[decoder->stream];
    decoder->start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    decoder->codec = avcodec_alloc_context3(codec);
    if (decoder->codec == nullptr ||
        avcodec_parameters_to_context(decoder->codec, stream->codecpar) < 0) {
        return Fail(Failure::kBadVideo, "cannot set up the decoder");
    }
    decoder->codec->thread_count = DecoderThreadsFor(decoder->codec->width, decoder->codec->height);
    if ((result = avcodec_open2(decoder->codec, codec, nullptr)) < 0) {
        return Fail(Failure::kBadVideo, "cannot open the decoder: " + AvErrorText(result));
    }
    const int width = decoder->codec->width;
    const int height = decoder->codec->height;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
        decoder->codec->pix_fmt == AV_PIX_FMT_NONE) {
        return Fail(Failure::kBadVideo, "the video stream has no valid picture size");
    }
    decoder->scaler = sws_getContext(width, height, decoder->codec->pix_fmt, width, height,
                                     AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (decoder->scaler == nullptr) {
        return Fail(Failure::kBadVideo, "cannot convert its pictures");
    }
    decoder->packet = av_packet_alloc();
    decoder->frame = av_frame_alloc();
    if (decoder->packet == nullptr || decoder->frame == nullptr) {
        return Fail(Failure::kBadVideo, "out of memory");
    }
    m_rawBits = 0;
    if (decoder->codec->codec_id == AV_CODEC_ID_RAWVIDEO) {
        const AVPixFmtDescriptor* pixels = av_pix_fmt_desc_get(decoder->codec->pix_fmt);
        m_rawBits = pixels != nullptr ? av_get_bits_per_pixel(pixels) : 0;
    }
    m_width = width;
    m_height = height;
    m_frame.assign(FrameBytes(), 0);
    m_decoder = std::move(decoder);
    m_error.clear();
    m_failure = Failure::kNone;
    return true;
}

std::int64_t CSteppedVideoSource::IndexOf(std::int64_t pts) const {
    const AVStream* stream = m_decoder->format->streams[m_decoder->stream];
    const double seconds = static_cast<double>(pts - m_decoder->start) * av_q2d(stream->time_base);
    return static_cast<std::int64_t>(
        std::llround(seconds * static_cast<double>(m_rateNum) / static_cast<double>(m_rateDen)));
}

bool CSteppedVideoSource::DecodeOne(std::uint8_t* into) {
    Decoder& d = *m_decoder;
    for (;;) {
        const int received = avcodec_receive_frame(d.codec, d.frame);
        if (received >= 0) {
            // A picture whose size changed mid-stream does not fit the bitmap; it is dropped
            // like a damaged packet.
            if (d.frame->width != m_width || d.frame->height != m_height ||
                d.frame->format != d.codec->pix_fmt) {
                av_frame_unref(d.frame);
                continue;
            }
            // The frame's own time stamp: the decoder's guess after a seek may be the one of
            // the packet that carried it.
            const std::int64_t pts =
                d.frame->pts != AV_NOPTS_VALUE ? d.frame->pts : d.frame->best_effort_timestamp;
            std::int64_t index = pts != AV_NOPTS_VALUE ? IndexOf(pts) : m_counted;
            // Time stamps that go back (damaged or reordered wrongly) keep the count rising.
            if (index <= m_frameIndex) {
                index = m_frameIndex + 1;
            }
            ++m_counted;
            if (index < m_skipBefore) {
                av_frame_unref(d.frame);
                continue;
            }
            // The last row of the picture first, as a bottom-up bitmap has it.
            std::uint8_t* rows[] = {into + static_cast<std::size_t>(Stride()) *
                                               static_cast<std::size_t>(m_height - 1)};
            const int strides[] = {-Stride()};
            sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, m_height, rows, strides);
            av_frame_unref(d.frame);
            m_frameIndex = index;
            return true;
        }
        if (received != AVERROR(EAGAIN) || d.draining) {
            return false;
        }
        const int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            // The end, or a stream that breaks off: what the decoder holds is the last of it.
            d.draining = true;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (d.packet->stream_index == d.stream) {
            avcodec_send_packet(d.codec, d.packet);
        }
        av_packet_unref(d.packet);
    }
}

void CSteppedVideoSource::SwapFrame(std::vector<std::uint8_t>& frame) {
    m_frame.swap(frame);
    m_frame.resize(FrameBytes());
}

bool CSteppedVideoSource::Step(std::uint8_t* into) {
    if (m_decoder == nullptr || m_ended) {
        return false;
    }
    const bool checkLanding = m_decoder->checkLanding;
    m_decoder->checkLanding = false;
    const std::int64_t wanted = m_skipBefore;
    const bool delivered = DecodeOne(into != nullptr ? into : m_frame.data());
    if (checkLanding && (!delivered || m_frameIndex > wanted)) {
        // The seek landed past the frame asked for (or nowhere): the frames are decoded from
        // the beginning instead, so the frame delivered is exactly that one.
        if (!Reopen()) {
            return false;
        }
        m_skipBefore = wanted;
        return Step(into);
    }
    if (!delivered) {
        m_ended = true;
        return false;
    }
    return true;
}

bool CSteppedVideoSource::Seek(std::int64_t index) {
    if (m_fileName.empty()) {
        return false;
    }
    index = std::max<std::int64_t>(index, 0);
    // Back to the start (a loop) seeks too: reopening would make the decoder and its threads
    // anew at every pass of the clip.
    if (m_decoder == nullptr) {
        if (!Reopen()) {
            return false;
        }
        m_skipBefore = index;
        return true;
    }
    // The decoder reads on from the file it opened: a file removed since is said at the loop
    // back, as opening it again would say it.
    if (index == 0 && !CheckFile()) {
        return false;
    }
    Decoder& d = *m_decoder;
    const AVStream* stream = d.format->streams[d.stream];
    const std::int64_t target =
        d.start + av_rescale_q(index, AVRational{m_rateDen, m_rateNum}, stream->time_base);
    if (av_seek_frame(d.format, d.stream, target, AVSEEK_FLAG_BACKWARD) < 0) {
        if (!Reopen()) {
            return false;
        }
        m_skipBefore = index;
        return true;
    }
    avcodec_flush_buffers(d.codec);
    d.draining = false;
    d.checkLanding = true;
    m_ended = false;
    m_frameIndex = -1;
    m_skipBefore = index;
    if (index == 0) {
        m_counted = 0;
    }
    return true;
}

}  // namespace ztr::media
