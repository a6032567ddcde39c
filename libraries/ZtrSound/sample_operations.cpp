#include "sample_operations.h"

#include <algorithm>
#include <cmath>

namespace ztr::sound {

namespace {

template <class Op>
void Each(const float* __restrict b, float* __restrict out, std::size_t n, Op op) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = op(out[i], b[i]);
    }
}

template <class Op>
void Each(float* out, std::size_t n, Op op) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = op(out[i]);
    }
}

float Truth(bool value) {
    return value ? 1.0f : 0.0f;
}

// The divisor of a quotient by a constant: the constant, held away from zero by the threshold,
// inverted in double precision once for the whole buffer.
float ConstantReciprocal(float value) {
    double divisor = value;
    if (std::fabs(value) < kReciprocalThreshold) {
        divisor = value >= 0.0f ? 1e-6 : -1e-6;
    }
    return static_cast<float>(1.0 / divisor);
}

}  // namespace

void ApplyBinary(int operation, const float* b, float* out, std::size_t n) {
    switch (operation) {
        case kBinaryAdd:
            Each(b, out, n, [](float x, float y) { return x + y; });
            break;
        case kBinaryMul:
            Each(b, out, n, [](float x, float y) { return x * y; });
            break;
        case kBinarySub:
            Each(b, out, n, [](float x, float y) { return x - y; });
            break;
        case kBinaryInvSub:
            // Negated, then added: -a + b is b - a to the bit.
            Each(b, out, n, [](float x, float y) { return -x + y; });
            break;
        case kBinaryDiv:
            Each(b, out, n, [](float x, float y) { return x * ThresholdedReciprocal(y); });
            break;
        case kBinaryInvDiv:
            Each(b, out, n, [](float x, float y) { return ThresholdedReciprocal(x) * y; });
            break;
        case kBinaryGreater:
            Each(b, out, n, [](float x, float y) { return Truth(x > y); });
            break;
        case kBinaryGreaterEq:
            Each(b, out, n, [](float x, float y) { return Truth(x >= y); });
            break;
        case kBinaryLess:
            Each(b, out, n, [](float x, float y) { return Truth(x < y); });
            break;
        case kBinaryLessEq:
            Each(b, out, n, [](float x, float y) { return Truth(x <= y); });
            break;
        case kBinaryEqual:
            Each(b, out, n, [](float x, float y) { return Truth(x == y); });
            break;
        case kBinaryNotEqual:
            Each(b, out, n, [](float x, float y) { return Truth(x != y); });
            break;
        default:
            break;
    }
}

void ApplyUnary(int operation, float value, float* out, std::size_t n) {
    const float bound = std::fabs(value);
    switch (operation) {
        case kUnaryAdd:
            Each(out, n, [value](float x) { return x + value; });
            break;
        case kUnaryMul:
            Each(out, n, [value](float x) { return x * value; });
            break;
        case kUnaryRange:
            Each(out, n, [bound](float x) { return x > bound ? bound : x < -bound ? -bound : x; });
            break;
        case kUnarySub:
            Each(out, n, [value](float x) { return x - value; });
            break;
        case kUnaryInvSub:
            Each(out, n, [value](float x) { return -x + value; });
            break;
        case kUnaryRangeInf:
            Each(out, n, [bound](float x) { return x < -bound ? -bound : x; });
            break;
        case kUnaryRangeSup:
            Each(out, n, [bound](float x) { return x > bound ? bound : x; });
            break;
        case kUnaryAbs:
            Each(out, n, [](float x) { return std::fabs(x); });
            break;
        case kUnaryDiv: {
            const float reciprocal = ConstantReciprocal(value);
            Each(out, n, [reciprocal](float x) { return x * reciprocal; });
            break;
        }
        case kUnaryInvDiv:
            Each(out, n, [value](float x) { return ThresholdedReciprocal(x) * value; });
            break;
        case kUnaryGreater:
            Each(out, n, [value](float x) { return Truth(x > value); });
            break;
        case kUnaryGreaterEq:
            Each(out, n, [value](float x) { return Truth(x >= value); });
            break;
        case kUnaryLess:
            Each(out, n, [value](float x) { return Truth(x < value); });
            break;
        case kUnaryLessEq:
            Each(out, n, [value](float x) { return Truth(x <= value); });
            break;
        case kUnaryEqual:
            Each(out, n, [value](float x) { return Truth(x == value); });
            break;
        case kUnaryNotEqual:
            Each(out, n, [value](float x) { return Truth(x != value); });
            break;
        case kUnaryReverse:
            std::reverse(out, out + n);
            break;
        default:
            break;
    }
}

void ApplySlopeLimit(float limit, float& memory, float* out, std::size_t n) {
    float previous = memory;
    for (std::size_t i = 0; i < n; ++i) {
        const float x = out[i];
        const float step = x - previous;
        if (x > previous) {
            out[i] = step > limit ? previous + limit : x;
        } else {
            out[i] = -step > limit ? previous - limit : x;
        }
        previous = out[i];
    }
    if (n > 0) {
        memory = out[n - 1];
    }
}

}  // namespace ztr::sound
