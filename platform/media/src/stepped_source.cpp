#include "platform/media/stepped_source.h"

#include <algorithm>
#include <string>
#include <vector>

#include "av_error_text.h"
#include "platform/system_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace ztr::media {

namespace {

constexpr std::int64_t kUnitsPerSecond = 10000000;  // 100-ns units
constexpr int kBytesPerSample = 2;
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 768000;

}  // namespace

struct CSteppedAudioSource::Decoder {
    ~Decoder() {
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    std::vector<std::uint8_t> pcm;
};

CSteppedAudioSource::CSteppedAudioSource() = default;
CSteppedAudioSource::~CSteppedAudioSource() = default;

bool CSteppedAudioSource::IsOpen() const {
    return m_decoder != nullptr;
}

void CSteppedAudioSource::Close() {
    m_decoder.reset();
    m_position = 0;
    m_duration = 0;
    m_frames = 0;
    m_skipFrames = 0;
    m_ended = false;
}

bool CSteppedAudioSource::Fail(const std::string& why) {
    m_decoder.reset();
    m_error = why;
    return false;
}

bool CSteppedAudioSource::Open(const std::string& fileName, int channels, int rate) {
    Close();
    if (channels < 1 || channels > 2 || rate <= 0) {
        return Fail("unsupported output format");
    }
    // FFmpeg's own complaints about damaged data would go to stderr; the caller reports the
    // outcome in its own words.
    av_log_set_level(AV_LOG_QUIET);
    m_fileName = fileName;
    m_channels = channels;
    m_rate = rate;
    if (!Reopen()) {
        return false;
    }
    const AVFormatContext* format = m_decoder->format;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        m_duration = av_rescale(format->duration, kUnitsPerSecond, AV_TIME_BASE);
        return true;
    }
    // No duration in the container: the length is what decodes, measured once here.
    Sink sink = std::move(m_sink);
    while (Step()) {
    }
    m_sink = std::move(sink);
    const std::int64_t duration = m_duration;
    if (!Reopen()) {
        return false;
    }
    m_duration = duration;
    return true;
}

bool CSteppedAudioSource::Reopen() {
    m_decoder.reset();
    m_position = 0;
    m_frames = 0;
    m_skipFrames = 0;
    m_ended = false;
    // FFmpeg would wait at a pipe for a writer, and read a device without end, with the caller's
    // lock held; the file helper refuses anything but a regular file by its kind at once.
    ztr::CSystemFile file;
    if (!file.Open(m_fileName, ztr::kOpenRead, "sound file")) {
        return Fail(file.GetReason());
    }
    file.Close();
    auto decoder = std::make_unique<Decoder>();
    int result = avformat_open_input(&decoder->format, m_fileName.c_str(), nullptr, nullptr);
    if (result < 0) {
        return Fail(AvErrorText(result));
    }
    if ((result = avformat_find_stream_info(decoder->format, nullptr)) < 0) {
        return Fail("no stream information: " + AvErrorText(result));
    }
    const AVCodec* codec = nullptr;
    decoder->stream = av_find_best_stream(decoder->format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (decoder->stream < 0 || codec == nullptr) {
        return Fail(decoder->stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its audio"
                                                                 : "no audio stream");
    }
    const AVStream* stream = decoder->format->streams[decoder->stream];
    decoder->codec = avcodec_alloc_context3(codec);
    if (decoder->codec == nullptr ||
        avcodec_parameters_to_context(decoder->codec, stream->codecpar) < 0) {
        return Fail("cannot set up the decoder");
    }
    if ((result = avcodec_open2(decoder->codec, codec, nullptr)) < 0) {
        return Fail("cannot open the decoder: " + AvErrorText(result));
    }
    if (decoder->codec->sample_rate <= 0 || decoder->codec->ch_layout.nb_channels <= 0 ||
        decoder->codec->sample_fmt == AV_SAMPLE_FMT_NONE) {
        return Fail("the audio stream has no valid format");
    }
    // A damaged header may claim any rate; converting from an absurd one would take the
    // converter minutes to set up.
    if (decoder->codec->sample_rate < kLowestRate || decoder->codec->sample_rate > kHighestRate) {
        return Fail("implausible sampling rate " + std::to_string(decoder->codec->sample_rate) +
                    " Hz");
    }
    AVChannelLayout in{};
    if (decoder->codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&in, decoder->codec->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&in, &decoder->codec->ch_layout) < 0) {
        return Fail("cannot read the channel layout");
    }
    AVChannelLayout out{};
    av_channel_layout_default(&out, m_channels);
    result =
        swr_alloc_set_opts2(&decoder->resampler, &out, AV_SAMPLE_FMT_S16, m_rate, &in,
                            decoder->codec->sample_fmt, decoder->codec->sample_rate, 0, nullptr);
    // A mono file plays on every channel at its own level (the converter would lower it by 3 dB
    // on its way to left and right).
    if (result >= 0 && in.nb_channels == 1 && m_channels == 2) {
        const double copy[] = {1.0, 1.0};
        result = swr_set_matrix(decoder->resampler, copy, 1);
    }
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (result < 0 || (result = swr_init(decoder->resampler)) < 0) {
        return Fail("cannot convert its audio: " + AvErrorText(result));
    }
    decoder->packet = av_packet_alloc();
    decoder->frame = av_frame_alloc();
    if (decoder->packet == nullptr || decoder->frame == nullptr) {
        return Fail("out of memory");
    }
    m_decoder = std::move(decoder);
    m_error.clear();
    return true;
}

void CSteppedAudioSource::Deliver(const std::uint8_t* data, std::size_t bytes) {
    const std::size_t frameBytes = static_cast<std::size_t>(m_channels) * kBytesPerSample;
    std::int64_t frames = static_cast<std::int64_t>(bytes / frameBytes);
    if (m_skipFrames > 0) {
        const std::int64_t skipped = std::min(m_skipFrames, frames);
        m_skipFrames -= skipped;
        m_frames += skipped;
        data += static_cast<std::size_t>(skipped) * frameBytes;
        frames -= skipped;
    }
    if (frames <= 0) {
        return;
    }
    m_frames += frames;
    m_position = av_rescale(m_frames, kUnitsPerSecond, m_rate);
    m_duration = std::max(m_duration, m_position);
    if (m_sink) {
        m_sink(data, static_cast<std::size_t>(frames) * frameBytes);
    }
}

bool CSteppedAudioSource::Step() {
    if (m_decoder == nullptr || m_ended) {
        return false;
    }
    Decoder& d = *m_decoder;
    // Converts what the decoder holds (or, with no frame, what the converter still holds).
    auto convert = [&](const AVFrame* frame) {
        const int in = frame != nullptr ? frame->nb_samples : 0;
        const int room = swr_get_out_samples(d.resampler, in);
        if (room <= 0) {
            return;
        }
        d.pcm.resize(static_cast<std::size_t>(room) * m_channels * kBytesPerSample);
        std::uint8_t* out[] = {d.pcm.data()};
        const int made = swr_convert(
            d.resampler, out, room,
            frame != nullptr ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
            in);
        if (made > 0) {
            Deliver(d.pcm.data(), static_cast<std::size_t>(made) * m_channels * kBytesPerSample);
        }
    };
    auto drain = [&] {
        while (avcodec_receive_frame(d.codec, d.frame) >= 0) {
            // A frame whose format changed mid-stream cannot go through the converter set up
            // for the first one; it is dropped like a damaged packet.
            if (d.frame->sample_rate == d.codec->sample_rate &&
                d.frame->format == d.codec->sample_fmt &&
                d.frame->ch_layout.nb_channels == d.codec->ch_layout.nb_channels) {
                convert(d.frame);
            }
            av_frame_unref(d.frame);
        }
    };
    for (;;) {
        const int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            // The end, or a stream that breaks off: what the decoder and converter hold is the
            // last of the audio.
            avcodec_send_packet(d.codec, nullptr);
            drain();
            convert(nullptr);
            m_ended = true;
            m_skipFrames = 0;
            m_position = av_rescale(m_frames, kUnitsPerSecond, m_rate);
            m_duration = m_position;
            return false;
        }
        if (d.packet->stream_index != d.stream) {
            av_packet_unref(d.packet);
            continue;
        }
        const int sent = avcodec_send_packet(d.codec, d.packet);
        av_packet_unref(d.packet);
        if (sent >= 0) {
            drain();
        }
        return true;
    }
}

bool CSteppedAudioSource::SetPosition(std::int64_t position) {
    if (m_fileName.empty()) {
        return false;
    }
    const std::int64_t duration = m_duration;
    if (!Reopen()) {
        return false;
    }
    m_duration = duration;
    m_skipFrames = av_rescale(std::max<std::int64_t>(position, 0), m_rate, kUnitsPerSecond);
    // Decoded from the beginning so that the first sample delivered is exactly the one asked
    // for, whatever the format's seeking precision.
    while (m_skipFrames > 0 && Step()) {
    }
    m_position = av_rescale(m_frames, kUnitsPerSecond, m_rate);
    return true;
}

}  // namespace ztr::media
