#include "spl/fir.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "filter_precision.h"
#include "spl/windows.h"

namespace {

constexpr int kBlockChunk = 256;

using spl::AcceptBlock;
using spl::CoreFor;
using spl::FirCore;

// A filter needs at least one tap.
bool AcceptTaps(const char* func, const void* taps, int tapsLen) {
    if (tapsLen < 1) {
        nspError(NSP_StsBadLen, func, "no taps", __FILE__, __LINE__);
        return false;
    }
    return AcceptBlock(func, tapsLen, {taps});
}

template <class T>
void SetDelay(FirCore<T>& core, const T* delay) {
    const int length = static_cast<int>(core.taps.size());
    core.position = 0;
    for (int k = 0; k < length; ++k) {
        const T value = delay != nullptr ? delay[k] : T(0);
        core.delay[k] = value;
        core.delay[k + length] = value;
    }
}

template <class T>
void Init(const char* func, const T* taps, int tapsLen, const T* delay, NSPFirState* state) {
    if (state == nullptr) {
        nspError(NSP_StsBadPtr, func, "missing state", __FILE__, __LINE__);
        return;
    }
    if (!AcceptTaps(func, taps, tapsLen)) {
        return;
    }
    nspFirFree(state);
    auto& core = spl::CoreOf<T>(*state);
    core.taps.assign(taps, taps + tapsLen);
    core.delay.assign(2 * static_cast<std::size_t>(tapsLen), T(0));
    core.history.assign(static_cast<std::size_t>(tapsLen + kBlockChunk), T(0));
    SetDelay(core, delay);
    state->precision = spl::kPrecisionTag<T>;
}

// One step: the sample joins the delay line at its newest end, then the taps meet the window of
// the last tapsLen inputs, which the doubled line keeps contiguous.
template <class T>
T Step(FirCore<T>& core, T sample) {
    const int length = static_cast<int>(core.taps.size());
    core.position = core.position == 0 ? length - 1 : core.position - 1;
    core.delay[core.position] = sample;
    core.delay[core.position + length] = sample;
    const T* window = core.delay.data() + core.position;
    const T* taps = core.taps.data();
    T sum = T(0);
    for (int k = 0; k < length; ++k) {
        sum += taps[k] * window[k];
    }
    return sum;
}

// A block goes through in chunks laid out after the last tapsLen inputs, oldest first, so each
// output is one contiguous dot product; four outputs at a time keep four independent sums in
// flight. Each sum adds its terms in the same order as Step, so both paths give the same values.
template <class T>
void StepBlock(FirCore<T>& core, const T* in, T* out, int n) {
    const int length = static_cast<int>(core.taps.size());
    const T* taps = core.taps.data();
    T* history = core.history.data();
    for (int k = 0; k < length; ++k) {
        history[length - 1 - k] = core.delay[core.position + k];
    }
    for (int start = 0; start < n; start += kBlockChunk) {
        const int count = std::min(kBlockChunk, n - start);
        std::copy(in + start, in + start + count, history + length);  // before out: in may be out
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const T* newest = history + length + i;
            T s0 = T(0), s1 = T(0), s2 = T(0), s3 = T(0);
            for (int k = 0; k < length; ++k) {
                const T t = taps[k];
                s0 += t * newest[-k];
                s1 += t * newest[1 - k];
                s2 += t * newest[2 - k];
                s3 += t * newest[3 - k];
            }
            out[start + i] = s0;
            out[start + i + 1] = s1;
            out[start + i + 2] = s2;
            out[start + i + 3] = s3;
        }
        for (; i < count; ++i) {
            const T* newest = history + length + i;
            T sum = T(0);
            for (int k = 0; k < length; ++k) {
                sum += taps[k] * newest[-k];
            }
            out[start + i] = sum;
        }
        std::copy(history + count, history + count + length, history);
    }
    core.position = 0;
    for (int k = 0; k < length; ++k) {
        core.delay[k] = core.delay[k + length] = history[length - 1 - k];
    }
}

template <class T>
void FilterBlock(const char* func, NSPFirState* state, const T* in, T* out, int n) {
    auto* core = CoreFor<T>(func, state);
    if (core != nullptr && AcceptBlock(func, n, {in, out})) {
        StepBlock(*core, in, out, n);
    }
}

template <class T>
void GetDelay(const char* func, const NSPFirState* state, T* delay) {
    const auto* core = CoreFor<T>(func, state);
    if (core == nullptr || !AcceptBlock(func, 1, {delay})) {
        return;
    }
    const std::size_t length = core->taps.size();
    for (std::size_t k = 0; k < length; ++k) {
        delay[k] = core->delay[core->position + k];
    }
}

template <class T>
void PutDelay(const char* func, NSPFirState* state, const T* delay) {
    auto* core = CoreFor<T>(func, state);
    if (core != nullptr && AcceptBlock(func, 1, {delay})) {
        SetDelay(*core, delay);
    }
}

// The ideal response between 0 and f (a fraction of the sampling rate) at offset m from the
// centre.
double LowpassIdeal(double f, double m) {
    const double x = 2.0 * f * m;
    return 2.0 * f * (x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x));
}

enum class Band { kLow, kHigh, kPass };

void Design(const char* func, Band band, double low, double high, double* taps, int tapsLen,
            NSPWindowType window, int normalise) {
    const bool frequenciesFit =
        band == Band::kPass ? (0.0 < low && low < high && high < 0.5) : (0.0 < low && low < 0.5);
    if (!frequenciesFit) {
        nspError(NSP_StsBadArg, func, "frequency outside (0, 0.5) or band reversed", __FILE__,
                 __LINE__);
        return;
    }
    if (!AcceptTaps(func, taps, tapsLen)) {
        return;
    }
    const double centre = (tapsLen - 1) / 2.0;
    for (int i = 0; i < tapsLen; ++i) {
        const double m = i - centre;
        switch (band) {
            case Band::kLow:
                taps[i] = LowpassIdeal(low, m);
                break;
            case Band::kHigh:
                taps[i] = LowpassIdeal(0.5, m) - LowpassIdeal(low, m);
                break;
            case Band::kPass:
                taps[i] = LowpassIdeal(high, m) - LowpassIdeal(low, m);
                break;
        }
    }
    nspdWindow(window, taps, tapsLen);
    if (normalise != 0) {
        const double reference =
            band == Band::kLow ? 0.0 : (band == Band::kHigh ? 0.5 : (low + high) / 2.0);
        double gain = 0.0;
        for (int i = 0; i < tapsLen; ++i) {
            gain += taps[i] * std::cos(2.0 * std::numbers::pi * reference * (i - centre));
        }
        for (int i = 0; i < tapsLen; ++i) {
            taps[i] /= gain;
        }
    }
}

}  // namespace

void nspsFirInit(const float* taps, int tapsLen, const float* delay, NSPFirState* state) {
    Init(__func__, taps, tapsLen, delay, state);
}
void nspdFirInit(const double* taps, int tapsLen, const double* delay, NSPFirState* state) {
    Init(__func__, taps, tapsLen, delay, state);
}
float nspsFir(NSPFirState* state, float sample) {
    return spl::FilterSample(__func__, state, sample, Step<float>);
}
double nspdFir(NSPFirState* state, double sample) {
    return spl::FilterSample(__func__, state, sample, Step<double>);
}
void nspsbFir(NSPFirState* state, const float* in, float* out, int n) {
    FilterBlock(__func__, state, in, out, n);
}
void nspdbFir(NSPFirState* state, const double* in, double* out, int n) {
    FilterBlock(__func__, state, in, out, n);
}
void nspsFirGetDlyl(const NSPFirState* state, float* delay) {
    GetDelay(__func__, state, delay);
}
void nspsFirSetDlyl(NSPFirState* state, const float* delay) {
    PutDelay(__func__, state, delay);
}
void nspdFirGetDlyl(const NSPFirState* state, double* delay) {
    GetDelay(__func__, state, delay);
}
void nspdFirSetDlyl(NSPFirState* state, const double* delay) {
    PutDelay(__func__, state, delay);
}

void nspFirFree(NSPFirState* state) {
    if (state != nullptr) {
        *state = NSPFirState{};
    }
}

void nspdFirLowpass(double cutoff, double* taps, int tapsLen, NSPWindowType window, int normalise) {
    Design(__func__, Band::kLow, cutoff, 0.0, taps, tapsLen, window, normalise);
}
void nspdFirHighpass(double cutoff, double* taps, int tapsLen, NSPWindowType window,
                     int normalise) {
    Design(__func__, Band::kHigh, cutoff, 0.0, taps, tapsLen, window, normalise);
}
void nspdFirBandpass(double low, double high, double* taps, int tapsLen, NSPWindowType window,
                     int normalise) {
    Design(__func__, Band::kPass, low, high, taps, tapsLen, window, normalise);
}
