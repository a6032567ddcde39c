// The pictures of a media file decoded one frame at a time on the caller's thread: each Step()
// decodes the next frame of the file's first video stream and leaves it as a bottom-up BGR24
// bitmap (rows of width × 3 bytes padded to 4, the last picture row first), as Windows bitmaps
// keep them. Frames are counted from 0 in presentation order; Seek makes a given frame the next
// one delivered, exactly, whatever the format's seeking precision.
//
// Files come from users and may be damaged: Open refuses what cannot be demuxed or decoded and
// says why (an audio-only file among them); a packet that does not decode is skipped; a stream
// that breaks off ends there. Nothing here waits: every call returns once the file has given what
// it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ztr::media {

class CSteppedVideoSource {
public:
    CSteppedVideoSource();
    ~CSteppedVideoSource();
    CSteppedVideoSource(const CSteppedVideoSource&) = delete;
    CSteppedVideoSource& operator=(const CSteppedVideoSource&) = delete;

    // What kind of file the last failed Open met.
    enum class Failure { kNone, kNoFile, kNotAMovie, kNoVideo, kNoDecoder, kBadVideo };

    // Ready to deliver frame 0; false leaves the source closed with Error() saying why.
    bool Open(const std::string& fileName);
    void Close();
    bool IsOpen() const { return m_decoder != nullptr; }
    const std::string& Error() const { return m_error; }
    Failure LastFailure() const { return m_failure; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Bytes of one bitmap row and of the whole bitmap.
    int Stride() const { return (m_width * 3 + 3) & ~3; }
    std::size_t FrameBytes() const {
        return static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(m_height);
    }
    // The stream's frame rate as the container gives it (numerator / denominator, both > 0).
    int RateNumerator() const { return m_rateNum; }
    int RateDenominator() const { return m_rateDen; }
    // One frame's duration in 100-ns units, rounded.
    std::int64_t TimePerFrame() const;
    // The frames of the stream as its header counts them (or its duration at its rate).
    std::int64_t FrameCount() const { return m_frameCount; }
    // Bits per pixel of an uncompressed stream's own pixels; 0 for a compressed stream.
    int RawBitsPerPixel() const { return m_rawBits; }

    // Decodes the next frame into Frame(), or into `into` (FrameBytes() bytes laid out as Frame())
    // for a caller that wants it in its own buffer without a copy; false once the stream has
    // ended.
    bool Step(std::uint8_t* into = nullptr);
    const std::uint8_t* Frame() const { return m_frame.data(); }
    // The frame decoded last changes places with `frame`, which the next Step decodes into (of
    // any size: it is made to fit): a caller that keeps frames takes each one without a copy.
    void SwapFrame(std::vector<std::uint8_t>& frame);
    // The index of the frame in Frame(); -1 before the first.
    std::int64_t FrameIndex() const { return m_frameIndex; }
    // The next Step delivers frame `index` (clamped at 0); false when the file cannot be read
    // again. A frame beyond the end makes the next Step report the end.
    bool Seek(std::int64_t index);

    // The decoder threads for frames of this size (0: as many as the machine has).
    static int DecoderThreadsFor(int width, int height);

private:
    struct Decoder;
    bool Reopen();
    // Whether the file can be opened for reading, as a regular file; a failure when not.
    bool CheckFile();
    bool Fail(Failure kind, const std::string& why);
    bool DecodeOne(std::uint8_t* into);
    std::int64_t IndexOf(std::int64_t pts) const;

    std::unique_ptr<Decoder> m_decoder;
    std::string m_fileName;
    std::string m_error;
    Failure m_failure = Failure::kNone;
    std::vector<std::uint8_t> m_frame;
    int m_width = 0;
    int m_height = 0;
    int m_rateNum = 25;
    int m_rateDen = 1;
    int m_rawBits = 0;
    std::int64_t m_frameCount = 0;
    std::int64_t m_frameIndex = -1;
    // Frames decoded since the last open or seek, for streams without time stamps.
    std::int64_t m_counted = 0;
    // Frames before this index are decoded and dropped (after a seek).
    std::int64_t m_skipBefore = 0;
    bool m_ended = false;
};

}  // namespace ztr::media
