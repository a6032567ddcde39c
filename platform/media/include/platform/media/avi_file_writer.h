// A new AVI file of one uncompressed 24-bit video stream, written frame by frame: each frame is
// one key frame at its index in the stream (the stream's clock ticks scale / rate seconds per
// frame). Frames come as rows of BGR pixels (each row `stride` bytes) in either row order; the
// file keeps them top row first, as FFmpeg's AVI muxer stores uncompressed RGB. An index at or
// below the last one written is not written again; indices skipped are empty frames, so the
// stream keeps its timing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ztr::media {

class CAviFileWriter {
public:
    CAviFileWriter();
    ~CAviFileWriter();
    CAviFileWriter(const CAviFileWriter&) = delete;
    CAviFileWriter& operator=(const CAviFileWriter&) = delete;

    // Creates (or replaces) the file; false with Error() saying why.
    bool Open(const std::string& fileName, int width, int height, std::uint32_t scale,
              std::uint32_t rate);
    // Ends the file (its index and header); false when that fails.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Error() const { return m_error; }

    // Frame `index` from `rows` (height rows of `stride` bytes); bottomUp: the last picture row
    // comes first. False when it could not be written (or the index is not past the last one).
    bool WriteFrame(std::int64_t index, const std::uint8_t* rows, int stride, bool bottomUp);

private:
    struct File;
    bool Fail(const std::string& why);

    std::unique_ptr<File> m_file;
    std::string m_error;
};

}  // namespace ztr::media
