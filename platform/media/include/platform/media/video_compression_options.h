// How a movie writer compresses its video: the encoder the user chose and the settings of the
// compression dialog that it takes. A default-made record writes full frames (uncompressed
// 24-bit), as an all-zero record of the original options did.
#pragma once

#include <string>

namespace ztr::media {

struct VideoCompressionOptions {
    // FFmpeg's name of the encoder ("mjpeg", "ffv1", ...); empty: full frames, uncompressed.
    std::string encoder;
    // 0 (smallest) to 100 (best), used where the encoder has a quality scale and no data rate
    // is asked for.
    int quality = kDefaultQuality;
    // A key frame every keyFrameEvery frames (encoders with inter frames); off: every frame is a
    // key frame.
    bool keyFrames = false;
    int keyFrameEvery = kDefaultKeyFrameEvery;
    // The data rate to aim at, in KB (1024 bytes) a second; off: the quality decides.
    bool dataRate = false;
    int dataRateKBps = kDefaultDataRateKBps;

    static constexpr int kDefaultQuality = 75;
    static constexpr int kDefaultKeyFrameEvery = 15;
    static constexpr int kDefaultDataRateKBps = 300;

    bool Uncompressed() const { return encoder.empty(); }
    bool operator==(const VideoCompressionOptions&) const = default;
};

}  // namespace ztr::media
