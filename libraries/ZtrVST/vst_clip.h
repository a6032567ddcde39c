// Output samples limited to full scale on their way out of the effect.
#pragma once

#include <xmmintrin.h>

#include <cstddef>

namespace ztr::vst {

// samples[i] limited to -1.0 .. 1.0, for n samples (a NaN stays as it is). Four samples at a
// time: this runs at every pass over every output channel, and the plain loop stays scalar at the
// build's optimisation level.
inline void ClipInPlace(float* samples, std::size_t n) {
    const __m128 low = _mm_set1_ps(-1.0f);
    const __m128 high = _mm_set1_ps(1.0f);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // max and min answer their second operand when either is a NaN.
        const __m128 s = _mm_loadu_ps(samples + i);
        _mm_storeu_ps(samples + i, _mm_min_ps(high, _mm_max_ps(low, s)));
    }
    for (; i < n; ++i) {
        const float s = samples[i] < -1.0f ? -1.0f : samples[i];
        samples[i] = s > 1.0f ? 1.0f : s;
    }
}

}  // namespace ztr::vst
