#include "spl/windows.h"

#include <cmath>
#include <numbers>

#include "checks.h"

namespace {

// The coefficient of sample i; computed in double for both precisions.
double Coefficient(NSPWindowType type, int i, int n) {
    if (n == 1) {
        return 1.0;
    }
    const double t = 2.0 * std::numbers::pi * i / (n - 1);
    switch (type) {
        case NSP_WinBartlett:
            return 1.0 - std::fabs(2.0 * i / (n - 1) - 1.0);
        case NSP_WinBlackmanOpt: {
            const double a = -0.5 / (1.0 + std::cos(2.0 * std::numbers::pi / (n - 1)));
            return (a + 1.0) / 2.0 - 0.5 * std::cos(t) - a / 2.0 * std::cos(2.0 * t);
        }
        case NSP_WinHamming:
            return 0.54 - 0.46 * std::cos(t);
        case NSP_WinHann:
            return 0.5 - 0.5 * std::cos(t);
        case NSP_WinRect:
            return 1.0;
    }
    return 1.0;
}

// The standard Blackman is no design code; it goes by its own coefficient.
double BlackmanStd(int i, int n) {
    if (n == 1) {
        return 1.0;
    }
    const double t = 2.0 * std::numbers::pi * i / (n - 1);
    return 0.42 - 0.5 * std::cos(t) + 0.08 * std::cos(2.0 * t);
}

template <class T, class Of>
void Apply(const char* func, T* vec, int n, Of coefficient) {
    if (!spl::AcceptBlock(func, n, {vec})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        vec[i] = static_cast<T>(vec[i] * coefficient(i, n));
    }
}

template <class T>
void ApplyType(const char* func, NSPWindowType type, T* vec, int n) {
    Apply(func, vec, n, [type](int i, int size) { return Coefficient(type, i, size); });
}

}  // namespace

void nspsWinBlackmanStd(float* vec, int n) {
    Apply(__func__, vec, n, &BlackmanStd);
}
void nspdWinBlackmanStd(double* vec, int n) {
    Apply(__func__, vec, n, &BlackmanStd);
}
void nspsWinBlackmanOpt(float* vec, int n) {
    ApplyType(__func__, NSP_WinBlackmanOpt, vec, n);
}
void nspdWinBlackmanOpt(double* vec, int n) {
    ApplyType(__func__, NSP_WinBlackmanOpt, vec, n);
}
void nspsWinBartlett(float* vec, int n) {
    ApplyType(__func__, NSP_WinBartlett, vec, n);
}
void nspdWinBartlett(double* vec, int n) {
    ApplyType(__func__, NSP_WinBartlett, vec, n);
}
void nspsWinHamming(float* vec, int n) {
    ApplyType(__func__, NSP_WinHamming, vec, n);
}
void nspdWinHamming(double* vec, int n) {
    ApplyType(__func__, NSP_WinHamming, vec, n);
}
void nspsWinHann(float* vec, int n) {
    ApplyType(__func__, NSP_WinHann, vec, n);
}
void nspdWinHann(double* vec, int n) {
    ApplyType(__func__, NSP_WinHann, vec, n);
}

void nspdWindow(NSPWindowType type, double* vec, int n) {
    switch (type) {
        case NSP_WinRect:
        case NSP_WinBartlett:
        case NSP_WinBlackmanOpt:
        case NSP_WinHamming:
        case NSP_WinHann:
            ApplyType(__func__, type, vec, n);
            return;
    }
    SPL_REFUSE(NSP_StsBadArg, "unknown window type");
}
