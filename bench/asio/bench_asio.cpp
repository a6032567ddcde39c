// One buffer switch of the JACK driver path against memcpy of the same samples. The switch is what
// the driver and the host do per JACK period with 2 inputs and 2 outputs of 256 samples: the
// server's floats into the 32-bit input half, the host's buffer switch (inputs to float channels,
// the queued sound buffer into the 32-bit output half, the capture call-back), and the output half
// back to the server's floats; the output block's Write of the next buffer is counted too, so the
// queue never runs dry. Two references run with it: memcpy of the same 2 x 256 floats in and
// 2 x 256 out, and the same four conversions and Write's copy done directly by the fastest
// conversion code, so that the difference is the driver path's own overhead. Each version of the
// conversion code is measured too, on the same samples.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "asio_driver.h"
#include "asio_host.h"
#include "driver_wrapper.h"
#include "int32_sample_code.h"
#include "platform/com.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "test_driver.h"
#include "zontara/sdk/private_datatype.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

using namespace ztr::asio;

constexpr std::size_t kSamples = 256;
constexpr int kChannels = 2;

// A registry of the run's own with the sound datatype and an unpaced 32-bit test driver standing
// in for the server's side of the driver.
bool SetUpHost() {
    static char folder[] = "/tmp/ztr-bench-asio-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return false;
    }
    setenv("ZONTARA_REGISTRY", folder, 1);
    const std::string command =
        std::string(ZTR_REGSVR_PATH) + " -s '" + ZTR_SOUND_DATATYPE_PATH + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0 ||
        CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK) {
        return false;
    }
    ZtrInitSDK(ZTR_THIS_MODULE());
    if (!RegisterDriver("Bench", CLSID_TestAsioDriver, "bench")) {
        return false;
    }
    HKEY key = nullptr;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\asio\\Bench", 0, KEY_WRITE, &key);
    const DWORD unpaced = 0;
    RegSetValueEx(key, "paced", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&unpaced),
                  sizeof unpaced);
    RegCloseKey(key);
    return true;
}

std::vector<float> Ramp(float scale) {
    std::vector<float> samples(kSamples);
    for (std::size_t i = 0; i < kSamples; ++i) {
        samples[i] = scale * static_cast<float>(i) / kSamples;
    }
    return samples;
}

void CaptureNothing(void* /*user*/, long /*channels*/, long /*samples*/, float** data) {
    benchmark::DoNotOptimize(data);
}

void BM_JackDriverBufferSwitch(benchmark::State& state) {
    static const bool ready = SetUpHost();
    if (!ready) {
        state.SkipWithError("the host could not be set up");
        return;
    }
    ZTR_SOUNDBUFFER_INIT_DATA format{kChannels, kSamples, 44100};
    std::string error;
    bool rateDiffers = false;
    CASIODriverWrapper* wrapper = AcquireDriverWrapper(0, 44100, &format, &error, &rateDiffers);
    if (wrapper == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    CASIODriverWrapper::SetCaptureCallback(CaptureNothing, nullptr);
    auto* played = static_cast<IDTSoundBuffer*>(
        static_cast<void*>(ZtrCreateDatatype(&CLSID_DTSoundBuffer, &IID_IDTSoundBuffer)));
    played->Init(&format);
    for (DWORD c = 0; c < kChannels; ++c) {
        float* samples = nullptr;
        played->GetBuffer(c, &samples);
        const auto ramp = Ramp(0.5f / (c + 1));
        std::memcpy(samples, ramp.data(), sizeof(float) * kSamples);
    }
    const std::vector<float> serverIn[kChannels] = {Ramp(0.25f), Ramp(-0.25f)};
    std::vector<float> serverOut[kChannels] = {std::vector<float>(kSamples),
                                               std::vector<float>(kSamples)};
    // The JACK driver holds its halves and its conversions; the test driver's are looked up once.
    void* inputHalves[2][kChannels];
    void* outputHalves[2][kChannels];
    for (int half = 0; half < 2; ++half) {
        for (int c = 0; c < kChannels; ++c) {
            inputHalves[half][c] = TestDriverHalf(true, c, half);
            outputHalves[half][c] = TestDriverHalf(false, c, half);
        }
    }
    const Int32SampleCode& code = FastestInt32SampleCode();
    LONG index = 0;
    for (auto _ : state) {
        wrapper->Write(played);
        for (int c = 0; c < kChannels; ++c) {
            code.fromFloat(serverIn[c].data(), inputHalves[index][c], kSamples);
        }
        CASIODriverWrapper::BufferSwitch(index, 1);
        for (int c = 0; c < kChannels; ++c) {
            code.toFloat(outputHalves[index][c], serverOut[c].data(), kSamples);
        }
        benchmark::DoNotOptimize(serverOut[0].data());
        benchmark::ClobberMemory();
        index = 1 - index;
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples * 2);
    CASIODriverWrapper::SetCaptureCallback(nullptr, nullptr);
    played->Done();
    ZtrReleaseDatatype(played);
    ReleaseDriverWrapper(wrapper);
}
BENCHMARK(BM_JackDriverBufferSwitch);

void BM_MemcpySameSamples(benchmark::State& state) {
    const std::vector<float> serverIn[kChannels] = {Ramp(0.25f), Ramp(-0.25f)};
    const std::vector<float> queued[kChannels] = {Ramp(0.5f), Ramp(0.25f)};
    std::vector<float> host[kChannels] = {std::vector<float>(kSamples),
                                          std::vector<float>(kSamples)};
    std::vector<float> serverOut[kChannels] = {std::vector<float>(kSamples),
                                               std::vector<float>(kSamples)};
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c) {
            std::memcpy(host[c].data(), serverIn[c].data(), sizeof(float) * kSamples);
            std::memcpy(serverOut[c].data(), queued[c].data(), sizeof(float) * kSamples);
        }
        benchmark::DoNotOptimize(host[0].data());
        benchmark::DoNotOptimize(serverOut[0].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples * 2);
}
BENCHMARK(BM_MemcpySameSamples);

// What the driver and the host convert in one switch, without the driver path: the server's floats
// into the input half and back to float channels, the queued buffer (copied as Write copies it)
// into the output half and back to the server's floats.
void ConvertSameSamples(benchmark::State& state, const Int32SampleCode& code) {
    const std::vector<float> serverIn[kChannels] = {Ramp(0.25f), Ramp(-0.25f)};
    const std::vector<float> written[kChannels] = {Ramp(0.5f), Ramp(0.25f)};
    std::vector<float> queued[kChannels] = {std::vector<float>(kSamples),
                                            std::vector<float>(kSamples)};
    std::vector<std::int32_t> halves[2][kChannels];
    std::vector<float> host[kChannels];
    std::vector<float> serverOut[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        halves[0][c].resize(kSamples);
        halves[1][c].resize(kSamples);
        host[c].resize(kSamples);
        serverOut[c].resize(kSamples);
    }
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c) {
            std::memcpy(queued[c].data(), written[c].data(), sizeof(float) * kSamples);
        }
        for (int c = 0; c < kChannels; ++c) {
            code.fromFloat(serverIn[c].data(), halves[0][c].data(), kSamples);
            code.toFloat(halves[0][c].data(), host[c].data(), kSamples);
            code.fromFloat(queued[c].data(), halves[1][c].data(), kSamples);
            code.toFloat(halves[1][c].data(), serverOut[c].data(), kSamples);
        }
        benchmark::DoNotOptimize(host[0].data());
        benchmark::DoNotOptimize(serverOut[0].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples * 2);
}

void BM_DirectConversionsSameSamples(benchmark::State& state) {
    const Int32SampleCode& code = FastestInt32SampleCode();
    state.SetLabel(code.name);
    ConvertSameSamples(state, code);
}
BENCHMARK(BM_DirectConversionsSameSamples);

// The argument is the version's place in the list of versions.
void BM_ConversionVersion(benchmark::State& state) {
    const Int32SampleCode& code = Int32SampleCodes()[static_cast<std::size_t>(state.range(0))];
    if (!code.runs()) {
        state.SkipWithError("this processor does not run the version");
        return;
    }
    state.SetLabel(code.name);
    ConvertSameSamples(state, code);
}
BENCHMARK(BM_ConversionVersion)->DenseRange(0, static_cast<int>(Int32SampleCodes().size()) - 1);

}  // namespace

BENCHMARK_MAIN();
