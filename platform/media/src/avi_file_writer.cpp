#include "platform/media/avi_file_writer.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include "av_error_text.h"
#include "platform/system_file.h"
#include "video_frame_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace ztr::media {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// What the end of the file takes beyond the frames: the index (16 bytes a frame, and the 8 of the
// OpenDML index) and the chunk heads around it. The muxer's buffer needs no room of its own: its
// bytes are counted where they go.
constexpr std::int64_t kIndexBytesPerFrame = 32;
constexpr std::int64_t kTrailerBytes = 4096;
// Room is taken ahead in steps, not a frame at a time.
constexpr std::int64_t kReserveStep = 4 * 1024 * 1024;

}  // namespace

// The file is written through the writer's own descriptor, so that the room for the index is
// taken on the disk before each frame: a disk that fills up refuses the next frame, never the
// index, and the file ends whole with the frames it got.
struct CAviFileWriter::File {
    ~File() {
        if (format != nullptr) {
            if (headerWritten) {
                av_write_trailer(format);
            }
            if (format->pb != nullptr) {
                av_freep(&format->pb->buffer);
                avio_context_free(&format->pb);
            }
            avformat_free_context(format);
        }
        av_packet_free(&packet);
        ReleaseReserve();
    }

#if LIBAVFORMAT_VERSION_MAJOR >= 61
    static int WriteBytes(void* opaque, const std::uint8_t* bytes, int size) {
#else
    static int WriteBytes(void* opaque, std::uint8_t* bytes, int size) {
#endif
        auto& self = *static_cast<File*>(opaque);
        if (self.out.Write(bytes, static_cast<std::size_t>(size))) {
            return size;
        }
        const int error = self.out.GetErrorCode();
        self.NoteFailure(self.out.GetError());
        return AVERROR(error != 0 ? error : EIO);
    }

    static std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
        auto& self = *static_cast<File*>(opaque);
        if (whence == AVSEEK_SIZE) {
            return self.out.GetSize();
        }
        const long long position = self.out.Seek(offset, whence & ~AVSEEK_FORCE);
        return position >= 0 ? position : AVERROR(EIO);
    }

    void NoteFailure(const std::string& why) {
        if (!failed) {
            failed = true;
            failure = why;
        }
    }

    // Room on the disk up to `end`, taken ahead of the writes; false (the file failed) when the
    // disk has no more. A file system that cannot take room ahead is written as it comes.
    bool Reserve(std::int64_t end) {
        // A file the process may not grow so far is full there as well: its index must fit below.
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            static_cast<std::uint64_t>(end) > limit.rlim_cur) {
            NoteFailure("cannot write \"" + out.GetPath() + "\": " + std::strerror(EFBIG));
            return false;
        }
        if (!canReserve || end <= reserved) {
            return true;
        }
        for (const std::int64_t target : {end + kReserveStep, end}) {
            int result;
            do {
                result = ::fallocate(out.GetDescriptor(), FALLOC_FL_KEEP_SIZE,
                                     static_cast<off_t>(reserved),
                                     static_cast<off_t>(target - reserved));
            } while (result != 0 && errno == EINTR);
            if (result == 0) {
                reserved = target;
                return true;
            }
            if (errno == EOPNOTSUPP || errno == ENOSYS) {
                canReserve = false;
                return true;
            }
        }
        NoteFailure("cannot write \"" + out.GetPath() + "\": " + std::strerror(errno));
        return false;
    }

    // Gives back the room taken past the end of the file.
    void ReleaseReserve() {
        if (!out.IsOpen()) {
            return;
        }
        const long long size = out.GetSize();
        if (size >= 0 && reserved > size) {
            ::fallocate(out.GetDescriptor(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                        static_cast<off_t>(size), static_cast<off_t>(reserved - size));
        }
        out.Close();
    }

    ztr::CSystemFile out;
    std::int64_t reserved = 0;
    bool canReserve = true;
    bool failed = false;
    std::string failure;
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
    m_writeFailed = false;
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
    if (!file->out.Open(fileName, ztr::kOpenReplace, "video file")) {
        return Fail(file->out.GetError());
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (buffer == nullptr) {
        return Fail("out of memory");
    }
    file->format->pb = avio_alloc_context(buffer, kIoBufferBytes, 1, file.get(), nullptr,
                                          &File::WriteBytes, &File::SeekBytes);
    if (file->format->pb == nullptr) {
        av_free(buffer);
        return Fail("out of memory");
    }
    file->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (!file->Reserve(kTrailerBytes) ||
        (result = avformat_write_header(file->format, nullptr)) < 0) {
        return Fail(file->failed ? file->failure : AvErrorText(result));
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
    const bool ended = flushed && result >= 0 && !m_file->failed;
    if (m_file->failed) {
        m_writeFailed = true;
        m_error = m_file->failure;
    } else if (!ended) {
        m_error = AvErrorText(result);
    }
    m_file.reset();
    return ended;
}

bool CAviFileWriter::WritePacket(AVPacket* packet) {
    File& f = *m_file;
    if (f.failed) {
        return false;
    }
    // The frames skipped since the last one are written as empty chunks before this one, and
    // each frame has its entries in the index at the end.
    const std::int64_t frame = packet->pts != AV_NOPTS_VALUE ? packet->pts : f.last + 1;
    const std::int64_t skipped = frame > f.last + 1 ? frame - f.last - 1 : 0;
    const std::int64_t end = avio_tell(f.format->pb) + packet->size + 16 + 8 * skipped +
                             kIndexBytesPerFrame * (frame + 2) + kTrailerBytes;
    if (!f.Reserve(end)) {
        m_writeFailed = true;
        m_error = f.failure;
        return false;
    }
    packet->stream_index = f.stream->index;
    packet->duration = 1;
    // The muxer may have reduced the stream's clock when it wrote the header.
    av_packet_rescale_ts(packet, f.frameTime, f.stream->time_base);
    if (av_write_frame(f.format, packet) < 0 || f.failed) {
        m_writeFailed = true;
        m_error = f.failed ? f.failure : "cannot write \"" + f.out.GetPath() + "\"";
        f.failed = true;
        return false;
    }
    return true;
}

bool CAviFileWriter::WriteFrame(std::int64_t index, const std::uint8_t* rows, int stride,
                                bool bottomUp) {
    if (m_file == nullptr || rows == nullptr || index <= m_file->last || m_file->failed) {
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
