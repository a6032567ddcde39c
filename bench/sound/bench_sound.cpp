// One buffer of the generator's sine (1764 samples, 25 fps at 44100 Hz) against std::sin of the
// same phases written directly; one 1764-frame stereo read from a cached WAV file against memcpy
// of the same bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "wave_file.h"
#include "waveforms.h"

namespace {

constexpr std::size_t kSamples = 1764;
constexpr double kPeriod = 1.0 / 44100;

void BM_GeneratorSine(benchmark::State& state) {
    std::vector<float> out(kSamples);
    const double values[3] = {440.0, 30.0, 0.0};
    double phase = 0.0;
    for (auto _ : state) {
        ztr::sound::Generate(ztr::sound::kSinusoidal, values, kPeriod, phase, out.data(),
                             out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_GeneratorSine);

void BM_StdSinSameSamples(benchmark::State& state) {
    std::vector<float> out(kSamples);
    const double step = 440.0 * kPeriod * 2 * std::numbers::pi;
    const double offset = 30.0 * std::numbers::pi / 180;
    double phase = 0.0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSamples; ++i) {
            out[i] = static_cast<float>(std::sin(offset + phase));
            phase += step;
        }
        phase = std::fmod(phase, 2 * std::numbers::pi);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_StdSinSameSamples);

// Ten seconds of 16-bit stereo at 44100 Hz, written once into a folder of the run's own that is
// removed when it ends.
std::string TenSecondFile() {
    static const std::string path = [] {
        std::string name =
            (tempfolder::OwnTempFolder("ztr-bench-sound") / "ten_seconds.wav").string();
        const DWORD frames = 441000;
        const auto header =
            MakeWaveHeader(MakePcmFormat(2, 44100, 16), 36 + frames * 4, frames * 4);
        std::vector<BYTE> data(frames * 4, 0x11);
        std::FILE* file = std::fopen(name.c_str(), "wb");
        std::fwrite(header.data(), 1, header.size(), file);
        std::fwrite(data.data(), 1, data.size(), file);
        std::fclose(file);
        return name;
    }();
    return path;
}

void BM_WaveFileCachedRead(benchmark::State& state) {
    CWaveFile file;
    if (!file.Open(TenSecondFile(), 65536)) {
        state.SkipWithError("cannot open the file");
        return;
    }
    std::vector<BYTE> buffer(kSamples * 4);
    DWORD frames = 0;
    for (auto _ : state) {
        file.Read(buffer.data(), kSamples, &frames, true);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * kSamples * 4);
}
BENCHMARK(BM_WaveFileCachedRead);

void BM_MemcpySameBytes(benchmark::State& state) {
    std::vector<BYTE> source(65536, 0x11);
    std::vector<BYTE> buffer(kSamples * 4);
    std::size_t at = 0;
    for (auto _ : state) {
        // The cache window moves on as the file does: copy from successive offsets.
        std::memcpy(buffer.data(), source.data() + at, buffer.size());
        at = (at + buffer.size()) % (source.size() - buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * kSamples * 4);
}
BENCHMARK(BM_MemcpySameBytes);

}  // namespace

BENCHMARK_MAIN();
