// Entry comparisons and bit operations shared by the matrix and scalar logical and bitwise blocks.
// Integers are 32-bit two's complement: every bit operation works on the unsigned bits, so no
// shift or negation is undefined whatever the operand.
#pragma once

#include <bit>
#include <cstdint>

namespace ztr::math {

// The comparisons of the logical blocks, in their combo order ("Nop" only on the unary ones).
enum Comparison { kEqual, kNotEqual, kGreater, kGreaterEqual, kLess, kLessEqual, kNoComparison };

// Whether `a comparison b` holds. Real comparisons that are unordered (a not-a-number side) hold
// only for "!=".
template <class T>
bool Compare(int comparison, T a, T b) {
    switch (comparison) {
        case kEqual:
            return a == b;
        case kNotEqual:
            return a != b;
        case kGreater:
            return a > b;
        case kGreaterEqual:
            return a >= b;
        case kLess:
            return a < b;
        default:
            return a <= b;
    }
}

// The operations of BinaryOpBitwise and UnaryOpBitwise, in their combo order.
enum BinaryBitwiseOperation { kBNop, kBAnd, kBOr, kBXor, kBNand, kBNor, kBNot };
enum UnaryBitwiseOperation {
    kUNop,
    kUAnd,
    kUOr,
    kUXor,
    kUNot,
    kUNand,
    kUNor,
    kUOneCount,
    kUZeroCount,
    kUGetBit,
    kUSetBit,
    kUClearBit,
    kULeftShift,
    kURightShift,
    kUSwapEndian
};

inline std::uint32_t Bits(int a) {
    return static_cast<std::uint32_t>(a);
}
inline int FromBits(std::uint32_t bits) {
    return static_cast<int>(bits);
}

// The bit index a value names: |value| mod 32, so that -5 and 37 both name bit 5.
inline int BitIndex(int value) {
    const std::uint32_t magnitude = value < 0 ? 0u - Bits(value) : Bits(value);
    return static_cast<int>(magnitude % 32u);
}

// a combined with b by a binary bitwise operation; an operation outside the table gives a.
inline int BinaryBitwise(int operation, int a, int b) {
    const std::uint32_t x = Bits(a);
    const std::uint32_t y = Bits(b);
    switch (operation) {
        case kBAnd:
            return FromBits(x & y);
        case kBOr:
            return FromBits(x | y);
        case kBXor:
            return FromBits(x ^ y);
        case kBNand:
            return FromBits(~(x & y));
        case kBNor:
            return FromBits(~(x | y));
        case kBNot:
            return FromBits(~x);
        default:  // kBNop
            return a;
    }
}

// a through a unary bitwise operation with the parameter value v; an operation outside the table
// gives a.
inline int UnaryBitwise(int operation, int a, int v) {
    const std::uint32_t x = Bits(a);
    const std::uint32_t y = Bits(v);
    const int n = BitIndex(v);
    switch (operation) {
        case kUAnd:
            return FromBits(x & y);
        case kUOr:
            return FromBits(x | y);
        case kUXor:
            return FromBits(x ^ y);
        case kUNot:
            return FromBits(~x);
        case kUNand:
            return FromBits(~(x & y));
        case kUNor:
            return FromBits(~(x | y));
        case kUOneCount:
            return std::popcount(x);
        case kUZeroCount:
            return 32 - std::popcount(x);
        case kUGetBit:
            return static_cast<int>((x >> n) & 1u);
        case kUSetBit:
            return FromBits(x | (1u << n));
        case kUClearBit:
            return FromBits(x & ~(1u << n));
        case kULeftShift:
            return FromBits(x << n);
        case kURightShift:
            return a >> n;
        case kUSwapEndian:
            return FromBits((x >> 24) | ((x >> 8) & 0xFF00u) | ((x << 8) & 0xFF0000u) | (x << 24));
        default:  // kUNop
            return a;
    }
}

}  // namespace ztr::math
