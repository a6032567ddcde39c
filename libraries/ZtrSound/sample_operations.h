// The per-sample arithmetic of the sound BinaryOp and UnaryOp blocks, one channel at a time, in
// place on the first operand. Plain loops over 32-bit float samples: the compiler vectorises the
// element-wise ones, and each gives the bits the blocks' users know, division included.
#pragma once

#include <cmath>
#include <cstddef>

namespace ztr::sound {

// Divisors whose magnitude is below this count as this value (of their own sign), so a quotient
// by silence is a large finite number, never a fault or an infinity.
inline constexpr float kReciprocalThreshold = 1e-6f;

enum BinaryOperation {
    kBinaryNone,
    kBinaryAdd,
    kBinaryMul,
    kBinarySub,
    kBinaryInvSub,
    kBinaryDiv,
    kBinaryInvDiv,
    kBinaryGreater,
    kBinaryGreaterEq,
    kBinaryLess,
    kBinaryLessEq,
    kBinaryEqual,
    kBinaryNotEqual,
    kNumBinaryOperations
};

enum UnaryOperation {
    kUnaryNone,
    kUnaryAdd,
    kUnaryMul,
    kUnaryRange,
    kUnaryRateLimiter,
    kUnarySub,
    kUnaryInvSub,
    kUnaryRangeInf,
    kUnaryRangeSup,
    kUnaryAbs,
    kUnaryDiv,
    kUnaryInvDiv,
    kUnaryGreater,
    kUnaryGreaterEq,
    kUnaryLess,
    kUnaryLessEq,
    kUnaryEqual,
    kUnaryNotEqual,
    kUnaryReverse,
    kNumUnaryOperations
};

// 1 / x, with x of magnitude below kReciprocalThreshold taken as the threshold of x's sign.
// Branch-free, so that a loop of it vectorises.
inline float ThresholdedReciprocal(float x) {
    const float divisor =
        std::fabs(x) < kReciprocalThreshold ? std::copysign(kReciprocalThreshold, x) : x;
    return 1.0f / divisor;
}

// out[i] = a[i] (op) b[i] for i < n, where out holds a on entry. An operation outside the table
// leaves out as it is.
void ApplyBinary(int operation, const float* b, float* out, std::size_t n);

// out[i] = out[i] (op) value for every operation but the rate limiter, which ApplySlopeLimit
// does. An operation outside the table leaves out as it is.
void ApplyUnary(int operation, float value, float* out, std::size_t n);

// Each sample moves at most `limit` from the one before it (`memory` before the first); memory
// takes the last sample.
void ApplySlopeLimit(float limit, float& memory, float* out, std::size_t n);

}  // namespace ztr::sound
