// Complex vectors to and from their parts: magnitude sqrt(re^2 + im^2), phase atan2(im, re) in
// radians, and the conjugate-symmetric completion of a half spectrum.
#pragma once

#include "spl/types.h"

void nspcbMag(const SCplx* src, float* mag, int n);
void nspzbMag(const DCplx* src, double* mag, int n);
void nspcbPhase(const SCplx* src, float* phase, int n);
void nspzbPhase(const DCplx* src, double* phase, int n);
void nspcbReal(const SCplx* src, float* re, int n);
void nspzbReal(const DCplx* src, double* re, int n);
void nspcbImag(const SCplx* src, float* im, int n);
void nspzbImag(const DCplx* src, double* im, int n);
void nspcbCartToPolar(const SCplx* src, float* mag, float* phase, int n);
void nspzbCartToPolar(const DCplx* src, double* mag, double* phase, int n);
void nspcbPolarToCart(const float* mag, const float* phase, SCplx* dst, int n);
void nspzbPolarToCart(const double* mag, const double* phase, DCplx* dst, int n);

// From the n = N/2 + 1 bins of a CCS spectrum, the whole spectrum of N = 2(n - 1) values:
// dst[k] = src[k] for k < n and dst[N - k] = conj(src[k]) for 0 < k < n - 1. The "2" form writes
// a second array; the "1" form completes vec in place (it has room for N values).
void nspcbConjExtend2(const SCplx* src, SCplx* dst, int n);
void nspzbConjExtend2(const DCplx* src, DCplx* dst, int n);
void nspcbConjExtend1(SCplx* vec, int n);
void nspzbConjExtend1(DCplx* vec, int n);
