// The eight bytes of a scalar or matrix-entry value, kept as the 64-bit little-endian number they
// form in the serialised form: a double, or an int in the low 32 bits (the first four bytes)
// whose high 32 bits carry no meaning. Reading either member of the other kind gives the bits as
// they are, never a conversion.
#pragma once

#include <bit>

#include "platform/types.h"

namespace ztr::math {

inline int LowInt(QWORD bits) {
    return static_cast<int>(static_cast<DWORD>(bits));
}
// Only the first four bytes change.
inline QWORD WithLowInt(QWORD bits, int value) {
    return (bits & 0xFFFFFFFF00000000ULL) | static_cast<DWORD>(value);
}
inline double AsDouble(QWORD bits) {
    return std::bit_cast<double>(bits);
}
inline QWORD DoubleBits(double value) {
    return std::bit_cast<QWORD>(value);
}

}  // namespace ztr::math
