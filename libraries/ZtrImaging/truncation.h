// Doubles made integers by truncation toward zero, as the blocks' parameters and user functions
// take them. A value beyond the 32-bit range gives the nearest end of the range and NaN gives 0,
// where a plain conversion would be undefined.
#pragma once

#include <climits>
#include <cmath>

namespace ztr::imaging {

inline int TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace ztr::imaging
