// Fast Fourier transforms of N = 2^order points over FFTW, float and double.
//
// A plan holds FFTW's plans for one size and is made where the caller sets up (a block's Init),
// never in a hot path; the transforms then only execute it. Making and destroying plans is safe
// from any thread (FFTW's planner runs under one lock). A plan owns scratch memory, so one plan
// serves one thread at a time; callers that run in parallel keep one plan each. Arrays from
// nsp?Malloc run FFTW's aligned vector code; any other array runs the unaligned plan made beside
// it, with the same results.
//
// Spectrum formats of a real signal of N samples:
// - CCS: bins 0 .. N/2 as N/2 + 1 complex values (the rest is their conjugate mirror);
// - RCPack: N reals R0, R1, I1, R2, I2, ..., R(N/2-1), I(N/2-1), R(N/2);
// - RCPerm: N reals R0, R(N/2), R1, I1, ..., R(N/2-1), I(N/2-1).
// (I0 and I(N/2) are always 0 and are not stored by the packed formats.)
//
// Scaling: forward unscaled, inverse by 1/N; NSP_NoScale scales neither, NSP_OrthScale both by
// 1/sqrt(N). A call whose flags give no direction, or the direction the call cannot do, or a plan
// missing, is refused and leaves the output as it was.
#pragma once

#include <memory>

#include "spl/types.h"

namespace spl {

enum class PlanEffort {
    kEstimate,  // plans in microseconds from FFTW's heuristics
    kMeasure,   // times candidate algorithms at planning (slower to make, can run faster)
};

template <class Real>
struct ComplexOf;
template <>
struct ComplexOf<float> {
    using type = SCplx;
};
template <>
struct ComplexOf<double> {
    using type = DCplx;
};
template <class Real>
using Complex = typename ComplexOf<Real>::type;

template <class Real, bool kComplex>
struct FftPlanImpl;

// A plan for N = 2^order points; orders 0 to 24 are accepted, another order gives a plan that is
// not valid() (after a report through the error model). A real plan transforms between N real
// samples and their spectrum; a complex one between N complex values, the forward direction
// with exp(-2*pi*i*k*n/N).
template <class Real, bool kComplex>
class FftPlan {
public:
    using Impl = FftPlanImpl<Real, kComplex>;

    explicit FftPlan(int order, PlanEffort effort = PlanEffort::kEstimate);
    ~FftPlan();
    FftPlan(const FftPlan&) = delete;
    FftPlan& operator=(const FftPlan&) = delete;

    bool valid() const { return m_impl != nullptr; }
    int order() const { return m_order; }
    int size() const { return 1 << m_order; }
    Impl& impl() const { return *m_impl; }

private:
    int m_order;
    std::unique_ptr<Impl> m_impl;
};

template <class Real>
using RealFftPlan = FftPlan<Real, false>;
template <class Real>
using ComplexFftPlan = FftPlan<Real, true>;

inline constexpr int kMaxFftOrder = 24;

}  // namespace spl

using NSPsRealFftPlan = spl::RealFftPlan<float>;
using NSPdRealFftPlan = spl::RealFftPlan<double>;
using NSPcFftPlan = spl::ComplexFftPlan<float>;
using NSPzFftPlan = spl::ComplexFftPlan<double>;

// Forward: N real samples into the CCS spectrum (N/2 + 1 values); needs NSP_Forw. The arrays of
// the "Nip" forms must not overlap (the in-place forms are nsp?RealFft and nsp?CcsFft).
void nspsRealFftNip(const float* src, SCplx* dst, NSPsRealFftPlan& plan, int flags);
void nspdRealFftNip(const double* src, DCplx* dst, NSPdRealFftPlan& plan, int flags);
// Inverse: a CCS spectrum (its first N/2 + 1 values) into N real samples; needs NSP_Inv. The
// source is left as it was.
void nspsCcsFftNip(const SCplx* src, float* dst, NSPsRealFftPlan& plan, int flags);
void nspdCcsFftNip(const DCplx* src, double* dst, NSPdRealFftPlan& plan, int flags);
// In place on N reals: forward into RCPack (NSP_OutRCPerm: RCPerm), needs NSP_Forw.
void nspsRealFft(float* samples, NSPsRealFftPlan& plan, int flags);
void nspdRealFft(double* samples, NSPdRealFftPlan& plan, int flags);
// In place on N reals: inverse from RCPack (NSP_InRCPerm: RCPerm), needs NSP_Inv.
void nspsCcsFft(float* samples, NSPsRealFftPlan& plan, int flags);
void nspdCcsFft(double* samples, NSPdRealFftPlan& plan, int flags);
// Complex transforms, either direction; the in-place forms work on one array.
void nspcFftNip(const SCplx* src, SCplx* dst, NSPcFftPlan& plan, int flags);
void nspzFftNip(const DCplx* src, DCplx* dst, NSPzFftPlan& plan, int flags);
void nspcFft(SCplx* values, NSPcFftPlan& plan, int flags);
void nspzFft(DCplx* values, NSPzFftPlan& plan, int flags);
