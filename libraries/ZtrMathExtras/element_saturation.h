// The clamping of one entry against a threshold, shared by the matrix and scalar Saturate blocks.
#pragma once

#include <climits>
#include <cmath>

namespace ztr::math {

// The conditions of the Saturate blocks, in their combo order: "[" keeps a value from going below
// the threshold, "]" from going above it, "[]" holds it within plus or minus the threshold's
// magnitude, "(-inf +inf)" leaves it.
enum SaturationCondition { kNotBelow, kNotAbove, kWithinMagnitude, kUnsaturated };

inline double Magnitude(double t) {
    return std::fabs(t);
}
// The magnitude of INT_MIN is taken as INT_MAX: -(-2147483648) has no int.
inline int Magnitude(int t) {
    return t >= 0 ? t : (t == INT_MIN ? INT_MAX : -t);
}

// x saturated by one of the conditions (kUnsaturated and any other value leave it). A
// not-a-number x fails every comparison and stays as it is.
template <class T>
T Saturated(int condition, T x, T threshold) {
    switch (condition) {
        case kNotBelow:
            return x < threshold ? threshold : x;
        case kNotAbove:
            return x > threshold ? threshold : x;
        case kWithinMagnitude: {
            const T bound = Magnitude(threshold);
            if (x < -bound) {
                return -bound;
            }
            return x > bound ? bound : x;
        }
        default:
            return x;
    }
}

}  // namespace ztr::math
