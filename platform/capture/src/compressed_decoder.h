// Decodes a camera's compressed frames (MJPEG, H.264) into a layer format on the capture thread,
// with FFmpeg's decoders and libswscale. Private to the layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/capture/frame_format.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace ztr::capture::detail {

class CompressedDecoder {
public:
    // Frames of `fourcc` at width x height into `to` at the same size. Valid() is false when
    // FFmpeg has no decoder for the code.
    CompressedDecoder(std::uint32_t fourcc, int width, int height, PixelFormat to);
    ~CompressedDecoder();
    CompressedDecoder(const CompressedDecoder&) = delete;
    CompressedDecoder& operator=(const CompressedDecoder&) = delete;

    bool Valid() const { return m_codec != nullptr; }
    // Decodes one buffer of the device into `out` (FrameBytes of the target format). False when
    // the buffer gave no picture of the stream's size (corrupt, cut short, or a decoder that
    // still waits for a key frame).
    bool Decode(const std::uint8_t* data, std::size_t bytes, std::uint8_t* out);

private:
    bool Convert(const AVFrame& picture, std::uint8_t* out);

    AVCodecContext* m_codec = nullptr;
    AVFrame* m_picture = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    std::vector<std::uint8_t> m_input;  // the buffer with the padding FFmpeg's readers need
    int m_width;
    int m_height;
    PixelFormat m_to;
};

}  // namespace ztr::capture::detail
