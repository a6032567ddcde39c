// The glove's polling protocol: one command byte, then 24 sensor words of two bytes each. The
// first byte holds bits 11..4 of the 12-bit value, the upper half of the second bits 3..0.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kGloveSensors = 24;
inline constexpr int kGloveReplyBytes = 2 * kGloveSensors;
inline constexpr unsigned char kGlovePoll = 'A';

using GloveReply = std::array<std::uint8_t, kGloveReplyBytes>;

inline int DecodeSensor(const GloveReply& reply, int sensor) {
    const unsigned w = reply[2 * sensor] | (static_cast<unsigned>(reply[2 * sensor + 1]) << 8);
    return static_cast<int>(((w << 4) & 0xFF0u) | (w >> 12));
}
