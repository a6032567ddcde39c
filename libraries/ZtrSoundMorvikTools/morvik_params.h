// The synthesis constants of the harmonic engine and the spectral kernel it paints partials with:
// the main lobe of a zero-phase Blackman window's spectrum, 32 samples per bin from -3 to +3
// bins.
#pragma once

#include <array>

inline constexpr int kMorvikKernelOversampling = 32;  // kernel samples per bin
inline constexpr int kMorvikKernelHalfWidth = 3;      // bins on either side of the centre
inline constexpr int kMorvikKernelTableLength = 2 * kMorvikKernelHalfWidth * 32 + 1;  // 193
// Synthesis reads the kernel from -3 to +1.34 bins about a partial only.
inline constexpr int kMorvikKernelLengthUsed = 139;
inline constexpr float kMorvikWindowGain = 0.42f;

struct CMorvikParams {
    int samplingRate = 0;
    int kernelLengthUsed = kMorvikKernelLengthUsed;
    int kernelOversampling = kMorvikKernelOversampling;
    int kernelHalfWidth = kMorvikKernelHalfWidth;
    float windowGain = kMorvikWindowGain;
};

// W[i] = 0.42 sinc(x) + 0.25 (sinc(x - 1) + sinc(x + 1)) + 0.04 (sinc(x - 2) + sinc(x + 2)),
// x = -3 + i / 32; W[96] = 0.42.
const std::array<double, kMorvikKernelTableLength>& MorvikKernel();
