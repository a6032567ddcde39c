// The orthonormal discrete cosine transform of n values over FFTW: forward is the DCT-II
// X[k] = s(k) sum over i of x[i] cos(pi k (2i + 1) / 2n), s(0) = sqrt(1/n), s(k) = sqrt(2/n);
// inverse is its transpose (the DCT-III), so the two undo each other. As scipy.fft.dct with
// norm="ortho". A plan serves one thread at a time.
#pragma once

#include <memory>

#include "spl/fft.h"

inline constexpr int NSP_DCT_Forward = 1;
inline constexpr int NSP_DCT_Inverse = 2;

namespace spl {

template <class Real>
struct DctPlanImpl;

// A plan for n >= 1 values; another length gives a plan that is not valid() (after a report).
template <class Real>
class DctPlan {
public:
    explicit DctPlan(int n, PlanEffort effort = PlanEffort::kEstimate);
    ~DctPlan();
    DctPlan(const DctPlan&) = delete;
    DctPlan& operator=(const DctPlan&) = delete;

    bool valid() const { return m_impl != nullptr; }
    int size() const { return m_size; }
    DctPlanImpl<Real>& impl() const { return *m_impl; }

private:
    int m_size;
    std::unique_ptr<DctPlanImpl<Real>> m_impl;
};

}  // namespace spl

using NSPsDctPlan = spl::DctPlan<float>;
using NSPdDctPlan = spl::DctPlan<double>;

// Transforms the plan's n values of src into dst (which may be src) in the direction the flags
// give (exactly one of NSP_DCT_Forward and NSP_DCT_Inverse).
void nspsDct(const float* src, float* dst, NSPsDctPlan& plan, int flags);
void nspdDct(const double* src, double* dst, NSPdDctPlan& plan, int flags);
