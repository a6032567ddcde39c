// What the benchmarks of the signal layer and of the blocks on it measure against: FFTW's own r2c
// plan of the same size on aligned arrays, planned as the layer plans (FFTW_ESTIMATE), over the
// same test signal.
#pragma once

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>

inline void FillSignal(float* x, int n) {
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(std::sin(0.01 * i) + 0.25 * std::cos(0.37 * i));
    }
}

// FFTW's r2c of 2^state.range(0) points, once per iteration.
inline void RunFftwR2c(benchmark::State& state) {
    const int n = 1 << state.range(0);
    auto* x = static_cast<float*>(fftwf_malloc(sizeof(float) * n));
    auto* y = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * (n / 2 + 1)));
    const fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, x, y, FFTW_ESTIMATE);
    FillSignal(x, n);
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(y);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    fftwf_destroy_plan(plan);
    fftwf_free(x);
    fftwf_free(y);
}
