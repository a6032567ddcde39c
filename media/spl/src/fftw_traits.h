// FFTW's float and double interfaces behind one name each, and the lock its planner needs: FFTW
// executes plans from any thread, but making and destroying them touches its global tables.
#pragma once

#include <fftw3.h>

#include <complex>
#include <cstddef>
#include <mutex>

#include "spl/fft.h"

namespace spl {

std::mutex& PlannerMutex();

inline unsigned PlannerFlags(PlanEffort effort) {
    return effort == PlanEffort::kMeasure ? FFTW_MEASURE : FFTW_ESTIMATE;
}

template <class Real>
struct Fftw;

template <>
struct Fftw<float> {
    using plan = fftwf_plan;
    using complex = fftwf_complex;
    static void* malloc(std::size_t bytes) { return fftwf_malloc(bytes); }
    static void free(void* p) { fftwf_free(p); }
    static int alignment_of(const void* p) {
        return fftwf_alignment_of(static_cast<float*>(const_cast<void*>(p)));
    }
    static plan r2c(int n, float* in, complex* out, unsigned flags) {
        return fftwf_plan_dft_r2c_1d(n, in, out, flags);
    }
    static plan c2r(int n, complex* in, float* out, unsigned flags) {
        return fftwf_plan_dft_c2r_1d(n, in, out, flags);
    }
    static plan dft(int n, complex* in, complex* out, int sign, unsigned flags) {
        return fftwf_plan_dft_1d(n, in, out, sign, flags);
    }
    static plan r2r(int n, float* in, float* out, fftw_r2r_kind kind, unsigned flags) {
        return fftwf_plan_r2r_1d(n, in, out, kind, flags);
    }
    static void execute_r2c(plan p, float* in, complex* out) { fftwf_execute_dft_r2c(p, in, out); }
    static void execute_c2r(plan p, complex* in, float* out) { fftwf_execute_dft_c2r(p, in, out); }
    static void execute_dft(plan p, complex* in, complex* out) { fftwf_execute_dft(p, in, out); }
    static void execute(plan p) { fftwf_execute(p); }
    static void destroy(plan p) { fftwf_destroy_plan(p); }
};

template <>
struct Fftw<double> {
    using plan = fftw_plan;
    using complex = fftw_complex;
    static void* malloc(std::size_t bytes) { return fftw_malloc(bytes); }
    static void free(void* p) { fftw_free(p); }
    static int alignment_of(const void* p) {
        return fftw_alignment_of(static_cast<double*>(const_cast<void*>(p)));
    }
    static plan r2c(int n, double* in, complex* out, unsigned flags) {
        return fftw_plan_dft_r2c_1d(n, in, out, flags);
    }
    static plan c2r(int n, complex* in, double* out, unsigned flags) {
        return fftw_plan_dft_c2r_1d(n, in, out, flags);
    }
    static plan dft(int n, complex* in, complex* out, int sign, unsigned flags) {
        return fftw_plan_dft_1d(n, in, out, sign, flags);
    }
    static plan r2r(int n, double* in, double* out, fftw_r2r_kind kind, unsigned flags) {
        return fftw_plan_r2r_1d(n, in, out, kind, flags);
    }
    static void execute_r2c(plan p, double* in, complex* out) { fftw_execute_dft_r2c(p, in, out); }
    static void execute_c2r(plan p, complex* in, double* out) { fftw_execute_dft_c2r(p, in, out); }
    static void execute_dft(plan p, complex* in, complex* out) { fftw_execute_dft(p, in, out); }
    static void execute(plan p) { fftw_execute(p); }
    static void destroy(plan p) { fftw_destroy_plan(p); }
};

// An FFTW array that frees itself.
template <class T, class Real>
class FftwArray {
public:
    explicit FftwArray(std::size_t n)
        : m_data(static_cast<T*>(Fftw<Real>::malloc(sizeof(T) * (n > 0 ? n : 1)))) {}
    ~FftwArray() { Fftw<Real>::free(m_data); }
    FftwArray(const FftwArray&) = delete;
    FftwArray& operator=(const FftwArray&) = delete;
    T* get() const { return m_data; }

private:
    T* m_data;
};

// A plan destroyed under the planner lock.
template <class Real>
class FftwPlan {
public:
    FftwPlan() = default;
    explicit FftwPlan(typename Fftw<Real>::plan plan) : m_plan(plan) {}
    ~FftwPlan() { reset(); }
    FftwPlan(const FftwPlan&) = delete;
    FftwPlan& operator=(const FftwPlan&) = delete;
    FftwPlan& operator=(FftwPlan&& other) noexcept {
        reset();
        m_plan = other.m_plan;
        other.m_plan = nullptr;
        return *this;
    }
    typename Fftw<Real>::plan get() const { return m_plan; }
    explicit operator bool() const { return m_plan != nullptr; }
    void reset() {
        if (m_plan != nullptr) {
            std::lock_guard lock(PlannerMutex());
            Fftw<Real>::destroy(m_plan);
            m_plan = nullptr;
        }
    }

private:
    typename Fftw<Real>::plan m_plan = nullptr;
};

}  // namespace spl
