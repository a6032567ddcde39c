// The signal layer's real FFT (1024, 2048 and 4096 points) against FFTW's own r2c plan of the
// same size, both planned the same way and run on aligned arrays; a 32-tap FIR over a 4096-sample
// buffer against the same sum as a plain loop; and the mel cepstrum of one 2048-point spectrum.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "fftw_reference.h"
#include "spl/fft.h"
#include "spl/fir.h"
#include "spl/memory.h"
#include "spl/mfcc.h"

namespace {

constexpr int kFirTaps = 32;
constexpr int kFirSamples = 4096;

void BM_LayerRealFft(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const int n = 1 << order;
    float* x = nspsMalloc(n);
    SCplx* y = nspcMalloc(n / 2 + 1);
    FillSignal(x, n);
    NSPsRealFftPlan plan(order);
    for (auto _ : state) {
        nspsRealFftNip(x, y, plan, NSP_Forw);
        benchmark::DoNotOptimize(y);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    nspFree(x);
    nspFree(y);
}
BENCHMARK(BM_LayerRealFft)->Arg(10)->Arg(11)->Arg(12);

void BM_FftwR2c(benchmark::State& state) {
    RunFftwR2c(state);
}
BENCHMARK(BM_FftwR2c)->Arg(10)->Arg(11)->Arg(12);

std::vector<float> FirTaps() {
    std::vector<float> taps(kFirTaps);
    for (int k = 0; k < kFirTaps; ++k) {
        taps[k] = 1.0f / static_cast<float>(k + 1);
    }
    return taps;
}

void BM_LayerFir(benchmark::State& state) {
    const std::vector<float> taps = FirTaps();
    std::vector<float> in(kFirSamples);
    std::vector<float> out(kFirSamples);
    FillSignal(in.data(), kFirSamples);
    NSPFirState fir;
    nspsFirInit(taps.data(), kFirTaps, nullptr, &fir);
    for (auto _ : state) {
        nspsbFir(&fir, in.data(), out.data(), kFirSamples);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFirSamples);
    nspFirFree(&fir);
}
BENCHMARK(BM_LayerFir);

// The same filter as a loop over a history that holds the previous buffer's last inputs.
void BM_PlainLoopFir(benchmark::State& state) {
    const std::vector<float> taps = FirTaps();
    std::vector<float> history(kFirTaps - 1 + kFirSamples, 0.0f);
    std::vector<float> out(kFirSamples);
    std::vector<float> in(kFirSamples);
    FillSignal(in.data(), kFirSamples);
    for (auto _ : state) {
        std::copy(history.end() - (kFirTaps - 1), history.end(), history.begin());
        std::copy(in.begin(), in.end(), history.begin() + (kFirTaps - 1));
        for (int i = 0; i < kFirSamples; ++i) {
            const float* newest = history.data() + (kFirTaps - 1) + i;
            float sum = 0.0f;
            for (int k = 0; k < kFirTaps; ++k) {
                sum += taps[k] * newest[-k];
            }
            out[i] = sum;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFirSamples);
}
BENCHMARK(BM_PlainLoopFir);

void BM_LayerMfcc(benchmark::State& state) {
    constexpr int kOrder = 11;
    std::vector<float> power(1 << kOrder);
    FillSignal(power.data(), 1 << kOrder);
    for (float& p : power) {
        p = p * p;
    }
    RLMFCCFilters* bank = RLsMFCCInit(kOrder, 30, 0.0f, 22050.0f, 44100.0f, 0, 0);
    std::vector<float> coefficients(25);
    for (auto _ : state) {
        RLsCepstralMFCC(bank, power.data(), coefficients.data(), 25, 0.01f, 16.0f);
        benchmark::DoNotOptimize(coefficients.data());
    }
    RLsFreeMFCCFilters(bank);
}
BENCHMARK(BM_LayerMfcc);

}  // namespace

BENCHMARK_MAIN();
