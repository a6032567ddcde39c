#include "spl/vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "checks.h"

namespace {

using spl::AcceptBlock;

template <class T, class Op>
void EachInPlace(const char* func, T* dst, int n, Op op) {
    if (!AcceptBlock(func, n, {dst})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        dst[i] = op(dst[i]);
    }
}

template <class T, class Op>
void EachWith(const char* func, const T* src, T* dst, int n, Op op) {
    if (!AcceptBlock(func, n, {src, dst})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        dst[i] = op(dst[i], src[i]);
    }
}

template <class T, class Op>
void EachPair(const char* func, const T* a, const T* b, T* dst, int n, Op op) {
    if (!AcceptBlock(func, n, {a, b, dst})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        dst[i] = op(a[i], b[i]);
    }
}

template <class T>
void Fill(const char* func, T* dst, int n, T value) {
    EachInPlace(func, dst, n, [value](T) { return value; });
}

template <class T>
void Copy(const char* func, const T* src, T* dst, int n) {
    if (AcceptBlock(func, n, {src, dst}) && n > 0 && src != dst) {
        std::memmove(dst, src, sizeof(T) * static_cast<std::size_t>(n));
    }
}

template <class T>
void Thresh(const char* func, T* vec, int n, T threshold, int relation) {
    if (relation == NSP_GT) {
        EachInPlace(func, vec, n, [threshold](T x) { return x > threshold ? threshold : x; });
    } else if (relation == NSP_LT) {
        EachInPlace(func, vec, n, [threshold](T x) { return x < threshold ? threshold : x; });
    } else {
        nspError(NSP_StsBadArg, func, "relation is neither NSP_LT nor NSP_GT", __FILE__, __LINE__);
    }
}

template <class T>
T ThresholdedReciprocal(T x, T threshold) {
    return T(1) / (std::fabs(x) < threshold ? std::copysign(threshold, x) : x);
}

template <class T>
bool AcceptThreshold(const char* func, T threshold) {
    if (threshold > T(0)) {
        return true;
    }
    nspError(NSP_StsBadArg, func, "threshold not positive", __FILE__, __LINE__);
    return false;
}

template <class T>
void InvThresh(const char* func, const T* src, T* dst, int n, T threshold) {
    if (!AcceptThreshold(func, threshold) || !AcceptBlock(func, n, {src, dst})) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        dst[i] = ThresholdedReciprocal(src[i], threshold);
    }
}

}  // namespace

void nspsbZero(float* dst, int n) {
    Fill(__func__, dst, n, 0.0f);
}
void nspdbZero(double* dst, int n) {
    Fill(__func__, dst, n, 0.0);
}
void nspcbZero(SCplx* dst, int n) {
    Fill(__func__, dst, n, SCplx{0.0f, 0.0f});
}
void nspzbZero(DCplx* dst, int n) {
    Fill(__func__, dst, n, DCplx{0.0, 0.0});
}
void nspsbSet(float value, float* dst, int n) {
    Fill(__func__, dst, n, value);
}
void nspdbSet(double value, double* dst, int n) {
    Fill(__func__, dst, n, value);
}
void nspcbSet(float re, float im, SCplx* dst, int n) {
    Fill(__func__, dst, n, SCplx{re, im});
}
void nspsbCopy(const float* src, float* dst, int n) {
    Copy(__func__, src, dst, n);
}
void nspdbCopy(const double* src, double* dst, int n) {
    Copy(__func__, src, dst, n);
}
void nspcbCopy(const SCplx* src, SCplx* dst, int n) {
    Copy(__func__, src, dst, n);
}

void nspsbAdd1(float value, float* dst, int n) {
    EachInPlace(__func__, dst, n, [value](float x) { return x + value; });
}
void nspdbAdd1(double value, double* dst, int n) {
    EachInPlace(__func__, dst, n, [value](double x) { return x + value; });
}
void nspsbAdd2(const float* src, float* dst, int n) {
    EachWith(__func__, src, dst, n, [](float d, float s) { return d + s; });
}
void nspdbAdd2(const double* src, double* dst, int n) {
    EachWith(__func__, src, dst, n, [](double d, double s) { return d + s; });
}
void nspsbAdd3(const float* a, const float* b, float* dst, int n) {
    EachPair(__func__, a, b, dst, n, [](float x, float y) { return x + y; });
}
void nspdbAdd3(const double* a, const double* b, double* dst, int n) {
    EachPair(__func__, a, b, dst, n, [](double x, double y) { return x + y; });
}
void nspsbSub1(float value, float* dst, int n) {
    EachInPlace(__func__, dst, n, [value](float x) { return x - value; });
}
void nspdbSub1(double value, double* dst, int n) {
    EachInPlace(__func__, dst, n, [value](double x) { return x - value; });
}
void nspsbSub2(const float* src, float* dst, int n) {
    EachWith(__func__, src, dst, n, [](float d, float s) { return d - s; });
}
void nspdbSub2(const double* src, double* dst, int n) {
    EachWith(__func__, src, dst, n, [](double d, double s) { return d - s; });
}
void nspsbSub3(const float* a, const float* b, float* dst, int n) {
    EachPair(__func__, a, b, dst, n, [](float x, float y) { return x - y; });
}
void nspdbSub3(const double* a, const double* b, double* dst, int n) {
    EachPair(__func__, a, b, dst, n, [](double x, double y) { return x - y; });
}
void nspsbMpy1(float value, float* dst, int n) {
    EachInPlace(__func__, dst, n, [value](float x) { return x * value; });
}
void nspdbMpy1(double value, double* dst, int n) {
    EachInPlace(__func__, dst, n, [value](double x) { return x * value; });
}
void nspsbMpy2(const float* src, float* dst, int n) {
    EachWith(__func__, src, dst, n, [](float d, float s) { return d * s; });
}
void nspdbMpy2(const double* src, double* dst, int n) {
    EachWith(__func__, src, dst, n, [](double d, double s) { return d * s; });
}
void nspsbMpy3(const float* a, const float* b, float* dst, int n) {
    EachPair(__func__, a, b, dst, n, [](float x, float y) { return x * y; });
}
void nspdbMpy3(const double* a, const double* b, double* dst, int n) {
    EachPair(__func__, a, b, dst, n, [](double x, double y) { return x * y; });
}

void nspsbAbs1(float* vec, int n) {
    EachInPlace(__func__, vec, n, [](float x) { return std::fabs(x); });
}
void nspdbAbs1(double* vec, int n) {
    EachInPlace(__func__, vec, n, [](double x) { return std::fabs(x); });
}
void nspsbThresh1(float* vec, int n, float threshold, int relation) {
    Thresh(__func__, vec, n, threshold, relation);
}
void nspdbThresh1(double* vec, int n, double threshold, int relation) {
    Thresh(__func__, vec, n, threshold, relation);
}
void nspsbInvThresh1(float* vec, int n, float threshold) {
    InvThresh<float>(__func__, vec, vec, n, threshold);
}
void nspdbInvThresh1(double* vec, int n, double threshold) {
    InvThresh<double>(__func__, vec, vec, n, threshold);
}
void nspsbInvThresh2(const float* src, float* dst, int n, float threshold) {
    InvThresh(__func__, src, dst, n, threshold);
}
void nspdbInvThresh2(const double* src, double* dst, int n, double threshold) {
    InvThresh(__func__, src, dst, n, threshold);
}

SCplx nspcSet(float re, float im) {
    return SCplx{re, im};
}
DCplx nspzSet(double re, double im) {
    return DCplx{re, im};
}
SCplx nspcAdd(SCplx a, SCplx b) {
    return SCplx{a.re + b.re, a.im + b.im};
}
DCplx nspzAdd(DCplx a, DCplx b) {
    return DCplx{a.re + b.re, a.im + b.im};
}
SCplx nspcMpy(SCplx a, SCplx b) {
    return SCplx{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
DCplx nspzMpy(DCplx a, DCplx b) {
    return DCplx{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
