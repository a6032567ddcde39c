// The harmonic engine at 44.1 kHz with hops of 512 samples into 2048 points and 50 partials:
// the analysis of one hop (window, forward FFT, FFT autocorrelation, peak pick, painting, inverse
// FFT, overlap-add), the resynthesis of one hop from a file's frame (painting, inverse FFT,
// overlap-add) and the controlled playback, against the same transforms done directly on FFTW:
// one r2c of 2048 points (the analysis's forward transform) and one c2r (its inverse). The
// analysis does two real FFTs of the size and two double ones of twice it for the
// autocorrelation. A hop of 512 samples lasts 11.6 ms: the real-time factor per channel is
// 11.6 ms over the time per hop. Compare on a quiet machine, or with
// --benchmark_enable_random_interleaving=true and repetitions.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <vector>

#include "morvik_engine.h"

namespace {

constexpr int kRate = 44100;
constexpr int kHop = 512;
constexpr int kFft = 2048;
constexpr int kPartials = 50;
constexpr float kHopMs = static_cast<float>(kHop) / static_cast<float>(kRate) * 1000.0f;

// A 220.5 Hz tone with ten partials.
std::vector<float> Tone(int n) {
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double v = 0.0;
        for (int j = 1; j <= 10; ++j) {
            v += 0.3 / j * std::cos(2.0 * M_PI * j * 220.5 * i / kRate + 0.7 * j);
        }
        x[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    return x;
}

void ReportRealTime(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kHop);
    state.counters["hop_ms"] = static_cast<double>(kHopMs);
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kHopMs * 1e-3, benchmark::Counter::kIsRate);
}

void BM_MorvikAnalyzeHop(benchmark::State& state) {
    CMorvikEngine engine;
    if (!engine.InitAnalysis(kRate, kHopMs, kFft, kPartials)) {
        state.SkipWithError("no set-up");
        return;
    }
    const std::vector<float> input = Tone(64 * kHop);
    std::vector<float> out(kHop);
    float pitch = 0.0f;
    float harmonic = 0.0f;
    float residual = 0.0f;
    std::size_t at = 0;
    for (auto _ : state) {
        engine.AnalyzeFrame(input.data() + at, out.data(), &pitch, &harmonic, &residual);
        at = (at + kHop) % input.size();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportRealTime(state);
}
BENCHMARK(BM_MorvikAnalyzeHop);

// Tracks of 64 frames of the tone's partials, as its analysis finds them.
CMvk2Tracks ToneTracks() {
    CMorvikEngine engine;
    engine.InitAnalysis(kRate, kHopMs, kFft, kPartials);
    const std::vector<float> input = Tone(64 * kHop);
    std::vector<float> out(kHop);
    CMvk2Tracks tracks;
    tracks.header = {64, 1, kPartials, kHopMs};
    for (int f = 0; f < 64; ++f) {
        float p = 0.0f;
        float h = 0.0f;
        float r = 0.0f;
        engine.AnalyzeFrame(input.data() + f * kHop, out.data(), &p, &h, &r);
        for (auto* track : {&tracks.frequencies, &tracks.amplitudes, &tracks.phases}) {
            const auto& values = track == &tracks.frequencies  ? engine.Frequencies()
                                 : track == &tracks.amplitudes ? engine.Amplitudes()
                                                               : engine.Phases();
            track->insert(track->end(), values.begin(), values.end());
        }
    }
    return tracks;
}

void BM_MorvikSynthesizeHop(benchmark::State& state) {
    CMorvikEngine engine;
    if (engine.OpenTracks(ToneTracks(), kRate) != 0 || engine.GetFftSize() != kFft) {
        state.SkipWithError("no playback");
        return;
    }
    std::vector<float> out(kHop);
    const bool controlled = state.range(0) != 0;
    for (auto _ : state) {
        if (controlled) {
            if (engine.GetPosition() >= 62.0f) {
                engine.ResetPosition();
            }
            engine.SynthesizeFrameModified(out.data(), 0.75, 1.5);
        } else {
            engine.SynthesizeFrame(out.data());
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportRealTime(state);
}
BENCHMARK(BM_MorvikSynthesizeHop)->Arg(0)->Arg(1);

// FFTW's r2c and c2r of 2048 points on aligned arrays, planned as the signal layer plans.
void BM_FftwOneTransform(benchmark::State& state) {
    auto* x = static_cast<float*>(fftwf_malloc(sizeof(float) * kFft));
    auto* y = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * (kFft / 2 + 1)));
    const bool inverse = state.range(0) != 0;
    const fftwf_plan plan = inverse ? fftwf_plan_dft_c2r_1d(kFft, y, x, FFTW_ESTIMATE)
                                    : fftwf_plan_dft_r2c_1d(kFft, x, y, FFTW_ESTIMATE);
    const std::vector<float> tone = Tone(kFft);
    std::copy(tone.begin(), tone.end(), x);
    const fftwf_plan spectrum = fftwf_plan_dft_r2c_1d(kFft, x, y, FFTW_ESTIMATE);
    fftwf_execute(spectrum);  // the inverse starts from the tone's spectrum
    fftwf_destroy_plan(spectrum);
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFft);
    fftwf_destroy_plan(plan);
    fftwf_free(x);
    fftwf_free(y);
}
BENCHMARK(BM_FftwOneTransform)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
