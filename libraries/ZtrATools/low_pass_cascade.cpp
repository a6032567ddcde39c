#include "low_pass_cascade.h"

#include <cmath>

namespace ztr::atools {

LowPassCoefficients LowPassFor(float fc, unsigned fs) {
    constexpr float kPi = 3.1415927410125732f;
    const double angle = static_cast<double>(fc) * static_cast<double>(kPi) / fs;
    const auto t = static_cast<float>(std::tan(angle));
    LowPassCoefficients c;
    c.p = (1.0f - t) / (1.0f + t);
    c.b0 = 1.0f - c.p;
    c.gain = c.b0 == 0.0f ? 1.0f : c.b0;
    return c;
}

bool NormIsZero(const float* samples, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (samples[i] * samples[i] != 0.0f) {
            return false;
        }
    }
    return true;
}

void FilterSection(const float* in, float* out, std::size_t n, float gain, float p, float* memory) {
    float y = *memory;
    for (std::size_t i = 0; i < n; ++i) {
        y = gain * in[i] + p * y;
        out[i] = y;
    }
    *memory = y;
}

void LowPassCascade::Build(const LowPassCoefficients& coefficients, int sections,
                           unsigned channels) {
    m_coefficients = coefficients;
    m_sections = sections;
    m_channels = channels;
    m_memory.assign(static_cast<std::size_t>(sections) * channels, 0.0f);
}

void LowPassCascade::Filter(unsigned channel, const float* in, float* out, float* scratch0,
                            float* scratch1, std::size_t n) {
    const float* source = in;
    for (int j = 0; j < m_sections; ++j) {
        float* destination = j == m_sections - 1 ? out : (j % 2 == 0 ? scratch0 : scratch1);
        FilterSection(source, destination, n, m_coefficients.gain, m_coefficients.p,
                      &m_memory[static_cast<std::size_t>(j) * m_channels + channel]);
        source = destination;
    }
}

}  // namespace ztr::atools
