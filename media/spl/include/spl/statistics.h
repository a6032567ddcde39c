// Reductions of blocks: norms, extremes, mean, and correlations.
#pragma once

#include "spl/types.h"

// The norm of a (or of a - b when b is given) of the kind NSP_C, NSP_L1 or NSP_L2; with
// NSP_RELATIVE, divided by the same norm of b (which is then required). Sums run in double.
double nspsNorm(const float* a, const float* b, int n, int kind);
double nspdNorm(const double* a, const double* b, int n, int kind);
// The largest and smallest element; refused (0 returned) for an empty block.
float nspsMax(const float* vec, int n);
double nspdMax(const double* vec, int n);
float nspsMin(const float* vec, int n);
double nspdMin(const double* vec, int n);
double nspsMean(const float* vec, int n);
double nspdMean(const double* vec, int n);

// dst[j] = sum over i of x[i] * x[i + j] for the lags j = 0 .. lags - 1 (terms past the end are
// 0); NSP_Biased divides by n, NSP_UnBiased by n - j (lags from n on are then 0).
void nspsAutoCorr(const float* x, int n, float* dst, int lags, int kind);
void nspdAutoCorr(const double* x, int n, double* dst, int lags, int kind);
// dst[k - lo] = sum over i of a[i] * b[i + k] for k = lo .. hi (lags may be negative; terms
// outside either vector are 0).
void nspsCrossCorr(const float* a, int lenA, const float* b, int lenB, float* dst, int lo, int hi);
void nspdCrossCorr(const double* a, int lenA, const double* b, int lenB, double* dst, int lo,
                   int hi);
