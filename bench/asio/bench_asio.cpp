// One buffer switch of the JACK driver path against memcpy of the same samples. The switch is what
// the driver and the host do per JACK period with 2 inputs and 2 outputs of 256 samples: the
// server's floats into the 32-bit input half, the host's buffer switch (inputs to float channels,
// the queued sound buffer into the 32-bit output half, the capture call-back), and the output half
// back to the server's floats; the output block's Write of the next buffer is counted too, so the
// queue never runs dry. The direct work copies the same 2 x 256 floats in and 2 x 256 out.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "asio_driver.h"
#include "asio_host.h"
#include "driver_wrapper.h"
#include "platform/com.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "sample_conversion.h"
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
    LONG index = 0;
    for (auto _ : state) {
        wrapper->Write(played);
        for (int c = 0; c < kChannels; ++c) {
            ConvertFromFloat(ASIOSTInt32LSB, serverIn[c].data(), TestDriverHalf(true, c, index),
                             kSamples);
        }
        CASIODriverWrapper::BufferSwitch(index, 1);
        for (int c = 0; c < kChannels; ++c) {
            ConvertToFloat(ASIOSTInt32LSB, TestDriverHalf(false, c, index), serverOut[c].data(),
                           kSamples);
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

}  // namespace

BENCHMARK_MAIN();
