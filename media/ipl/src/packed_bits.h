// Runs of 1-bit elements (most significant bit first) to and from one byte an element, a whole
// byte of eight elements at a time where the run allows.
#pragma once

#include <cstdint>

namespace ztr::ipl {

// Writes `count` bytes of 0 or 1 to `out`: the bits of `row` from bit `firstBit` on.
void UnpackBits(const unsigned char* row, std::int64_t firstBit, std::int64_t count,
                unsigned char* out);

// Sets the `count` bits of `row` from bit `firstBit` on to whether each of `count` bytes of
// `values` is non-zero; the bits around the run keep their values.
void PackBits(const unsigned char* values, std::int64_t count, unsigned char* row,
              std::int64_t firstBit);

}  // namespace ztr::ipl
