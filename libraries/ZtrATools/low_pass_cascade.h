// The cascade of identical first-order low-pass sections of XLowPass, on its own so that the
// benchmark runs the very code the block runs: y[n] = gain x[n] + p y[n - 1] per section, in
// single precision, with one memory (the last output) per section and channel.
#pragma once

#include <cstddef>
#include <vector>

namespace ztr::atools {

struct LowPassCoefficients {
    float p = 0.0f;     // feedback
    float b0 = 0.0f;    // 1 - p: 0 means the filter passes nothing
    float gain = 1.0f;  // the section's input gain: b0, or 1 when b0 is 0
};

// The coefficients of cut-off fc (Hz) at fs (Hz): t = tan(fc π / fs), the angle in double precision
// from π in single precision, t rounded to single precision; p = (1 - t) / (1 + t). The rounding
// fixes the bits at the edges: fc = fs / 4 gives t = 1 and p = 0 exactly (each section passes its
// input), fc = 0 gives b0 = 0.
LowPassCoefficients LowPassFor(float fc, unsigned fs);

// Whether the Euclidean norm of n samples is 0 in single precision: every square is 0 (samples
// below about 1e-23 in magnitude count as silence). A sum of squares is 0 exactly when each of
// them is, so the first audible sample ends the scan.
bool NormIsZero(const float* samples, std::size_t n);

// One section over n samples; *memory is y[-1] on entry and y[n - 1] on return. in may be out.
void FilterSection(const float* in, float* out, std::size_t n, float gain, float p, float* memory);

class LowPassCascade {
public:
    // `sections` sections for each of `channels` channels, every memory 0.
    void Build(const LowPassCoefficients& coefficients, int sections, unsigned channels);
    void Clear() { m_memory.clear(); }
    bool Built() const { return !m_memory.empty(); }
    int Sections() const { return m_sections; }

    // Channel `channel` of n samples through every section: section j writes the output when it is
    // the last, else the first scratch array when j is even and the second when j is odd; each
    // section reads what the one before wrote.
    void Filter(unsigned channel, const float* in, float* out, float* scratch0, float* scratch1,
                std::size_t n);

private:
    LowPassCoefficients m_coefficients;
    int m_sections = 0;
    unsigned m_channels = 0;
    std::vector<float> m_memory;  // section by section, channel by channel
};

}  // namespace ztr::atools
