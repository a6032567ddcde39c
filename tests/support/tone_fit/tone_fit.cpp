#include "tone_fit.h"

#include <cmath>

namespace tonefit {

double Tone::Amplitude() const {
    return std::hypot(a, b);
}

double Tone::At(std::size_t i) const {
    const double t = w * static_cast<double>(i);
    return a * std::sin(t) + b * std::cos(t);
}

Tone Fit(const std::vector<float>& samples, std::size_t from, std::size_t count, double w) {
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (std::size_t i = from; i < from + count && i < samples.size(); ++i) {
        const double si = std::sin(w * static_cast<double>(i));
        const double ci = std::cos(w * static_cast<double>(i));
        ss += si * si;
        cc += ci * ci;
        sc += si * ci;
        ys += samples[i] * si;
        yc += samples[i] * ci;
    }
    const double det = ss * cc - sc * sc;
    if (det == 0.0) {
        return Tone{w, 0.0, 0.0};
    }
    return Tone{w, (ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det};
}

Deviation WorstDeviation(const std::vector<float>& samples, std::size_t from, const Tone& tone) {
    Deviation deviation;
    for (std::size_t i = from; i < samples.size(); ++i) {
        const double distance = std::abs(samples[i] - tone.At(i));
        if (distance > deviation.worst) {
            deviation = {distance, i};
        }
    }
    return deviation;
}

std::size_t FirstSound(const std::vector<float>& samples, float threshold) {
    std::size_t i = 0;
    while (i < samples.size() && std::abs(samples[i]) < threshold) {
        ++i;
    }
    return i;
}

}  // namespace tonefit
