#include "platform/media/avi_file_writer.h"

#include <cstring>

#include "av_error_text.h"
#include "video_frame_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace ztr::media {

struct CAviFileWriter::File {
    ~File() {
        if (format != nullptr) {
            if (headerWritten) {
                av_write_trailer(format);
            }
            avio_closep(&format->pb);
            avformat_free_context(format);
        }
        av_packet_free(&packet);
    }
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    std::unique_ptr<CVideoFrameEncoder> encoder;  // none: uncompressed
    bool headerWritten = false;
    int width = 0;
    int height = 0;
    std::int64_t last = -1;
    AVRational frameTime{1, 25};  // the caller's: one tick a frame
};

CAviFileWriter::CAviFileWriter() = default;
CAviFileWriter::~CAviFileWriter() {
    Close();
}

bool CAviFileWriter::Fail(const std::string& why, Failure failure) {
    m_file.reset();
    m_error = why;
    m_failure = failure;
    return false;
}

bool CAviFileWriter::Open(const std::string& fileName, int width, int height, std::uint32_t scale,
                          std::uint32_t rate, const VideoCompressionOptions& compression) {
    Close();
    if (width <= 0 || height <= 0 || scale == 0 || rate == 0) {
        return Fail("invalid frame size or rate");
    }
    auto file = std::make_unique<File>();
    int result = avformat_alloc_output_context2(&file->format, nullptr, "avi", fileName.c_str());
    if (result < 0 || file->format == nullptr) {
        return Fail(AvErrorText(result));
    }
    file->stream = avformat_new_stream(file->format, nullptr);
    file->packet = av_packet_alloc();
    if (file->stream == nullptr || file->packet == nullptr) {
        return Fail("out of memory");
    }
    const AVRational frameTime{static_cast<int>(scale), static_cast<int>(rate)};
    AVCodecParameters* codec = file->stream->codecpar;
    if (compression.Uncompressed()) {
        codec->codec_type = AVMEDIA_TYPE_VIDEO;
        codec->codec_id = AV_CODEC_ID_RAWVIDEO;
        codec->codec_tag = 0;  // BI_RGB
        codec->format = AV_PIX_FMT_BGR24;
        codec->bits_per_coded_sample = 24;
        codec->width = width;
        codec->height = height;
    } else {
        // The encoder is set up before the file is made, so a refused choice leaves no file.
        file->encoder = std::make_unique<CVideoFrameEncoder>();
        if (!file->encoder->Open(compression, width, height, frameTime,
                                 (file->format->oformat->flags & AVFMT_GLOBALHEADER) != 0)) {
            return Fail(file->encoder->Error(), Failure::kCompression);
        }
        if ((result = avcodec_parameters_from_context(codec, file->encoder->Context())) < 0) {
            return Fail(AvErrorText(result), Failure::kCompression);
        }
        codec->codec_tag = 0;  // the muxer's own tag for the codec
    }
    file->stream->time_base = AVRational{static_cast<int>(scale), static_cast<int>(rate)};
    file->stream->avg_frame_rate = AVRational{static_cast<int>(rate), static_cast<int>(scale)};
    if ((result = avio_open(&file->format->pb, fileName.c_str(), AVIO_FLAG_WRITE)) < 0) {
        return Fail(AvErrorText(result));
    }
    if ((result = avformat_write_header(file->format, nullptr)) < 0) {
        return Fail(AvErrorText(result));
    }
    file->headerWritten = true;
    file->frameTime = frameTime;
    file->width = width;
    file->height = height;
    m_file = std::move(file);
    m_error.clear();
    m_failure = Failure::kNone;
    return true;
}

bool CAviFileWriter::Close() {
    if (m_file == nullptr) {
        return true;
    }
    bool flushed = true;
    if (m_file->encoder != nullptr) {
        flushed = m_file->encoder->Flush([this](AVPacket* packet) { return WritePacket(packet); });
    }
    const int result = av_write_trailer(m_file->format);
    m_file->headerWritten = false;
    m_file.reset();
    return flushed && result >= 0;
}

bool CAviFileWriter::WritePacket(AVPacket* packet) {
    File& f = *m_file;
    packet->stream_index = f.stream->index;
    packet->duration = 1;
    // The muxer may have reduced the stream's clock when it wrote the header.
    av_packet_rescale_ts(packet, f.frameTime, f.stream->time_base);
    return av_write_frame(f.format, packet) >= 0;
}

bool CAviFileWriter::WriteFrame(std::int64_t index, const std::uint8_t* rows, int stride,
                                bool bottomUp) {
    if (m_file == nullptr || rows == nullptr || index <= m_file->last) {
        return false;
    }
    File& f = *m_file;
    const int rowBytes = f.width * 3;
    if (stride < rowBytes) {
        return false;
    }
    if (f.encoder != nullptr) {
        if (!f.encoder->Encode(index, rows, stride, bottomUp,
                               [this](AVPacket* packet) { return WritePacket(packet); })) {
            return false;
        }
        f.last = index;
        return true;
    }
    // The muxer keeps each row of width × 3 bytes padded to 4, top row first.
    const int fileStride = (rowBytes + 3) & ~3;
    if (av_new_packet(f.packet, fileStride * f.height) < 0) {
        return false;
    }
    std::memset(f.packet->data, 0, static_cast<std::size_t>(f.packet->size));
    for (int y = 0; y < f.height; ++y) {
        const int from = bottomUp ? f.height - 1 - y : y;
        std::memcpy(f.packet->data + static_cast<std::ptrdiff_t>(y) * fileStride,
                    rows + static_cast<std::ptrdiff_t>(from) * stride,
                    static_cast<std::size_t>(rowBytes));
    }
    f.packet->pts = index;
    f.packet->dts = index;
    f.packet->flags |= AV_PKT_FLAG_KEY;
    const bool written = WritePacket(f.packet);
    av_packet_unref(f.packet);
    if (!written) {
        return false;
    }
    f.last = index;
    return true;
}

}  // namespace ztr::media
