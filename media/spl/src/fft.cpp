#include "spl/fft.h"

#include <cmath>
#include <cstring>

#include "checks.h"
#include "fftw_traits.h"

namespace spl {

std::mutex& PlannerMutex() {
    static std::mutex mutex;
    return mutex;
}

namespace {

bool AcceptOrder(const char* func, int order) {
    if (order >= 0 && order <= kMaxFftOrder) {
        return true;
    }
    nspError(NSP_StsBadOrder, func, "order outside 0 .. 24", __FILE__, __LINE__);
    return false;
}

// The factor a transform of n points in the given direction scales by, or 0 when the flags do
// not ask for that direction alone.
template <class Real>
Real ScaleOf(int flags, int n, bool forward) {
    const bool asksForward = (flags & NSP_Forw) != 0;
    const bool asksInverse = (flags & NSP_Inv) != 0;
    if (asksForward == asksInverse || asksForward != forward) {
        return Real(0);
    }
    if ((flags & NSP_OrthScale) != 0) {
        return Real(1) / std::sqrt(static_cast<Real>(n));
    }
    if ((flags & NSP_NoScale) != 0 || forward) {
        return Real(1);
    }
    return Real(1) / static_cast<Real>(n);
}

template <class T, class Real>
void Scale(T* data, std::size_t count, Real factor) {
    if (factor == Real(1)) {
        return;
    }
    Real* values = reinterpret_cast<Real*>(data);
    const std::size_t reals = count * (sizeof(T) / sizeof(Real));
    for (std::size_t i = 0; i < reals; ++i) {
        values[i] *= factor;
    }
}

bool Aligned(const void* a, const void* b, int (*alignmentOf)(const void*)) {
    return alignmentOf(a) == 0 && alignmentOf(b) == 0;
}

// Accepts the call or reports why not: a plan that was made, the arrays, the one direction the
// call does. Returns the scale factor, 0 when refused.
template <class Real, class Plan>
Real Accept(const char* func, const Plan& plan, std::initializer_list<const void*> arrays,
            int flags, bool forward, bool eitherDirection = false) {
    if (!plan.valid()) {
        nspError(NSP_StsBadPlan, func, "plan not made", __FILE__, __LINE__);
        return Real(0);
    }
    if (!AcceptBlock(func, 1, arrays)) {
        return Real(0);
    }
    const Real scale =
        ScaleOf<Real>(flags, plan.size(), eitherDirection ? (flags & NSP_Forw) != 0 : forward);
    if (scale == Real(0)) {
        nspError(NSP_StsBadArg, func, "flags give no direction this call does", __FILE__, __LINE__);
    }
    return scale;
}

}  // namespace

template <class Real>
struct FftPlanImpl<Real, false> {
    using F = Fftw<Real>;
    using C = typename F::complex;

    explicit FftPlanImpl(int n, unsigned flags) : n(n), samples(n), spectrum(n / 2 + 1) {
        std::lock_guard lock(PlannerMutex());
        forward = FftwPlan<Real>(F::r2c(n, samples.get(), spectrum.get(), flags));
        forwardUnaligned =
            FftwPlan<Real>(F::r2c(n, samples.get(), spectrum.get(), flags | FFTW_UNALIGNED));
        inverse = FftwPlan<Real>(F::c2r(n, spectrum.get(), samples.get(), flags));
        inverseUnaligned =
            FftwPlan<Real>(F::c2r(n, spectrum.get(), samples.get(), flags | FFTW_UNALIGNED));
    }

    // Forward from `in` into `out` (N/2 + 1 values).
    void Forward(Real* in, C* out) {
        const bool aligned = Aligned(in, out, &F::alignment_of);
        F::execute_r2c((aligned ? forward : forwardUnaligned).get(), in, out);
    }
    // Inverse from the scratch spectrum (which it spoils) into `out`.
    void InverseFromSpectrum(Real* out) {
        const bool aligned = F::alignment_of(out) == 0;
        F::execute_c2r((aligned ? inverse : inverseUnaligned).get(), spectrum.get(), out);
    }

    int n;
    FftwArray<Real, Real> samples;
    FftwArray<C, Real> spectrum;
    FftwPlan<Real> forward;
    FftwPlan<Real> forwardUnaligned;
    FftwPlan<Real> inverse;
    FftwPlan<Real> inverseUnaligned;
};

template <class Real>
struct FftPlanImpl<Real, true> {
    using F = Fftw<Real>;
    using C = typename F::complex;

    explicit FftPlanImpl(int n, unsigned flags) : n(n), in(n), out(n) {
        std::lock_guard lock(PlannerMutex());
        for (int d = 0; d < 2; ++d) {
            const int sign = d == 0 ? FFTW_FORWARD : FFTW_BACKWARD;
            plans[d][0] = FftwPlan<Real>(F::dft(n, in.get(), out.get(), sign, flags));
            plans[d][1] =
                FftwPlan<Real>(F::dft(n, in.get(), out.get(), sign, flags | FFTW_UNALIGNED));
        }
    }

    void Run(bool forward, C* src, C* dst) {
        const bool aligned = Aligned(src, dst, &F::alignment_of);
        F::execute_dft(plans[forward ? 0 : 1][aligned ? 0 : 1].get(), src, dst);
    }

    int n;
    FftwArray<C, Real> in;
    FftwArray<C, Real> out;
    FftwPlan<Real> plans[2][2];  // [forward, inverse][aligned, unaligned]
};

template <class Real, bool kComplex>
FftPlan<Real, kComplex>::FftPlan(int order, PlanEffort effort) : m_order(order) {
    if (AcceptOrder("FftPlan", order)) {
        m_impl = std::make_unique<Impl>(1 << order, PlannerFlags(effort));
    } else {
        m_order = 0;
    }
}

template <class Real, bool kComplex>
FftPlan<Real, kComplex>::~FftPlan() = default;

template class FftPlan<float, false>;
template class FftPlan<double, false>;
template class FftPlan<float, true>;
template class FftPlan<double, true>;

namespace {

template <class Real>
using FftwComplex = typename Fftw<Real>::complex;

template <class Real>
void RealForward(const char* func, const Real* src, Complex<Real>* dst, RealFftPlan<Real>& plan,
                 int flags) {
    const Real scale = Accept<Real>(func, plan, {src, dst}, flags, true);
    if (scale == Real(0)) {
        return;
    }
    plan.impl().Forward(const_cast<Real*>(src), reinterpret_cast<FftwComplex<Real>*>(dst));
    Scale(dst, static_cast<std::size_t>(plan.size() / 2 + 1), scale);
}

template <class Real>
void CcsInverse(const char* func, const Complex<Real>* src, Real* dst, RealFftPlan<Real>& plan,
                int flags) {
    const Real scale = Accept<Real>(func, plan, {src, dst}, flags, false);
    if (scale == Real(0)) {
        return;
    }
    auto& impl = plan.impl();
    std::memcpy(impl.spectrum.get(), src, sizeof(Complex<Real>) * (impl.n / 2 + 1));
    impl.InverseFromSpectrum(dst);
    Scale(dst, static_cast<std::size_t>(impl.n), scale);
}

// The packed formats keep bins 1 .. N/2 - 1 as (re, im) pairs from index 1 (RCPack) or 2
// (RCPerm); bin N/2's real part goes last (RCPack) or second (RCPerm).
template <class Real>
void RealForwardPacked(const char* func, Real* samples, RealFftPlan<Real>& plan, int flags) {
    const Real scale = Accept<Real>(func, plan, {samples}, flags, true);
    if (scale == Real(0)) {
        return;
    }
    auto& impl = plan.impl();
    const int n = impl.n;
    impl.Forward(samples, impl.spectrum.get());
    const auto* bins = impl.spectrum.get();
    samples[0] = bins[0][0] * scale;
    if (n == 1) {
        return;
    }
    const bool perm = (flags & NSP_OutRCPerm) != 0;
    Real* pairs = samples + (perm ? 2 : 1);
    for (int k = 1; k < n / 2; ++k) {
        pairs[2 * (k - 1)] = bins[k][0] * scale;
        pairs[2 * (k - 1) + 1] = bins[k][1] * scale;
    }
    samples[perm ? 1 : n - 1] = bins[n / 2][0] * scale;
}

template <class Real>
void CcsInversePacked(const char* func, Real* samples, RealFftPlan<Real>& plan, int flags) {
    const Real scale = Accept<Real>(func, plan, {samples}, flags, false);
    if (scale == Real(0)) {
        return;
    }
    auto& impl = plan.impl();
    const int n = impl.n;
    auto* bins = impl.spectrum.get();
    bins[0][0] = samples[0];
    bins[0][1] = Real(0);
    if (n > 1) {
        const bool perm = (flags & NSP_InRCPerm) != 0;
        const Real* pairs = samples + (perm ? 2 : 1);
        for (int k = 1; k < n / 2; ++k) {
            bins[k][0] = pairs[2 * (k - 1)];
            bins[k][1] = pairs[2 * (k - 1) + 1];
        }
        bins[n / 2][0] = samples[perm ? 1 : n - 1];
        bins[n / 2][1] = Real(0);
    }
    impl.InverseFromSpectrum(samples);
    Scale(samples, static_cast<std::size_t>(n), scale);
}

template <class Real>
void ComplexTransform(const char* func, const Complex<Real>* src, Complex<Real>* dst,
                      ComplexFftPlan<Real>& plan, int flags) {
    const Real scale = Accept<Real>(func, plan, {src, dst}, flags, true, true);
    if (scale == Real(0)) {
        return;
    }
    auto& impl = plan.impl();
    const bool forward = (flags & NSP_Forw) != 0;
    auto* in = reinterpret_cast<FftwComplex<Real>*>(const_cast<Complex<Real>*>(src));
    if (static_cast<const void*>(src) == static_cast<const void*>(dst)) {
        // FFTW's plans are out of place; an in-place call goes through the plan's own array.
        std::memcpy(impl.in.get(), src, sizeof(Complex<Real>) * impl.n);
        in = impl.in.get();
    }
    impl.Run(forward, in, reinterpret_cast<FftwComplex<Real>*>(dst));
    Scale(dst, static_cast<std::size_t>(impl.n), scale);
}

}  // namespace

}  // namespace spl

void nspsRealFftNip(const float* src, SCplx* dst, NSPsRealFftPlan& plan, int flags) {
    spl::RealForward(__func__, src, dst, plan, flags);
}
void nspdRealFftNip(const double* src, DCplx* dst, NSPdRealFftPlan& plan, int flags) {
    spl::RealForward(__func__, src, dst, plan, flags);
}
void nspsCcsFftNip(const SCplx* src, float* dst, NSPsRealFftPlan& plan, int flags) {
    spl::CcsInverse(__func__, src, dst, plan, flags);
}
void nspdCcsFftNip(const DCplx* src, double* dst, NSPdRealFftPlan& plan, int flags) {
    spl::CcsInverse(__func__, src, dst, plan, flags);
}
void nspsRealFft(float* samples, NSPsRealFftPlan& plan, int flags) {
    spl::RealForwardPacked(__func__, samples, plan, flags);
}
void nspdRealFft(double* samples, NSPdRealFftPlan& plan, int flags) {
    spl::RealForwardPacked(__func__, samples, plan, flags);
}
void nspsCcsFft(float* samples, NSPsRealFftPlan& plan, int flags) {
    spl::CcsInversePacked(__func__, samples, plan, flags);
}
void nspdCcsFft(double* samples, NSPdRealFftPlan& plan, int flags) {
    spl::CcsInversePacked(__func__, samples, plan, flags);
}
void nspcFftNip(const SCplx* src, SCplx* dst, NSPcFftPlan& plan, int flags) {
    spl::ComplexTransform(__func__, src, dst, plan, flags);
}
void nspzFftNip(const DCplx* src, DCplx* dst, NSPzFftPlan& plan, int flags) {
    spl::ComplexTransform(__func__, src, dst, plan, flags);
}
void nspcFft(SCplx* values, NSPcFftPlan& plan, int flags) {
    spl::ComplexTransform(__func__, values, values, plan, flags);
}
void nspzFft(DCplx* values, NSPzFftPlan& plan, int flags) {
    spl::ComplexTransform(__func__, values, values, plan, flags);
}
