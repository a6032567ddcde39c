// The matrix's element buffer to and from its serialised form: the elements, row after row, each
// little-endian at its width (4 bytes for an int, 8 for a double). On a little-endian machine
// both forms are the same bytes and a copy does; elsewhere each element is swapped.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/types.h"
#include "zontara/datatypes/le_codec.h"

namespace ztr::math {

// `bytes` is a whole number of elements of `elementSize` (4 or 8) bytes.
inline void StoreElements(BYTE* out, const std::byte* elements, std::size_t bytes,
                          std::size_t elementSize) {
    if (bytes == 0)
        return;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, elements, bytes);
    } else {
        for (std::size_t at = 0; at < bytes; at += elementSize) {
            if (elementSize == 8) {
                QWORD v;
                std::memcpy(&v, elements + at, 8);
                le::StoreU64(out + at, v);
            } else {
                DWORD v;
                std::memcpy(&v, elements + at, 4);
                le::StoreU32(out + at, v);
            }
        }
    }
}

inline void LoadElements(std::byte* elements, const BYTE* in, std::size_t bytes,
                         std::size_t elementSize) {
    if (bytes == 0)
        return;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(elements, in, bytes);
    } else {
        for (std::size_t at = 0; at < bytes; at += elementSize) {
            if (elementSize == 8) {
                const QWORD v = le::LoadU64(in + at);
                std::memcpy(elements + at, &v, 8);
            } else {
                const DWORD v = le::LoadU32(in + at);
                std::memcpy(elements + at, &v, 4);
            }
        }
    }
}

}  // namespace ztr::math
