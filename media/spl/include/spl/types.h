// The value types and codes every family of the signal layer shares.
//
// Function names carry the precision after "nsp": s float, d double, c complex float, z complex
// double; a "b" after it marks an operation over a block of n elements. Lengths are ints, as the
// callers hold them; a negative length or a missing array with a positive length is refused
// through the error model (errors.h) and leaves every output as it was.
#pragma once

// A complex value, laid out as two reals (real part first), so that arrays of it are the arrays
// FFTW and the FFT buffers use: a buffer's bins pass to the transforms by a pointer cast.
struct SCplx {
    float re;
    float im;
};
struct DCplx {
    double re;
    double im;
};
static_assert(sizeof(SCplx) == 2 * sizeof(float) && sizeof(DCplx) == 2 * sizeof(double));

// Transform flags. A direction is required; forward transforms are unscaled and inverse ones are
// scaled by 1/N unless a scaling flag says otherwise.
inline constexpr int NSP_Forw = 1;
inline constexpr int NSP_Inv = 2;
inline constexpr int NSP_NoScale = 16;    // neither direction scales
inline constexpr int NSP_OrthScale = 32;  // both directions scale by 1/sqrt(N)
// Packed formats of the in-place real transforms (RCPack when neither is given).
inline constexpr int NSP_OutRCPerm = 64;
inline constexpr int NSP_InRCPerm = 128;

// Relations of the threshold operations.
inline constexpr int NSP_LT = 0;  // elements below the threshold become the threshold
inline constexpr int NSP_GT = 1;  // elements above the threshold become the threshold

// Norm kinds (nsp?Norm): one of the first three, optionally with NSP_RELATIVE.
inline constexpr int NSP_C = 1;   // largest magnitude
inline constexpr int NSP_L1 = 2;  // sum of magnitudes
inline constexpr int NSP_L2 = 4;  // square root of the sum of squares
inline constexpr int NSP_RELATIVE = 8;

// Autocorrelation kinds.
inline constexpr int NSP_Normal = 0;    // plain sum
inline constexpr int NSP_Biased = 1;    // sum / n
inline constexpr int NSP_UnBiased = 2;  // sum / (n - lag)

// Windows of the FIR designs, by the codes the blocks store.
enum NSPWindowType {
    NSP_WinRect = 0,
    NSP_WinBartlett = 1,
    NSP_WinBlackmanOpt = 2,
    NSP_WinHamming = 3,
    NSP_WinHann = 4,
};
