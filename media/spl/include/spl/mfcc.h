// Mel-frequency cepstral coefficients by their textbook definition (Davis and Mermelstein):
//
// 1. Mel scale: mel(f) = a log10(1 + f / b), a = 2595 and b = 700 unless RLSetMelScale says
//    otherwise (the scale in force on the calling thread when the filter bank is made).
// 2. Filter bank: M triangular filters whose M + 2 edge frequencies lie at equal mel steps from
//    mel(low) to mel(high); filter m rises linearly from edge m to 1 at edge m + 1 and falls to 0
//    at edge m + 2, sampled at the bin frequencies k fs / N, k = 0 .. N/2. With "area" weighting
//    each triangle is scaled by 2 / (its width in Hz), so that all have the same area.
// 3. Filter energies E[m] = sum over k of weight[m][k] P[k], P the power spectrum (only bins
//    0 .. N/2 of the N given are read).
// 4. Logarithm: L[m] = ln(max(E[m], floor)); the floor keeps silent bands finite.
// 5. Cosine transform: c[j] = sum over m of L[m] cos(pi j (m + 1/2) / M) for j = 0 .. count - 1
//    (c[0] first); with "orthonormal" the DCT-II's orthonormal scaling, sqrt(1/M) for c[0] and
//    sqrt(2/M) for the others.
// 6. Liftering, when lifter L > 0: c[j] *= 1 + (L / 2) sin(pi j / L).
#pragma once

#include <vector>

namespace spl {

struct MelScale {
    double a = 2595.0;
    double b = 700.0;
    double Mel(double hz) const;
    double Hz(double mel) const;
};

// A filter bank for spectra of N = 2^fftOrder points; made once, used for any number of
// spectra, by one thread at a time.
class MfccPlan {
public:
    MfccPlan(int fftOrder, int filters, double low, double high, double samplingRate,
             MelScale scale, bool areaWeighted, bool orthonormal);

    int filters() const { return static_cast<int>(m_weights.size()); }
    int fftSize() const { return m_fftSize; }
    // The first `count` coefficients of one power spectrum (count from 1 to filters()).
    void Compute(const float* power, float* dst, int count, double floor, double lifter) const;

private:
    struct Filter {
        int firstBin = 0;
        std::vector<double> weights;
    };
    int m_fftSize;
    bool m_orthonormal;
    std::vector<Filter> m_weights;
};

}  // namespace spl

using RLMFCCFilters = spl::MfccPlan;

// Sets the calling thread's mel scale for the filter banks made after it.
void RLSetMelScale(float a, float b);
// A filter bank of numFilters filters between lowFreq and highFreq (Hz, 0 <= low < high <=
// samplingRate / 2) for spectra of 2^fftOrder points; areaWeighted and orthonormal choose the
// variants above (0: peak-1 triangles and the plain cosine sum). NULL, after a report, when an
// argument does not fit (no filters among them).
RLMFCCFilters* RLsMFCCInit(int fftOrder, int numFilters, float lowFreq, float highFreq,
                           float samplingRate, int areaWeighted, int orthonormal);
// Writes count coefficients, C0 first, of the power spectrum `power` (2^fftOrder values);
// refused when count is not between 1 and the number of filters, or floor is not positive.
void RLsCepstralMFCC(const RLMFCCFilters* filters, const float* power, float* dst, int count,
                     float floor, float lifter);
void RLsFreeMFCCFilters(RLMFCCFilters* filters);
