// The video stream of an AVI file as the AVI readers use it: opened once, its frame rate as
// rate / scale, its first frame and length, and any frame by its number as a packed bottom-up
// 24-bit DIB (header, then the rows). Reading frames in order decodes each once; any other
// frame is reached by an exact seek.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ipl.h"
#include "platform/media/stepped_video_source.h"

namespace ztr::extras {

class CAviStream {
public:
    using Failure = ztr::media::CSteppedVideoSource::Failure;

    bool Open(const std::string& fileName);
    void Close() { m_source.Close(); }
    bool IsOpen() const { return m_source.IsOpen(); }
    Failure LastFailure() const { return m_source.LastFailure(); }
    const std::string& Error() const { return m_source.Error(); }

    int Start() const { return 0; }
    int Length() const { return static_cast<int>(m_source.FrameCount()); }
    int Width() const { return m_source.Width(); }
    int Height() const { return m_source.Height(); }
    std::uint32_t Rate() const { return static_cast<std::uint32_t>(m_source.RateNumerator()); }
    std::uint32_t Scale() const { return static_cast<std::uint32_t>(m_source.RateDenominator()); }
    // Bits per pixel of uncompressed frames; 24 for a compressed stream, which decompresses to
    // 24-bit frames.
    int FrameBits() const {
        return m_source.RawBitsPerPixel() != 0 ? m_source.RawBitsPerPixel() : 24;
    }

    // The packed DIB of frame `frame`, valid until the next call; NULL when it cannot be read.
    BITMAPINFOHEADER* GetFrame(int frame);

private:
    ztr::media::CSteppedVideoSource m_source;
    std::vector<std::uint8_t> m_dib;
};

}  // namespace ztr::extras
