// Decodes compressed pictures into a layer format on the thread that receives them: a camera's
// MJPEG frames (with libjpeg-turbo into BGR or grey, else FFmpeg), its H.264 frames and the DV
// frames of a camcorder (scaled to the decoder resolution asked for) with FFmpeg's decoders and
// libswscale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/capture/frame_format.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace ztr::capture {

enum class Compression { Mjpeg, H264, DvVideo };

class CompressedDecoder {
public:
    // Pictures of `compression` into `to`. A picture of another size than `to` is scaled to it
    // when `scale` is set, and is no frame otherwise. Valid() is false when FFmpeg has no decoder.
    CompressedDecoder(Compression compression, const FrameFormat& to, bool scale);
    ~CompressedDecoder();
    CompressedDecoder(const CompressedDecoder&) = delete;
    CompressedDecoder& operator=(const CompressedDecoder&) = delete;

    bool Valid() const { return m_codec != nullptr; }
    // Decodes one buffer into `out` (FrameBytes of the target format). False when the buffer gave
    // no picture (corrupt, cut short, of another size unscaled, or a decoder that still waits for
    // a key frame).
    bool Decode(const std::uint8_t* data, std::size_t bytes, std::uint8_t* out);
    // The size of the last picture decoded, before any scaling (0 x 0 before the first).
    int CodedWidth() const { return m_codedWidth; }
    int CodedHeight() const { return m_codedHeight; }

private:
    bool Convert(const AVFrame& picture, std::uint8_t* out);
    // libjpeg-turbo's planes of a 4:2:0 or 4:2:2 JPEG into Yuv420; false for other samplings.
    bool TurboIntoYuv420(const std::uint8_t* data, std::size_t bytes, int sampling,
                         std::uint8_t* out);

    AVCodecContext* m_codec = nullptr;
    AVFrame* m_picture = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    void* m_turbo = nullptr;             // libjpeg-turbo's decompressor, for JPEG into BGR or grey
    std::vector<std::uint8_t> m_input;   // the buffer with the padding FFmpeg's readers need
    std::vector<std::uint8_t> m_planes;  // a JPEG's own planes
    FrameFormat m_to;
    bool m_scale;
    int m_codedWidth = 0;
    int m_codedHeight = 0;
};

}  // namespace ztr::capture
