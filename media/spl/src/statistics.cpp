#include "spl/statistics.h"

#include <algorithm>
#include <cmath>

#include "checks.h"

namespace {

using spl::AcceptBlock;

template <class T>
double NormOf(const T* a, const T* b, int n, int kind) {
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = b != nullptr ? double(a[i]) - double(b[i]) : double(a[i]);
        switch (kind) {
            case NSP_C:
                result = std::max(result, std::fabs(v));
                break;
            case NSP_L1:
                result += std::fabs(v);
                break;
            default:
                result += v * v;
                break;
        }
    }
    return kind == NSP_L2 ? std::sqrt(result) : result;
}

template <class T>
double Norm(const char* func, const T* a, const T* b, int n, int kind) {
    const int base = kind & ~NSP_RELATIVE;
    const bool relative = (kind & NSP_RELATIVE) != 0;
    if (base != NSP_C && base != NSP_L1 && base != NSP_L2) {
        nspError(NSP_StsBadArg, func, "unknown norm kind", __FILE__, __LINE__);
        return 0.0;
    }
    if (!AcceptBlock(func, n, {a}) || (relative && !AcceptBlock(func, n, {b}))) {
        return 0.0;
    }
    const double norm = NormOf(a, b, n, base);
    return relative ? norm / NormOf<T>(b, nullptr, n, base) : norm;
}

template <class T, class Pick>
T Extreme(const char* func, const T* vec, int n, Pick pick) {
    if (!AcceptBlock(func, n, {vec})) {
        return T(0);
    }
    if (n == 0) {
        nspError(NSP_StsBadLen, func, "empty block", __FILE__, __LINE__);
        return T(0);
    }
    return *pick(vec, vec + n);
}

template <class T>
double Mean(const char* func, const T* vec, int n) {
    if (!AcceptBlock(func, n, {vec}) || n == 0) {
        if (n == 0) {
            nspError(NSP_StsBadLen, func, "empty block", __FILE__, __LINE__);
        }
        return 0.0;
    }
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += vec[i];
    }
    return sum / n;
}

template <class T>
void AutoCorr(const char* func, const T* x, int n, T* dst, int lags, int kind) {
    if (kind != NSP_Normal && kind != NSP_Biased && kind != NSP_UnBiased) {
        nspError(NSP_StsBadArg, func, "unknown autocorrelation kind", __FILE__, __LINE__);
        return;
    }
    if (!AcceptBlock(func, n, {x}) || !AcceptBlock(func, lags, {dst})) {
        return;
    }
    for (int j = 0; j < lags; ++j) {
        double sum = 0.0;
        for (int i = 0; i + j < n; ++i) {
            sum += double(x[i]) * double(x[i + j]);
        }
        if (kind == NSP_Biased) {
            sum /= n;
        } else if (kind == NSP_UnBiased) {
            sum = j < n ? sum / (n - j) : 0.0;
        }
        dst[j] = static_cast<T>(sum);
    }
}

template <class T>
void CrossCorr(const char* func, const T* a, int lenA, const T* b, int lenB, T* dst, int lo,
               int hi) {
    if (hi < lo) {
        nspError(NSP_StsBadArg, func, "high lag below low lag", __FILE__, __LINE__);
        return;
    }
    if (!AcceptBlock(func, lenA, {a}) || !AcceptBlock(func, lenB, {b}) ||
        !AcceptBlock(func, 1, {dst})) {
        return;
    }
    for (int k = lo; k <= hi; ++k) {
        double sum = 0.0;
        const int first = std::max(0, -k);
        const int last = std::min(lenA, lenB - k);  // exclusive
        for (int i = first; i < last; ++i) {
            sum += double(a[i]) * double(b[i + k]);
        }
        dst[k - lo] = static_cast<T>(sum);
    }
}

}  // namespace

double nspsNorm(const float* a, const float* b, int n, int kind) {
    return Norm(__func__, a, b, n, kind);
}
double nspdNorm(const double* a, const double* b, int n, int kind) {
    return Norm(__func__, a, b, n, kind);
}
float nspsMax(const float* vec, int n) {
    return Extreme(__func__, vec, n, [](auto f, auto l) { return std::max_element(f, l); });
}
double nspdMax(const double* vec, int n) {
    return Extreme(__func__, vec, n, [](auto f, auto l) { return std::max_element(f, l); });
}
float nspsMin(const float* vec, int n) {
    return Extreme(__func__, vec, n, [](auto f, auto l) { return std::min_element(f, l); });
}
double nspdMin(const double* vec, int n) {
    return Extreme(__func__, vec, n, [](auto f, auto l) { return std::min_element(f, l); });
}
double nspsMean(const float* vec, int n) {
    return Mean(__func__, vec, n);
}
double nspdMean(const double* vec, int n) {
    return Mean(__func__, vec, n);
}
void nspsAutoCorr(const float* x, int n, float* dst, int lags, int kind) {
    AutoCorr(__func__, x, n, dst, lags, kind);
}
void nspdAutoCorr(const double* x, int n, double* dst, int lags, int kind) {
    AutoCorr(__func__, x, n, dst, lags, kind);
}
void nspsCrossCorr(const float* a, int lenA, const float* b, int lenB, float* dst, int lo, int hi) {
    CrossCorr(__func__, a, lenA, b, lenB, dst, lo, hi);
}
void nspdCrossCorr(const double* a, int lenA, const double* b, int lenB, double* dst, int lo,
                   int hi) {
    CrossCorr(__func__, a, lenA, b, lenB, dst, lo, hi);
}
