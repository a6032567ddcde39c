// 32-bit float samples to and from their little-endian stored form, in bulk.
//
// Serialised sound buffers cross files and streams as little-endian IEEE floats. On a
// little-endian host that is the samples' own memory, so the bulk forms reduce to one copy; the
// sample-by-sample codec stays the definition.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/types.h"
#include "zontara/datatypes/le_codec.h"

namespace ztr::sound {

inline void EncodeFloats(BYTE* dst, const float* src, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        if (count > 0)
            std::memcpy(dst, src, count * sizeof(float));
    } else {
        for (std::size_t i = 0; i < count; ++i)
            le::StoreF32(dst + 4 * i, src[i]);
    }
}

inline void DecodeFloats(float* dst, const BYTE* src, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        if (count > 0)
            std::memcpy(dst, src, count * sizeof(float));
    } else {
        for (std::size_t i = 0; i < count; ++i)
            dst[i] = le::LoadF32(src + 4 * i);
    }
}

}  // namespace ztr::sound
