// One pass of the sound BinaryOp over a 2 x 4096 buffer (ApplyBinary on each channel, in place
// on the first operand) against the same arithmetic written inline in the loop, for "Add" and for
// "Div" with its thresholded reciprocal.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "sample_operations.h"

namespace {

constexpr std::size_t kChannels = 2;
constexpr std::size_t kSamples = 4096;

struct Stereo {
    Stereo() : a(kChannels, std::vector<float>(kSamples)), b(a) {
        for (std::size_t c = 0; c < kChannels; ++c) {
            for (std::size_t i = 0; i < kSamples; ++i) {
                a[c][i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i + c)));
                b[c][i] = static_cast<float>(std::cos(0.013 * static_cast<double>(i)));
            }
        }
    }
    std::vector<std::vector<float>> a;
    std::vector<std::vector<float>> b;
};

template <class Pass>
void Run(benchmark::State& state, Pass pass) {
    Stereo buffers;
    for (auto _ : state) {
        for (std::size_t c = 0; c < kChannels; ++c) {
            pass(buffers.b[c].data(), buffers.a[c].data());
        }
        benchmark::DoNotOptimize(buffers.a[0].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
}

void BM_BinaryOpAdd(benchmark::State& state) {
    Run(state, [](const float* b, float* out) {
        ztr::sound::ApplyBinary(ztr::sound::kBinaryAdd, b, out, kSamples);
    });
}
BENCHMARK(BM_BinaryOpAdd);

void BM_InlineAdd(benchmark::State& state) {
    Run(state, [](const float* __restrict b, float* __restrict out) {
        for (std::size_t i = 0; i < kSamples; ++i) {
            out[i] += b[i];
        }
    });
}
BENCHMARK(BM_InlineAdd);

void BM_BinaryOpDiv(benchmark::State& state) {
    Run(state, [](const float* b, float* out) {
        ztr::sound::ApplyBinary(ztr::sound::kBinaryDiv, b, out, kSamples);
    });
}
BENCHMARK(BM_BinaryOpDiv);

void BM_InlineDiv(benchmark::State& state) {
    Run(state, [](const float* __restrict b, float* __restrict out) {
        for (std::size_t i = 0; i < kSamples; ++i) {
            const float d = std::fabs(b[i]) < 1e-6f ? std::copysign(1e-6f, b[i]) : b[i];
            out[i] *= 1.0f / d;
        }
    });
}
BENCHMARK(BM_InlineDiv);

}  // namespace

BENCHMARK_MAIN();
