// One period of the looping play buffer (two parts of 1764 stereo 16-bit frames) rendered for the
// device, against the same work done directly in the same run: memcpy of the period's bytes for
// the buffer as written, and a plain loop scaling each sample for the buffer at a volume.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "looping_play_buffer.h"

namespace {

constexpr std::size_t kFrames = 1764;
constexpr std::size_t kSamples = 2 * kFrames;

ztr::dsound::LoopingPlayBuffer& Filled(int volume) {
    static ztr::dsound::LoopingPlayBuffer buffer({2, 44100, 16}, 2, kFrames, [](std::size_t) {});
    for (std::size_t p = 0; p < 2; ++p) {
        auto* s = reinterpret_cast<std::int16_t*>(buffer.Part(p));
        for (std::size_t i = 0; i < kSamples; ++i) {
            s[i] = static_cast<std::int16_t>((i * 37) % 60000 - 30000);
        }
    }
    buffer.SetVolume(volume);
    return buffer;
}

void BM_RenderAsWritten(benchmark::State& state) {
    auto& buffer = Filled(0);
    std::vector<std::uint8_t> out(kSamples * 2);
    for (auto _ : state) {
        buffer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSamples * 2);
}
BENCHMARK(BM_RenderAsWritten);

void BM_MemcpyPeriod(benchmark::State& state) {
    std::vector<std::uint8_t> in(kSamples * 2, 1);
    std::vector<std::uint8_t> out(kSamples * 2);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSamples * 2);
}
BENCHMARK(BM_MemcpyPeriod);

void BM_RenderAtVolume(benchmark::State& state) {
    auto& buffer = Filled(-600);
    std::vector<std::uint8_t> out(kSamples * 2);
    for (auto _ : state) {
        buffer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    Filled(0);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSamples * 2);
}
BENCHMARK(BM_RenderAtVolume);

void BM_PlainLoopAtVolume(benchmark::State& state) {
    std::vector<std::int16_t> in(kSamples);
    for (std::size_t i = 0; i < kSamples; ++i) {
        in[i] = static_cast<std::int16_t>((i * 37) % 60000 - 30000);
    }
    std::vector<std::int16_t> out(kSamples);
    const double gain = std::pow(10.0, -600 / 2000.0);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSamples; ++i) {
            out[i] =
                static_cast<std::int16_t>(std::clamp(std::lround(in[i] * gain), -32768L, 32767L));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSamples * 2);
}
BENCHMARK(BM_PlainLoopAtVolume);

}  // namespace

BENCHMARK_MAIN();
