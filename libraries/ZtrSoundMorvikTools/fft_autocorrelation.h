// The unnormalised autocorrelation r[k] = sum over i of x[i] x[i + k], k = 0 .. n - 1, of a frame
// of n samples through one forward and one inverse FFT of 2n points (the frame padded with zeros,
// so the circular correlation has no wrapped terms): O(n log n) instead of the direct sum's O(n^2),
// with the same values to the transforms' rounding (values within 2^-40 of r[0] of
// zero are the sum's exact zeros). The sums run in double, as the direct sum's
// do. Plans and buffers are made by Init, never per frame.
#pragma once

#include <memory>
#include <vector>

#include "spl/fft.h"

class CFftAutoCorrelation {
public:
    // n a power of two from 2 to 2^23; false (and not usable) otherwise.
    bool Init(int n);
    int Size() const { return m_size; }
    // r gets n values; false when Init did not succeed.
    bool Compute(const float* x, float* r);

private:
    int m_size = 0;
    std::unique_ptr<NSPdRealFftPlan> m_plan;
    std::vector<double> m_padded;
    std::vector<DCplx> m_spectrum;
};
