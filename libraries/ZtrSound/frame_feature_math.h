// One number that describes one channel of a sound buffer, computed in double from its float
// samples: the features the FrameFeatures block offers, in the order of its "Op Type" combo.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace ztr::sound {

enum FrameFeature {
    kVolume = 0,        // RMS: sqrt(sum x^2) / sqrt(N)
    kZeroCrossing = 1,  // sign changes per second (zero counts as positive)
    kPositivePeak = 2,  // largest sample
    kNegativePeak = 3,  // smallest sample
    kAbsolutePeak = 4,  // largest magnitude
};
inline constexpr int kNumFrameFeatures = 5;

// The feature of samples[0 .. count - 1] (count > 0) taken at `frequency` Hz; 0 for a feature
// outside the list.
double ComputeFrameFeature(int feature, const float* samples, std::size_t count, DWORD frequency);

}  // namespace ztr::sound
