#include "spl/conversions.h"

#include <cmath>
#include <cstring>

#include "checks.h"

namespace {

using spl::AcceptBlock;

template <class C, class T, class Part>
void EachPart(const char* func, const C* src, T* dst, int n, Part part) {
    if (!AcceptBlock(func, n, {src, dst})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        dst[i] = part(src[i]);
    }
}

template <class C>
auto Magnitude(const C& c) {
    return std::hypot(c.re, c.im);
}
template <class C>
auto Phase(const C& c) {
    return std::atan2(c.im, c.re);
}

template <class C, class T>
void CartToPolar(const char* func, const C* src, T* mag, T* phase, int n) {
    if (!AcceptBlock(func, n, {src, mag, phase})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        const C c = src[i];  // mag or phase may share memory with src
        mag[i] = Magnitude(c);
        phase[i] = Phase(c);
    }
}

template <class T, class C>
void PolarToCart(const char* func, const T* mag, const T* phase, C* dst, int n) {
    if (!AcceptBlock(func, n, {mag, phase, dst})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        const T m = mag[i];
        const T p = phase[i];
        dst[i] = C{m * std::cos(p), m * std::sin(p)};
    }
}

template <class C>
void ConjExtend(const char* func, const C* src, C* dst, int n) {
    if (!AcceptBlock(func, n, {src, dst})) {
        return;
    }
    if (n == 0) {
        return;
    }
    if (src != dst) {
        std::memmove(dst, src, sizeof(C) * static_cast<std::size_t>(n));
    }
    const int size = 2 * (n - 1);
    for (int k = 1; k < n - 1; ++k) {
        dst[size - k] = C{dst[k].re, -dst[k].im};
    }
}

}  // namespace

void nspcbMag(const SCplx* src, float* mag, int n) {
    EachPart(__func__, src, mag, n, Magnitude<SCplx>);
}
void nspzbMag(const DCplx* src, double* mag, int n) {
    EachPart(__func__, src, mag, n, Magnitude<DCplx>);
}
void nspcbPhase(const SCplx* src, float* phase, int n) {
    EachPart(__func__, src, phase, n, Phase<SCplx>);
}
void nspzbPhase(const DCplx* src, double* phase, int n) {
    EachPart(__func__, src, phase, n, Phase<DCplx>);
}
void nspcbReal(const SCplx* src, float* re, int n) {
    EachPart(__func__, src, re, n, [](const SCplx& c) { return c.re; });
}
void nspzbReal(const DCplx* src, double* re, int n) {
    EachPart(__func__, src, re, n, [](const DCplx& c) { return c.re; });
}
void nspcbImag(const SCplx* src, float* im, int n) {
    EachPart(__func__, src, im, n, [](const SCplx& c) { return c.im; });
}
void nspzbImag(const DCplx* src, double* im, int n) {
    EachPart(__func__, src, im, n, [](const DCplx& c) { return c.im; });
}
void nspcbCartToPolar(const SCplx* src, float* mag, float* phase, int n) {
    CartToPolar(__func__, src, mag, phase, n);
}
void nspzbCartToPolar(const DCplx* src, double* mag, double* phase, int n) {
    CartToPolar(__func__, src, mag, phase, n);
}
void nspcbPolarToCart(const float* mag, const float* phase, SCplx* dst, int n) {
    PolarToCart(__func__, mag, phase, dst, n);
}
void nspzbPolarToCart(const double* mag, const double* phase, DCplx* dst, int n) {
    PolarToCart(__func__, mag, phase, dst, n);
}
void nspcbConjExtend2(const SCplx* src, SCplx* dst, int n) {
    ConjExtend(__func__, src, dst, n);
}
void nspzbConjExtend2(const DCplx* src, DCplx* dst, int n) {
    ConjExtend(__func__, src, dst, n);
}
void nspcbConjExtend1(SCplx* vec, int n) {
    ConjExtend(__func__, vec, vec, n);
}
void nspzbConjExtend1(DCplx* vec, int n) {
    ConjExtend(__func__, vec, vec, n);
}
