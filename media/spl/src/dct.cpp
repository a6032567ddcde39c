#include "spl/dct.h"

#include <cmath>

#include "checks.h"
#include "fftw_traits.h"

namespace spl {

// FFTW's REDFT10 is the DCT-II times 2 and REDFT01 the DCT-III with x[0] once and the rest
// twice; the scale factors around them give the orthonormal pair. Both run in place on the
// plan's array, so the caller's arrays need no alignment and may coincide.
template <class Real>
struct DctPlanImpl {
    DctPlanImpl(int n, unsigned flags) : n(n), values(static_cast<std::size_t>(n)) {
        std::lock_guard lock(PlannerMutex());
        forward = FftwPlan<Real>(Fftw<Real>::r2r(n, values.get(), values.get(), FFTW_REDFT10,
                                                 flags | FFTW_DESTROY_INPUT));
        inverse = FftwPlan<Real>(Fftw<Real>::r2r(n, values.get(), values.get(), FFTW_REDFT01,
                                                 flags | FFTW_DESTROY_INPUT));
    }

    void Run(const Real* src, Real* dst, bool isForward) {
        Real* v = values.get();
        const Real first = std::sqrt(Real(1) / n);
        const Real rest = std::sqrt(Real(2) / n);
        if (isForward) {
            for (int i = 0; i < n; ++i) {
                v[i] = src[i];
            }
            Fftw<Real>::execute(forward.get());
            for (int k = 0; k < n; ++k) {
                dst[k] = v[k] * (k == 0 ? first : rest) / Real(2);
            }
        } else {
            for (int k = 0; k < n; ++k) {
                v[k] = src[k] * (k == 0 ? first : rest / Real(2));
            }
            Fftw<Real>::execute(inverse.get());
            for (int i = 0; i < n; ++i) {
                dst[i] = v[i];
            }
        }
    }

    int n;
    FftwArray<Real, Real> values;
    FftwPlan<Real> forward;
    FftwPlan<Real> inverse;
};

template <class Real>
DctPlan<Real>::DctPlan(int n, PlanEffort effort) : m_size(n) {
    if (n >= 1) {
        m_impl = std::make_unique<DctPlanImpl<Real>>(n, PlannerFlags(effort));
    } else {
        SPL_REFUSE(NSP_StsBadLen, "length below 1");
        m_size = 0;
    }
}

template <class Real>
DctPlan<Real>::~DctPlan() = default;

template class DctPlan<float>;
template class DctPlan<double>;

namespace {

template <class Real>
void Dct(const char* func, const Real* src, Real* dst, DctPlan<Real>& plan, int flags) {
    if (!plan.valid()) {
        nspError(NSP_StsBadPlan, func, "plan not made", __FILE__, __LINE__);
        return;
    }
    if (!AcceptBlock(func, 1, {src, dst})) {
        return;
    }
    const bool forward = (flags & NSP_DCT_Forward) != 0;
    if (forward == ((flags & NSP_DCT_Inverse) != 0)) {
        nspError(NSP_StsBadArg, func, "flags give no single direction", __FILE__, __LINE__);
        return;
    }
    plan.impl().Run(src, dst, forward);
}

}  // namespace

}  // namespace spl

void nspsDct(const float* src, float* dst, NSPsDctPlan& plan, int flags) {
    spl::Dct(__func__, src, dst, plan, flags);
}
void nspdDct(const double* src, double* dst, NSPdDctPlan& plan, int flags) {
    spl::Dct(__func__, src, dst, plan, flags);
}
