// Windows of length n, symmetric (w[i] = w[n - 1 - i], both ends included, as for FIR design and
// as scipy.signal.windows gives them with sym=True). Each multiplies the array in place, so a
// window on its own is had by setting the array to 1 first (nsp?bSet). A window of one sample is
// 1 for every kind.
#pragma once

#include "spl/types.h"

// Blackman: 0.42 - 0.5 cos(2 pi i / (n - 1)) + 0.08 cos(4 pi i / (n - 1)).
void nspsWinBlackmanStd(float* vec, int n);
void nspdWinBlackmanStd(double* vec, int n);
// The Blackman family (a + 1)/2 - 0.5 cos(t) - (a/2) cos(2t), t = 2 pi i / (n - 1), with
// a = -0.5 / (1 + cos(2 pi / (n - 1))): the member whose second and last-but-one samples vanish
// as the end samples do.
void nspsWinBlackmanOpt(float* vec, int n);
void nspdWinBlackmanOpt(double* vec, int n);
// Bartlett: the triangle 1 - |2i / (n - 1) - 1|.
void nspsWinBartlett(float* vec, int n);
void nspdWinBartlett(double* vec, int n);
// Hamming: 0.54 - 0.46 cos(2 pi i / (n - 1)).
void nspsWinHamming(float* vec, int n);
void nspdWinHamming(double* vec, int n);
// Hann: 0.5 - 0.5 cos(2 pi i / (n - 1)).
void nspsWinHann(float* vec, int n);
void nspdWinHann(double* vec, int n);

// The window of a FIR design code (rectangular leaves the array as it is).
void nspdWindow(NSPWindowType type, double* vec, int n);
