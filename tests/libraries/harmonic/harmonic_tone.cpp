#include "harmonic_tone.h"

#include <cmath>

#include "oracle.h"

namespace harmonictest {

std::vector<float> MakeTone(const HarmonicTone& tone, int n) {
    std::vector<double> params{tone.fs, tone.f0, static_cast<double>(n)};
    params.insert(params.end(), tone.amplitudes.begin(), tone.amplitudes.end());
    const auto answers = spltest::AskOracle({{"tone", params, {tone.phases}}});
    if (answers.empty() || answers[0].size() != static_cast<std::size_t>(n)) {
        return {};
    }
    return {answers[0].begin(), answers[0].end()};
}

double SnrDb(const std::vector<float>& signal, const std::vector<float>& estimate, std::size_t from,
             std::size_t to) {
    double power = 0.0;
    double error = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        power += double(signal[i]) * signal[i];
        const double e = double(signal[i]) - estimate[i];
        error += e * e;
    }
    return 10.0 * std::log10(power / error);
}

double RmsOf(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace harmonictest
