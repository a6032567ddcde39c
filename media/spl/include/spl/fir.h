// Single-rate FIR filters with their own delay line, and the windowed-sinc designs of low-pass,
// high-pass and band-pass taps.
//
// A state is initialised for one precision (nsps* or nspd*) and then filters sample by sample or
// block by block, its delay line carrying over from call to call; using it with the other
// precision is refused. y[n] = sum over k of taps[k] * x[n - k].
#pragma once

#include <vector>

#include "spl/types.h"

namespace spl {

template <class T>
struct FirCore {
    std::vector<T> taps;
    std::vector<T> delay;  // twice the taps: the newest inputs from `position` on, newest first
    int position = 0;
    std::vector<T> history;  // block filtering: past inputs then a chunk of new ones, oldest first
};

}  // namespace spl

struct NSPFirState {
    int precision = 0;  // 0 not initialised, 's' or 'd'
    spl::FirCore<float> single;
    spl::FirCore<double> wide;
};

// Sets the taps and the delay line: `delay` holds tapsLen past inputs, the newest first, or is
// NULL for silence. A state initialised before is reset.
void nspsFirInit(const float* taps, int tapsLen, const float* delay, NSPFirState* state);
void nspdFirInit(const double* taps, int tapsLen, const double* delay, NSPFirState* state);
float nspsFir(NSPFirState* state, float sample);
double nspdFir(NSPFirState* state, double sample);
// A block of n samples; `out` may be `in`.
void nspsbFir(NSPFirState* state, const float* in, float* out, int n);
void nspdbFir(NSPFirState* state, const double* in, double* out, int n);
// The delay line as nsp?FirInit takes it: the last tapsLen inputs, the newest first.
void nspsFirGetDlyl(const NSPFirState* state, float* delay);
void nspsFirSetDlyl(NSPFirState* state, const float* delay);
void nspdFirGetDlyl(const NSPFirState* state, double* delay);
void nspdFirSetDlyl(NSPFirState* state, const double* delay);
// Releases the state's memory; it must be initialised again before use.
void nspFirFree(NSPFirState* state);

// Designs: frequencies are fractions of the sampling rate, 0 < f < 0.5 (band: low < high). The
// ideal response sampled about the centre (tapsLen - 1) / 2 is multiplied by the window; with
// `normalise` the taps are scaled to gain 1 at 0 (low-pass), at 0.5 (high-pass) or at the band's
// middle (band-pass). These are scipy.signal.firwin's rules.
void nspdFirLowpass(double cutoff, double* taps, int tapsLen, NSPWindowType window, int normalise);
void nspdFirHighpass(double cutoff, double* taps, int tapsLen, NSPWindowType window, int normalise);
void nspdFirBandpass(double low, double high, double* taps, int tapsLen, NSPWindowType window,
                     int normalise);
