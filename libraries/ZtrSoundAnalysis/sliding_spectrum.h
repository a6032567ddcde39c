// The analysis of the FFT block: per channel, a window of the newest N samples that slides by the
// hop (the samples of one buffer) and its full conjugate-symmetric spectrum of N bins, optionally
// Blackman-windowed. Arrays, window and plan are made by Prepare; Transform allocates nothing.
#pragma once

#include <memory>
#include <vector>

#include "spl/fft.h"
#include "spl/types.h"
#include "spl_array.h"

namespace ztr::sound_analysis {

class CSlidingSpectrum {
public:
    // N = `size` (a power of two, at least `hop`) points for `channels` channels, every history
    // silent. False when memory or the plan is missing (the signal layer reports which).
    bool Prepare(int size, int hop, int channels);
    void Release();

    // Slides channel `channel`'s window by the hop's `samples` and writes its spectrum into the
    // N values of `bins`, unscaled.
    void Transform(int channel, const float* samples, bool window, SCplx* bins);

    int size() const { return m_size; }

private:
    int m_size = 0;
    int m_hop = 0;
    // Per channel, the last N samples as a ring, and where its oldest sample stands.
    std::vector<CSplArray<float>> m_history;
    std::vector<int> m_oldest;
    CSplArray<float> m_work;
    CSplArray<float> m_blackman;
    std::unique_ptr<NSPsRealFftPlan> m_plan;
};

}  // namespace ztr::sound_analysis
