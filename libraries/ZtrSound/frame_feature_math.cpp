#include "frame_feature_math.h"

#include <algorithm>
#include <cmath>

namespace ztr::sound {

namespace {

double Rms(const float* x, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    // The count goes through float, as the block keeps it.
    return std::sqrt(sum) / std::sqrt(static_cast<double>(static_cast<float>(n)));
}

// Each sign change adds |s(x[i]) - s(x[i-1])| = 2, and the sum is divided by 2N: changes per
// sample, times the frequency.
double SignChangesPerSecond(const float* x, std::size_t n, DWORD frequency) {
    std::size_t changes = 0;
    for (std::size_t i = 1; i < n; ++i) {
        changes += (x[i] < 0.0f) != (x[i - 1] < 0.0f) ? 1 : 0;
    }
    return static_cast<double>(2 * changes) / (2.0 * static_cast<double>(n)) * frequency;
}

double AbsolutePeak(const float* x, std::size_t n) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        peak = std::max(peak, std::fabs(x[i]));
    }
    return peak;
}

}  // namespace

double ComputeFrameFeature(int feature, const float* samples, std::size_t count, DWORD frequency) {
    switch (feature) {
        case kVolume:
            return Rms(samples, count);
        case kZeroCrossing:
            return SignChangesPerSecond(samples, count, frequency);
        case kPositivePeak:
            return *std::max_element(samples, samples + count);
        case kNegativePeak:
            return *std::min_element(samples, samples + count);
        case kAbsolutePeak:
            return AbsolutePeak(samples, count);
        default:
            return 0.0;
    }
}

}  // namespace ztr::sound
