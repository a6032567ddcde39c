#include "scalar_operations.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace ztr::mathlib {

int TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

namespace {

// a / b truncated toward zero; b is not 0. The one quotient outside the range wraps.
int WrapDiv(int a, int b) {
    if (a == INT_MIN && b == -1)
        return INT_MIN;
    return a / b;
}

int WrapAbs(int a) {
    return a < 0 ? WrapSub(0, a) : a;
}

}  // namespace

IntegerResult ComputeInteger(int op, int a, int b, double realB) {
    const double realA = a;
    switch (op) {
        case kOpAdd:
            return {WrapAdd(a, b)};
        case kOpSub:
            return {WrapSub(a, b)};
        case kOpMolt:
            return {WrapMul(a, b)};
        case kOpDiv:
            return b == 0 ? IntegerResult{0, false} : IntegerResult{WrapDiv(a, b)};
        case kOpInvSub:
            return {WrapSub(b, a)};
        case kOpInvDiv:
            return a == 0 ? IntegerResult{0, false} : IntegerResult{WrapDiv(b, a)};
        case kOpPow:
            return {TruncateToInt(std::pow(realA, realB)), !(a == 0 && realB < 0)};
        case kOpInvPow:
            return {TruncateToInt(std::pow(realB, realA)), !(realB == 0 && a < 0)};
        case kOpMax:
            return {a < b ? b : a};
        case kOpMin:
            return {b < a ? b : a};
        case kOpMod:
            return realB == 0.0 ? IntegerResult{0, false}
                                : IntegerResult{TruncateToInt(std::fmod(realA, realB))};
        case kOpInvMod:
            return a == 0 ? IntegerResult{0, false}
                          : IntegerResult{TruncateToInt(std::fmod(realB, realA))};
        case kOpAbs:
            return {WrapAbs(a)};
        default:
            return {0, false};
    }
}

RealResult ComputeReal(int op, double a, double b) {
    switch (op) {
        case kOpAdd:
            return {a + b};
        case kOpSub:
            return {a - b};
        case kOpMolt:
            return {a * b};
        case kOpDiv:
            return {b == 0.0 ? 0.0 : a / b, b != 0.0};
        case kOpInvSub:
            return {b - a};
        case kOpInvDiv:
            return {a == 0.0 ? 0.0 : b / a, a != 0.0};
        case kOpPow:
            return {std::pow(a, b), !(a == 0.0 && b < 0.0)};
        case kOpInvPow:
            return {std::pow(b, a), !(b == 0.0 && a < 0.0)};
        case kOpMax:
            return {a < b ? b : a};
        case kOpMin:
            return {b < a ? b : a};
        case kOpMod:
            return {b == 0.0 ? 0.0 : std::fmod(a, b), b != 0.0};
        case kOpInvMod:
            return {a == 0.0 ? 0.0 : std::fmod(b, a), a != 0.0};
        case kOpAbs:
            return {std::fabs(a)};
        default:
            return {0.0, false};
    }
}

}  // namespace ztr::mathlib
