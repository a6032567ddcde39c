// Element-wise arithmetic on blocks of n elements. "1" forms take a value, "2" forms a source
// and work in place on the destination, "3" forms write a third array: Add2(src, dst) is
// dst += src and Sub3(a, b, dst) is dst = a - b. Each destination may be one of the sources.
#pragma once

#include "spl/types.h"

void nspsbZero(float* dst, int n);
void nspdbZero(double* dst, int n);
void nspcbZero(SCplx* dst, int n);
void nspzbZero(DCplx* dst, int n);
void nspsbSet(float value, float* dst, int n);
void nspdbSet(double value, double* dst, int n);
void nspcbSet(float re, float im, SCplx* dst, int n);
void nspsbCopy(const float* src, float* dst, int n);
void nspdbCopy(const double* src, double* dst, int n);
void nspcbCopy(const SCplx* src, SCplx* dst, int n);

void nspsbAdd1(float value, float* dst, int n);
void nspdbAdd1(double value, double* dst, int n);
void nspsbAdd2(const float* src, float* dst, int n);
void nspdbAdd2(const double* src, double* dst, int n);
void nspsbAdd3(const float* a, const float* b, float* dst, int n);
void nspdbAdd3(const double* a, const double* b, double* dst, int n);
void nspsbSub1(float value, float* dst, int n);
void nspdbSub1(double value, double* dst, int n);
void nspsbSub2(const float* src, float* dst, int n);
void nspdbSub2(const double* src, double* dst, int n);
void nspsbSub3(const float* a, const float* b, float* dst, int n);
void nspdbSub3(const double* a, const double* b, double* dst, int n);
void nspsbMpy1(float value, float* dst, int n);
void nspdbMpy1(double value, double* dst, int n);
void nspsbMpy2(const float* src, float* dst, int n);
void nspdbMpy2(const double* src, double* dst, int n);
void nspsbMpy3(const float* a, const float* b, float* dst, int n);
void nspdbMpy3(const double* a, const double* b, double* dst, int n);

void nspsbAbs1(float* vec, int n);
void nspdbAbs1(double* vec, int n);
// Clips against `threshold`: with NSP_GT elements above it become it, with NSP_LT elements
// below it. Any other relation is refused.
void nspsbThresh1(float* vec, int n, float threshold, int relation);
void nspdbThresh1(double* vec, int n, double threshold, int relation);
// The thresholded reciprocal 1/x, where x of magnitude below `threshold` is first replaced by
// the threshold with x's sign (so 0 gives +1/threshold and -0 gives -1/threshold). A threshold
// that is not positive is refused.
void nspsbInvThresh1(float* vec, int n, float threshold);
void nspdbInvThresh1(double* vec, int n, double threshold);
void nspsbInvThresh2(const float* src, float* dst, int n, float threshold);
void nspdbInvThresh2(const double* src, double* dst, int n, double threshold);

// Complex scalars.
SCplx nspcSet(float re, float im);
DCplx nspzSet(double re, double im);
SCplx nspcAdd(SCplx a, SCplx b);
DCplx nspzAdd(DCplx a, DCplx b);
SCplx nspcMpy(SCplx a, SCplx b);
DCplx nspzMpy(DCplx a, DCplx b);
