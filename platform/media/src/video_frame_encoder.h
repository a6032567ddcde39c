// One video encoder of a movie writer: 24-bit BGR pictures in (either row order), compressed
// packets out, timed in frames (a packet's pts is the index its picture was given).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/media/video_compression_options.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

struct SwsContext;

namespace ztr::media {

class CVideoFrameEncoder {
public:
    CVideoFrameEncoder() = default;
    ~CVideoFrameEncoder();
    CVideoFrameEncoder(const CVideoFrameEncoder&) = delete;
    CVideoFrameEncoder& operator=(const CVideoFrameEncoder&) = delete;

    // Opens options.encoder for width × height pictures, frameTime seconds apart; false with
    // Error() saying why. globalHeader: the container keeps the codec's headers apart.
    bool Open(const VideoCompressionOptions& options, int width, int height, AVRational frameTime,
              bool globalHeader);
    const AVCodecContext* Context() const { return m_context; }
    const std::string& Error() const { return m_error; }

    using PacketSink = std::function<bool(AVPacket*)>;
    // Encodes the picture of frame `index` and hands every packet the encoder has ready to the
    // sink; false when encoding or the sink failed.
    bool Encode(std::int64_t index, const std::uint8_t* rows, int stride, bool bottomUp,
                const PacketSink& sink);
    // Drains the encoder's last packets into the sink.
    bool Flush(const PacketSink& sink);

private:
    bool Fail(const std::string& why);
    bool Drain(const PacketSink& sink);

    AVCodecContext* m_context = nullptr;
    SwsContext* m_scaler = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    bool m_flushed = false;
    std::string m_error;
};

}  // namespace ztr::media
