// Compressed frames as a camera sends them, made with FFmpeg's encoders from pictures the test
// knows: JPEG pictures (one per buffer, as MJPEG cameras send them) and an H.264 stream cut into
// access units (parameter sets before every key frame).
#pragma once

#include <cstdint>
#include <vector>

namespace compressedtest {

enum class Codec { Mjpeg, H264 };

// Encodes Bgr24 pictures of width x height; one buffer per picture, in order.
std::vector<std::vector<std::uint8_t>> Encode(Codec codec,
                                              const std::vector<std::vector<std::uint8_t>>& bgr,
                                              int width, int height);

// The mean and the largest absolute difference of two byte pictures of one size.
struct Difference {
    double mean = 0.0;
    int largest = 0;
};
Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

}  // namespace compressedtest
