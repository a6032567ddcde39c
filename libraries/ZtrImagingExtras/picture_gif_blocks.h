// What the readers of GIF headers share: the bytes that begin its blocks and the size of a colour
// table.
#pragma once

#include <cstdint>

namespace ztr::extras::gif {

inline constexpr std::uint8_t kExtension = 0x21;
inline constexpr std::uint8_t kPicture = 0x2C;
inline constexpr std::uint8_t kTrailer = 0x3B;
// Signature and version (6 bytes), then the logical screen: width, height, flags, background and
// aspect.
inline constexpr long long kScreenEnd = 13;
// A picture's descriptor after its introducer: left, top, width, height, flags.
inline constexpr long long kDescriptorBytes = 9;

// The size of a colour table that a flags byte (the screen's or a picture's) announces, 0 without
// one.
inline long long ColourTableBytes(std::uint8_t flags) {
    constexpr std::uint8_t kColourTableFlag = 0x80;
    return (flags & kColourTableFlag) != 0 ? 3LL << ((flags & 7) + 1) : 0;
}

}  // namespace ztr::extras::gif
