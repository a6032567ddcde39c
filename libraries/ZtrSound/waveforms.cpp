#include "waveforms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace ztr::sound {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr WaveformValue kUnused = {"Unused", nullptr, 0.0};
constexpr WaveformValue kFrequency(double initial) {
    return {"Frequency", "Hz", initial};
}
constexpr WaveformValue kPhase = {"Phase", "Deg", 0.0};
constexpr WaveformValue kPercUp = {"Perc. up", "[0.0, 1.0]", 0.0};

void Sine(double frequency, double degrees, double period, double& phase, float* out,
          std::size_t count) {
    const double step = frequency * period * kTwoPi;
    const double offset = degrees * kDegree;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<float>(std::sin(offset + phase));
        phase += step;
    }
}

// High while the accumulator, reduced into [0, 2π), lies between the start phase p and the end
// e = p + 2π × duty (both wrapped); the window may wrap round 2π. When the two ends meet the
// duty is 0 or a whole turn: high only at the start phase itself, or always.
void Square(const double* values, double period, float low, double& phase, float* out,
            std::size_t count) {
    const double step = std::fmod(values[0] * period * kTwoPi, kTwoPi);
    const double p = std::fmod(values[1] * kDegree, kTwoPi);
    const double e = std::fmod(values[2] * kTwoPi + p, kTwoPi);
    const bool wholeTurn = values[2] >= 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        double q = std::fmod(phase, kTwoPi);
        if (q < 0.0) {
            q += kTwoPi;
        }
        const bool high = p == e  ? wholeTurn || q == p
                          : p < e ? (p <= q && q <= e)
                                  : (q >= p || q <= e);
        out[i] = high ? 1.0f : low;
        phase += step;
    }
}

}  // namespace

const WaveformInfo kWaveforms[kNumWaveforms] = {
    {{kUnused, kUnused, kUnused}},
    {{kFrequency(440.0), kPhase, kUnused}},
    {{kFrequency(0.5), kPhase, kPercUp}},
    {{{"Value", "[0.0, 1.0]", 1.0}, kUnused, kUnused}},
    {{{"Min", "[-1.0, 1.0]", -1.0}, {"Max", "[-1.0, 1.0]", 1.0}, kUnused}},
    {{kFrequency(0.5), kPhase, kPercUp}},
};

void Generate(int waveform, const double* values, double period, double& phase, float* out,
              std::size_t count) {
    switch (waveform) {
        case kSilence:
            std::fill_n(out, count, 0.0f);
            return;
        case kSinusoidal:
            Sine(values[0], values[1], period, phase, out, count);
            break;
        case kSquare:
            Square(values, period, 0.0f, phase, out, count);
            break;
        case kSquareZeroCrossing:
            Square(values, period, -1.0f, phase, out, count);
            break;
        case kConstant:
            std::fill_n(out, count, static_cast<float>(values[0]));
            return;
        case kRandUniform: {
            const double lo = std::min(values[0], values[1]);
            const double range = std::fabs(values[1] - values[0]);
            // 15-bit draws, as the C library's generator gives on every platform the patches
            // came from: the spread of values is the same wherever a patch runs.
            for (std::size_t i = 0; i < count; ++i) {
                const int r = std::rand() & 0x7FFF;
                out[i] = static_cast<float>(r * range / 32767.0 + lo);
            }
            return;
        }
        default:
            return;
    }
    phase = std::fmod(phase, kTwoPi);
}

void GenerateSampledSine(const double* frequencies, const double* phases, DWORD steps,
                         DWORD stepLength, double period, double& phase, float* out,
                         std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t k = std::min<std::size_t>(i / stepLength, steps - 1);
        out[i] = static_cast<float>(std::sin(phases[k] * kDegree + phase));
        phase += frequencies[k] * period * kTwoPi;
    }
    phase = std::fmod(phase, kTwoPi);
}

}  // namespace ztr::sound
