// Comparing the layer's arrays with the oracle's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace spltest {

// Largest difference against the oracle, relative to the oracle's largest magnitude.
inline double RelativeError(const std::vector<double>& got, const std::vector<double>& want) {
    EXPECT_EQ(got.size(), want.size());
    double error = 0.0;
    double scale = 1e-300;
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        error = std::max(error, std::fabs(got[i] - want[i]));
        scale = std::max(scale, std::fabs(want[i]));
    }
    return error / scale;
}

// re, im, re, im, ... of n complex values.
template <class C>
std::vector<double> Flat(const C* values, int n) {
    std::vector<double> flat;
    for (int i = 0; i < n; ++i) {
        flat.push_back(values[i].re);
        flat.push_back(values[i].im);
    }
    return flat;
}

}  // namespace spltest
