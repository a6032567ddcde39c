// XLowPass's pass over a 2 x 4096 buffer (the silence check and the cascade, one and three
// sections) against the same first-order recurrence written inline over the same samples.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "low_pass_cascade.h"

namespace {

constexpr std::size_t kSamples = 4096;
constexpr unsigned kChannels = 2;

std::vector<float> Noise(std::uint32_t seed) {
    std::vector<float> samples(kSamples);
    for (float& s : samples) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return samples;
}

struct Buffers {
    std::vector<float> in[kChannels] = {Noise(1), Noise(2)};
    std::vector<float> out[kChannels] = {std::vector<float>(kSamples),
                                         std::vector<float>(kSamples)};
    std::vector<float> scratch0 = std::vector<float>(kSamples);
    std::vector<float> scratch1 = std::vector<float>(kSamples);
};

void BM_XLowPassPass(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    Buffers b;
    const auto coefficients = ztr::atools::LowPassFor(2000.0f, 44100);
    ztr::atools::LowPassCascade cascade;
    cascade.Build(coefficients, sections, kChannels);
    for (auto _ : state) {
        for (unsigned c = 0; c < kChannels; ++c) {
            if (ztr::atools::NormIsZero(b.in[c].data(), kSamples)) {
                cascade.Build(coefficients, sections, kChannels);
                continue;
            }
            cascade.Filter(c, b.in[c].data(), b.out[c].data(), b.scratch0.data(), b.scratch1.data(),
                           kSamples);
        }
        benchmark::DoNotOptimize(b.out[0].data());
        benchmark::DoNotOptimize(b.out[1].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples * sections);
}
BENCHMARK(BM_XLowPassPass)->Arg(1)->Arg(3);

// The recurrence alone, in place after the first section, with no silence check.
void BM_InlineRecurrence(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    Buffers b;
    const auto coefficients = ztr::atools::LowPassFor(2000.0f, 44100);
    const float gain = coefficients.gain;
    const float p = coefficients.p;
    float memory[3][kChannels] = {};
    for (auto _ : state) {
        for (unsigned c = 0; c < kChannels; ++c) {
            const float* source = b.in[c].data();
            float* out = b.out[c].data();
            for (int j = 0; j < sections; ++j) {
                float y = memory[j][c];
                for (std::size_t i = 0; i < kSamples; ++i) {
                    y = gain * source[i] + p * y;
                    out[i] = y;
                }
                memory[j][c] = y;
                source = out;
            }
        }
        benchmark::DoNotOptimize(b.out[0].data());
        benchmark::DoNotOptimize(b.out[1].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples * sections);
}
BENCHMARK(BM_InlineRecurrence)->Arg(1)->Arg(3);

}  // namespace

BENCHMARK_MAIN();
