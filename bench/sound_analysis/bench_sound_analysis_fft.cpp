// One channel through the FFT block's analysis per buffer, at N = 1024, 2048 and 4096 points with
// a hop of N (the block's "least possible FFT" for a buffer of N samples) and with the Blackman
// window on, against FFTW's r2c plan of the same size on aligned arrays, both planned the same
// way. The block's pass adds the window slide, the window and the completion of the spectrum.
// On a shared machine, compare with --benchmark_enable_random_interleaving=true and repetitions,
// so that both sides see the same load.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "fftw_reference.h"
#include "paired_timing.h"
#include "sliding_spectrum.h"

namespace {

void BM_FftBlockAnalysis(benchmark::State& state) {
    const int n = 1 << state.range(0);
    const int hop = static_cast<int>(state.range(1));
    std::vector<float> samples(static_cast<std::size_t>(n));
    FillSignal(samples.data(), n);
    // The FFT buffer's bins, as the datatype allocates them (new[], 16-byte aligned).
    std::vector<SCplx> bins(static_cast<std::size_t>(n));
    ztr::sound_analysis::CSlidingSpectrum spectrum;
    if (!spectrum.Prepare(n, hop == 0 ? n : hop, 1)) {
        state.SkipWithError("no analysis");
        return;
    }
    for (auto _ : state) {
        spectrum.Transform(0, samples.data(), true, bins.data());
        benchmark::DoNotOptimize(bins.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// Hop N (no overlap), and the 1764-sample buffers of 25 per second at 44100 Hz into 2048 points.
BENCHMARK(BM_FftBlockAnalysis)->Args({10, 0})->Args({11, 0})->Args({12, 0})->Args({11, 1764});

// The block's pass (hop N, window on) and FFTW's r2c of the same size timed in the same loop, from
// 512 to 8192 points ("ratio": the block's pass over FFTW's).
void BM_FftBlockAnalysisBesideFftw(benchmark::State& state) {
    const int n = 1 << state.range(0);
    std::vector<float> samples(static_cast<std::size_t>(n));
    FillSignal(samples.data(), n);
    std::vector<SCplx> bins(static_cast<std::size_t>(n));
    ztr::sound_analysis::CSlidingSpectrum spectrum;
    if (!spectrum.Prepare(n, n, 1)) {
        state.SkipWithError("no analysis");
        return;
    }
    auto* x = static_cast<float*>(fftwf_malloc(sizeof(float) * n));
    auto* y = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * (n / 2 + 1)));
    const fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, x, y, FFTW_ESTIMATE);
    FillSignal(x, n);
    pairedbench::RunPair(
        state,
        [&] {
            spectrum.Transform(0, samples.data(), true, bins.data());
            benchmark::DoNotOptimize(bins.data());
        },
        [&] {
            fftwf_execute(plan);
            benchmark::DoNotOptimize(y);
        },
        "fftw_ns");
    fftwf_destroy_plan(plan);
    fftwf_free(x);
    fftwf_free(y);
}
BENCHMARK(BM_FftBlockAnalysisBesideFftw)->UseManualTime()->DenseRange(9, 13);

void BM_FftwR2c(benchmark::State& state) {
    RunFftwR2c(state);
}
BENCHMARK(BM_FftwR2c)->Arg(10)->Arg(11)->Arg(12);

}  // namespace

BENCHMARK_MAIN();
