// IIR filters with state, in transposed direct form II, their memory carrying over from call to
// call until the state is initialised again.
//
// NSP_IirDefault: one filter of the given order from order + 1 numerator taps b0 .. bN then
// order + 1 denominator taps a0 .. aN, a0 not 0 (all are divided by a0):
// a0 y[n] = sum of b[k] x[n - k] - sum over k >= 1 of a[k] y[n - k].
// NSP_IirBiquad: `order` second-order sections in cascade, six taps each (b0 b1 b2 a0 a1 a2).
#pragma once

#include <vector>

#include "spl/types.h"

enum NSPIirType {
    NSP_IirDefault = 1,
    NSP_IirBiquad = 2,
};

namespace spl {

template <class T>
struct IirSection {
    std::vector<T> b;  // divided by a0
    std::vector<T> a;  // divided by a0; a[0] = 1
    std::vector<T> z;  // order values of memory
};

template <class T>
struct IirCore {
    std::vector<IirSection<T>> sections;
};

}  // namespace spl

struct NSPIirState {
    int precision = 0;  // 0 not initialised, 's' or 'd'
    spl::IirCore<float> single;
    spl::IirCore<double> wide;
};

void nspsIirInit(NSPIirType type, const float* taps, int order, NSPIirState* state);
void nspdIirInit(NSPIirType type, const double* taps, int order, NSPIirState* state);
float nspsIir(NSPIirState* state, float sample);
double nspdIir(NSPIirState* state, double sample);
// A block of n samples; `out` may be `in`.
void nspsbIir(NSPIirState* state, const float* in, float* out, int n);
void nspdbIir(NSPIirState* state, const double* in, double* out, int n);
// Releases the state's memory; it must be initialised again before use.
void nspIirFree(NSPIirState* state);
