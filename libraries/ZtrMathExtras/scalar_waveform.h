// The waveforms of the scalar Generator as functions of the time since its start, in
// milliseconds. Patches depend on their exact values (periods, phases, duty cycles), so each is the
// formula the block has always used.
#pragma once

#include <cmath>

namespace ztr::math {

// 2 pi as the generators have always written it.
inline constexpr double kGeneratorTwoPi = 6.283185307;

// Rises from 0 to the amplitude once per period; the phase is in seconds. A zero amplitude has no
// value (not-a-number).
inline double SawtoothWave(double amplitude, double frequency, double phase, double elapsed) {
    return std::fmod((elapsed + phase * 1000.0) * frequency * 0.001 * amplitude, amplitude);
}

// Rises from 0 to the amplitude over the first half period and falls back over the second.
inline double TriangularWave(double amplitude, double frequency, double phase, double elapsed) {
    const double period = 1000.0 / frequency;
    const double r = std::fmod(elapsed + phase * 1000.0, period);
    const double rise = 2.0 * amplitude * (r * frequency * 0.001);
    return r < period / 2.0 ? rise : 2.0 * amplitude - rise;
}

// The amplitude for the first half period, its opposite for the second.
inline double SquareWave(double amplitude, double frequency, double phase, double elapsed) {
    const double period = 1000.0 / frequency;
    const double r = std::fmod(elapsed + phase * 1000.0, period);
    return r < period / 2.0 ? amplitude : -amplitude;
}

// Unlike the other three, the phase is added to the angle (radians).
inline double SineWave(double amplitude, double frequency, double phase, double elapsed) {
    return amplitude * std::sin(elapsed * 0.001 * (frequency * kGeneratorTwoPi) + phase);
}

}  // namespace ztr::math
