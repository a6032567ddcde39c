// FrameFeatures' pass over a stereo buffer of 4096 samples per channel, one feature per channel,
// against the same work written inline: the RMS volume against a plain sum of squares, and the
// zero-crossing rate against a plain count of sign changes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "frame_feature_math.h"

namespace {

constexpr std::size_t kChannels = 2;
constexpr std::size_t kSamples = 4096;
constexpr DWORD kRate = 44100;

const std::vector<std::vector<float>>& Buffer() {
    static const auto buffer = [] {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        std::vector<std::vector<float>> channels(kChannels, std::vector<float>(kSamples));
        for (auto& channel : channels)
            for (float& x : channel)
                x = noise(random);
        return channels;
    }();
    return buffer;
}

void BM_FrameFeatureRms(benchmark::State& state) {
    const auto& buffer = Buffer();
    for (auto _ : state) {
        for (const auto& channel : buffer) {
            double rms = ztr::sound::ComputeFrameFeature(ztr::sound::kVolume, channel.data(),
                                                         channel.size(), kRate);
            benchmark::DoNotOptimize(rms);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
}
BENCHMARK(BM_FrameFeatureRms);

void BM_InlineRms(benchmark::State& state) {
    const auto& buffer = Buffer();
    for (auto _ : state) {
        for (const auto& channel : buffer) {
            double sum = 0.0;
            for (float x : channel)
                sum += static_cast<double>(x) * x;
            double rms = std::sqrt(sum / static_cast<double>(channel.size()));
            benchmark::DoNotOptimize(rms);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
}
BENCHMARK(BM_InlineRms);

void BM_FrameFeatureZeroCrossing(benchmark::State& state) {
    const auto& buffer = Buffer();
    for (auto _ : state) {
        for (const auto& channel : buffer) {
            double rate = ztr::sound::ComputeFrameFeature(ztr::sound::kZeroCrossing, channel.data(),
                                                          channel.size(), kRate);
            benchmark::DoNotOptimize(rate);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
}
BENCHMARK(BM_FrameFeatureZeroCrossing);

void BM_InlineZeroCrossing(benchmark::State& state) {
    const auto& buffer = Buffer();
    for (auto _ : state) {
        for (const auto& channel : buffer) {
            std::size_t changes = 0;
            for (std::size_t i = 1; i < channel.size(); ++i)
                changes += (channel[i] < 0.0f) != (channel[i - 1] < 0.0f);
            double rate = static_cast<double>(changes) / channel.size() * kRate;
            benchmark::DoNotOptimize(rate);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
}
BENCHMARK(BM_InlineZeroCrossing);

}  // namespace

BENCHMARK_MAIN();
