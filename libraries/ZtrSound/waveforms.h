// The generators' waveforms: their value parameters, and one buffer of each
// computed with a phase accumulator that carries over from buffer to buffer.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace ztr::sound {

inline constexpr int kNumWaveforms = 6;
inline constexpr int kValuesPerWaveform = 3;

enum Waveform {
    kSilence = 0,
    kSinusoidal = 1,
    kSquare = 2,
    kConstant = 3,
    kRandUniform = 4,
    kSquareZeroCrossing = 5,
};

struct WaveformValue {
    const char* label;
    const char* unit;  // NULL: none
    double initial;
};

struct WaveformInfo {
    WaveformValue values[kValuesPerWaveform];
};

extern const WaveformInfo kWaveforms[kNumWaveforms];

// Fills out[0..count) with waveform `waveform` (values as its table says), advancing the phase
// accumulator `phase` (radians) by one sample period `period` (1 / frequency) per sample and
// reducing it into [0, 2π) at the end for the periodic waveforms. A waveform outside the table
// writes nothing.
void Generate(int waveform, const double* values, double period, double& phase, float* out,
              std::size_t count);

// The sinusoid whose frequency (Hz) and phase (degrees) the host samples n times over the
// buffer: sample i uses step min(i / stepLength, n - 1).
void GenerateSampledSine(const double* frequencies, const double* phases, DWORD steps,
                         DWORD stepLength, double period, double& phase, float* out,
                         std::size_t count);

}  // namespace ztr::sound
