// A new AVI file of one video stream, written frame by frame at each frame's index in the stream
// (the stream's clock ticks scale / rate seconds per frame). Frames come as rows of BGR pixels
// (each row `stride` bytes) in either row order. Uncompressed, each frame is one key frame of
// 24-bit RGB, kept top row first as FFmpeg's AVI muxer stores it; compressed, the chosen encoder
// makes the frames and Close drains it. An index at or below the last one written is not written
// again; indices skipped are empty frames, so the stream keeps its timing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/video_compression_options.h"

struct AVPacket;

namespace ztr::media {

class CAviFileWriter {
public:
    CAviFileWriter();
    ~CAviFileWriter();
    CAviFileWriter(const CAviFileWriter&) = delete;
    CAviFileWriter& operator=(const CAviFileWriter&) = delete;

    // What a failed Open could not do: make the file, or set up the encoder (then no file is
    // made).
    enum class Failure { kNone, kFile, kCompression };

    // Creates (or replaces) the file; false with Error() and LastFailure() saying why.
    bool Open(const std::string& fileName, int width, int height, std::uint32_t scale,
              std::uint32_t rate, const VideoCompressionOptions& compression = {});
    // Ends the file (its index and header); false when that fails, or when a write failed before.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    // Whether the file took no more (a full disk): Error() says why. The frames written before
    // stay, and Close still ends the file with them. Cleared by the next Open.
    bool WriteFailed() const { return m_writeFailed; }
    const std::string& Error() const { return m_error; }
    Failure LastFailure() const { return m_failure; }

    // Frame `index` from `rows` (height rows of `stride` bytes); bottomUp: the last picture row
    // comes first. False when it could not be written (or the index is not past the last one);
    // after a failed write (WriteFailed) nothing more is written.
    bool WriteFrame(std::int64_t index, const std::uint8_t* rows, int stride, bool bottomUp);

private:
    struct File;
    bool Fail(const std::string& why, Failure failure = Failure::kFile);
    bool WritePacket(AVPacket* packet);

    std::unique_ptr<File> m_file;
    std::string m_error;
    Failure m_failure = Failure::kNone;
    bool m_writeFailed = false;
};

}  // namespace ztr::media
