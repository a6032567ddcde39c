// Entry arithmetic with a result for every input. Integer entries are 32-bit two's complement and
// wrap, as the blocks' users expect from the integer matrices; the few cases C++ leaves undefined
// (an overflowing sum, INT_MIN / -1, a double outside the int range) get the result the
// processor's own instructions give, so every block computes the same thing in every build.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace ztr::math {

inline int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The quotient truncated toward zero; b != 0. INT_MIN / -1 wraps to INT_MIN.
inline int TruncDiv(int a, int b) {
    if (b == -1) {
        return WrapSub(0, a);
    }
    return a / b;
}

// The remainder with the sign of a; b != 0. INT_MIN % -1 is 0.
inline int TruncMod(int a, int b) {
    if (b == -1) {
        return 0;
    }
    return a % b;
}

// An element-wise integer quotient: a zero divisor gives the end of the int range on the side of
// the dividend (INT_MAX for a dividend of 0 or more, INT_MIN below).
inline int SentinelDiv(int a, int b) {
    if (b == 0) {
        return a >= 0 ? INT_MAX : INT_MIN;
    }
    return TruncDiv(a, b);
}

// A double truncated toward zero to an int. Not-a-number and values beyond the int range give
// INT_MIN, the "integer indefinite" of the truncating conversion instruction.
inline int TruncToInt(double x) {
    if (!(x > -2147483649.0 && x < 2147483648.0)) {
        return INT_MIN;
    }
    return static_cast<int>(x);
}

// The reciprocal of x with its magnitude held below 1 / DBL_MIN: a divisor smaller than the
// smallest normal double (zero among them) counts as DBL_MIN of its sign, so a quotient by zero
// is a huge finite number of the dividend's sign, never a trap or an infinity.
inline double ThresholdedReciprocal(double x) {
    if (std::fabs(x) < DBL_MIN) {
        return std::signbit(x) ? -1.0 / DBL_MIN : 1.0 / DBL_MIN;
    }
    return 1.0 / x;
}

}  // namespace ztr::math
