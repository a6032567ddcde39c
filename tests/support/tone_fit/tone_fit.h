// A sine of known frequency fitted to played samples by least squares, and how far the samples
// stray from it: a tone that plays on whole (no gap, no phase jump, no other speed) stays within
// the ripple of whatever filtered it.
#pragma once

#include <cstddef>
#include <vector>

namespace tonefit {

// a sin(w i) + b cos(w i) at sample i, w in radians per sample.
struct Tone {
    double w = 0.0;
    double a = 0.0;
    double b = 0.0;

    double Amplitude() const;
    double At(std::size_t i) const;
};

// The tone of w that best fits samples [from, from + count).
Tone Fit(const std::vector<float>& samples, std::size_t from, std::size_t count, double w);

// The largest distance between samples [from, end) and the tone, and the sample where it is.
struct Deviation {
    double worst = 0.0;
    std::size_t at = 0;
};
Deviation WorstDeviation(const std::vector<float>& samples, std::size_t from, const Tone& tone);

// The first sample of magnitude `threshold` or more; samples.size() when there is none.
std::size_t FirstSound(const std::vector<float>& samples, float threshold);

}  // namespace tonefit
