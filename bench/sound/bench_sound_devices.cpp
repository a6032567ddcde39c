// The wave devices' own cost through the audio device layer's loopback pair, at 48 kHz in periods
// of 64 stereo frames: one pass of wave input -> output (the capture call-back turns the period
// into a sound buffer, the playback call-back turns the buffer back into PCM for the pair),
// measured as the process's CPU time per period, against memcpy of the same samples in and out;
// and the round trip of a period from the playback side to the capture side, in periods.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "dt_sound_buffer.h"
#include "platform/audio/audio_device.h"
#include "wave_file.h"
#include "zontara/datatypes/le_codec.h"

const char* g_szLibName = "SoundDevicesBench";

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kRate = 48000;
constexpr unsigned kFrames = 64;
constexpr unsigned kChannels = 2;
constexpr std::size_t kPeriodBytes = kFrames * kChannels * 2;

ztr::audio::OpenParams Params(ztr::audio::Direction direction) {
    ztr::audio::OpenParams params;
    params.direction = direction;
    params.format = {kChannels, kRate, 16};
    params.periodFrames = kFrames;
    return params;
}

IDTSoundBuffer* MakeBuffer() {
    IUnknown* unknown = nullptr;
    CDTSoundBuffer::CreateInstance(&unknown, &CLSID_DTSoundBuffer);
    IDTSoundBuffer* buffer = nullptr;
    unknown->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&buffer));
    BYTE initData[12];
    ztr::le::StoreU32(initData, kChannels);
    ztr::le::StoreU32(initData + 4, kFrames);
    ztr::le::StoreU32(initData + 8, kRate);
    buffer->Init(initData);
    return buffer;
}

// Counts the capture call-backs so that an iteration waits for exactly one more.
struct PeriodCount {
    std::mutex lock;
    std::condition_variable changed;
    std::uint64_t count = 0;

    void Tick() {
        {
            std::lock_guard<std::mutex> guard(lock);
            ++count;
        }
        changed.notify_all();
    }
    void WaitPast(std::uint64_t seen) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return count > seen; });
    }
    std::uint64_t Now() {
        std::lock_guard<std::mutex> guard(lock);
        return count;
    }
};

void BM_LoopbackWaveInputToOutputPass(benchmark::State& state) {
    const std::string pair = "loopback:bench-pass";
    const WaveFormatRecord format = MakePcmFormat(kChannels, kRate, 16);
    IDTSoundBuffer* buffer = MakeBuffer();
    std::mutex bufferLock;
    PeriodCount periods;
    auto output = ztr::audio::OpenDevice(
        pair, Params(ztr::audio::Direction::Playback),
        [&](std::uint8_t* data, std::size_t) {
            std::lock_guard<std::mutex> guard(bufferLock);
            for (DWORD c = 0; c < kChannels; ++c) {
                buffer->ConvertToPCM(c, c, const_cast<WaveFormatRecord*>(&format), data);
            }
        },
        nullptr);
    auto input = ztr::audio::OpenDevice(
        pair, Params(ztr::audio::Direction::Capture),
        [&](std::uint8_t* data, std::size_t) {
            {
                std::lock_guard<std::mutex> guard(bufferLock);
                for (DWORD c = 0; c < kChannels; ++c) {
                    buffer->ConvertFromPCM(c, c, const_cast<WaveFormatRecord*>(&format), data);
                }
            }
            periods.Tick();
        },
        nullptr);
    if (output == nullptr || input == nullptr || !input->Start() || !output->Start()) {
        state.SkipWithError("the loopback pair does not open");
        return;
    }
    for (auto _ : state) {
        periods.WaitPast(periods.Now());
    }
    output->Stop();
    input->Stop();
    buffer->Release();
    state.SetBytesProcessed(state.iterations() * kPeriodBytes);
}
BENCHMARK(BM_LoopbackWaveInputToOutputPass)->MeasureProcessCPUTime()->UseRealTime();

void BM_MemcpySamePassSamples(benchmark::State& state) {
    std::vector<std::uint8_t> period(kPeriodBytes, 0x11);
    std::vector<std::uint8_t> held(kPeriodBytes);
    std::vector<std::uint8_t> played(kPeriodBytes);
    for (auto _ : state) {
        std::memcpy(held.data(), period.data(), kPeriodBytes);
        benchmark::ClobberMemory();
        std::memcpy(played.data(), held.data(), kPeriodBytes);
        benchmark::DoNotOptimize(played.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPeriodBytes);
}
BENCHMARK(BM_MemcpySamePassSamples);

// A marked period goes out on the playback side; the time until the capture side hears it, in
// periods, is the counter "round_trip_periods".
void BM_LoopbackRoundTripLatency(benchmark::State& state) {
    const std::string pair = "loopback:bench-latency";
    const auto period = std::chrono::duration<double>(static_cast<double>(kFrames) / kRate);
    std::mutex lock;
    std::condition_variable heard;
    bool send = false;
    bool received = false;
    Clock::time_point sentAt;
    Clock::time_point heardAt;
    auto player = ztr::audio::OpenDevice(
        pair, Params(ztr::audio::Direction::Playback),
        [&](std::uint8_t* data, std::size_t) {
            std::memset(data, 0, kPeriodBytes);
            std::lock_guard<std::mutex> guard(lock);
            if (send) {
                data[0] = 1;
                send = false;
                sentAt = Clock::now();
            }
        },
        nullptr);
    auto capture = ztr::audio::OpenDevice(
        pair, Params(ztr::audio::Direction::Capture),
        [&](std::uint8_t* data, std::size_t) {
            if (data[0] != 1) {
                return;
            }
            {
                std::lock_guard<std::mutex> guard(lock);
                heardAt = Clock::now();
                received = true;
            }
            heard.notify_all();
        },
        nullptr);
    if (player == nullptr || capture == nullptr || !capture->Start() || !player->Start()) {
        state.SkipWithError("the loopback pair does not open");
        return;
    }
    double periods = 0.0;
    for (auto _ : state) {
        std::unique_lock<std::mutex> guard(lock);
        received = false;
        send = true;
        heard.wait(guard, [&] { return received; });
        periods += std::chrono::duration<double>(heardAt - sentAt) / period;
    }
    player->Stop();
    capture->Stop();
    state.counters["round_trip_periods"] =
        benchmark::Counter(periods / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoopbackRoundTripLatency)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
