// One buffer switch of the JACK driver path against memcpy of the same samples. The switch is what
// the driver and the host do per JACK period with 2 inputs and 2 outputs of 256 samples: the
// server's floats into the 32-bit input half, the host's buffer switch (inputs to float channels,
// the queued sound buffer into the 32-bit output half, the capture call-back), and the output half
// back to the server's floats; the output block's Write of the next buffer is counted too, so the
// queue never runs dry. Two references run with it: memcpy of the same 2 x 256 floats in and
// 2 x 256 out, and the same four conversions and Write's copy done directly by the fastest
// conversion code, so that the difference is the driver path's own overhead. Each version of the
// conversion code is measured too, on the same samples, and a last benchmark alternates the switch
// with both references for ratios the machine's other load disturbs less.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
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
#include "temp_folder.h"
#include "test_driver.h"
#include "zontara/sdk/private_datatype.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

using namespace ztr::asio;

constexpr std::size_t kSamples = 256;
constexpr int kChannels = 2;

// A registry of the run's own (removed when it ends) with the sound datatype and an unpaced 32-bit
// test driver standing in for the server's side of the driver.
bool SetUpHost() {
    const std::string folder = tempfolder::OwnTempFolder("ztr-bench-asio").string();
    setenv("ZONTARA_REGISTRY", folder.c_str(), 1);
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

// The driver path of one process, set up once the host is; Switch runs one buffer switch.
class SwitchPath {
public:
    SwitchPath() {
        static const bool ready = SetUpHost();
        if (!ready) {
            m_error = "the host could not be set up";
            return;
        }
        bool rateDiffers = false;
        m_wrapper = AcquireDriverWrapper(0, 44100, &m_format, &m_error, &rateDiffers);
        if (m_wrapper == nullptr) {
            return;
        }
        CASIODriverWrapper::SetCaptureCallback(CaptureNothing, nullptr);
        m_played = static_cast<IDTSoundBuffer*>(
            static_cast<void*>(ZtrCreateDatatype(&CLSID_DTSoundBuffer, &IID_IDTSoundBuffer)));
        m_played->Init(&m_format);
        for (DWORD c = 0; c < kChannels; ++c) {
            float* samples = nullptr;
            m_played->GetBuffer(c, &samples);
            const auto ramp = Ramp(0.5f / (c + 1));
            std::memcpy(samples, ramp.data(), sizeof(float) * kSamples);
        }
        // The JACK driver holds its halves; the test driver's are looked up once.
        for (int half = 0; half < 2; ++half) {
            for (int c = 0; c < kChannels; ++c) {
                m_inputHalves[half][c] = TestDriverHalf(true, c, half);
                m_outputHalves[half][c] = TestDriverHalf(false, c, half);
            }
        }
    }
    ~SwitchPath() {
        if (m_wrapper == nullptr) {
            return;
        }
        CASIODriverWrapper::SetCaptureCallback(nullptr, nullptr);
        m_played->Done();
        ZtrReleaseDatatype(m_played);
        ReleaseDriverWrapper(m_wrapper);
    }
    SwitchPath(const SwitchPath&) = delete;
    SwitchPath& operator=(const SwitchPath&) = delete;

    // Empty when the path is ready.
    const std::string& Error() const { return m_error; }

    void Switch() {
        m_wrapper->Write(m_played);
        for (int c = 0; c < kChannels; ++c) {
            m_code.fromFloat(m_serverIn[c].data(), m_inputHalves[m_index][c], kSamples);
        }
        CASIODriverWrapper::BufferSwitch(m_index, 1);
        for (int c = 0; c < kChannels; ++c) {
            m_code.toFloat(m_outputHalves[m_index][c], m_serverOut[c].data(), kSamples);
        }
        benchmark::DoNotOptimize(m_serverOut[0].data());
        benchmark::ClobberMemory();
        m_index = 1 - m_index;
    }

private:
    ZTR_SOUNDBUFFER_INIT_DATA m_format{kChannels, kSamples, 44100};
    std::string m_error;
    CASIODriverWrapper* m_wrapper = nullptr;
    IDTSoundBuffer* m_played = nullptr;
    const std::vector<float> m_serverIn[kChannels] = {Ramp(0.25f), Ramp(-0.25f)};
    std::vector<float> m_serverOut[kChannels] = {std::vector<float>(kSamples),
                                                 std::vector<float>(kSamples)};
    void* m_inputHalves[2][kChannels] = {};
    void* m_outputHalves[2][kChannels] = {};
    // The JACK driver's conversions.
    const Int32SampleCode& m_code = FastestInt32SampleCode();
    LONG m_index = 0;
};

// memcpy of the same samples: 2 x 256 floats in and 2 x 256 out.
class SameSamplesCopy {
public:
    void Copy() {
        for (int c = 0; c < kChannels; ++c) {
            std::memcpy(m_host[c].data(), m_serverIn[c].data(), sizeof(float) * kSamples);
            std::memcpy(m_serverOut[c].data(), m_queued[c].data(), sizeof(float) * kSamples);
        }
        benchmark::DoNotOptimize(m_host[0].data());
        benchmark::DoNotOptimize(m_serverOut[0].data());
        benchmark::ClobberMemory();
    }

private:
    const std::vector<float> m_serverIn[kChannels] = {Ramp(0.25f), Ramp(-0.25f)};
    const std::vector<float> m_queued[kChannels] = {Ramp(0.5f), Ramp(0.25f)};
    std::vector<float> m_host[kChannels] = {std::vector<float>(kSamples),
                                            std::vector<float>(kSamples)};
    std::vector<float> m_serverOut[kChannels] = {std::vector<float>(kSamples),
                                                 std::vector<float>(kSamples)};
};

// What the driver and the host convert in one switch, without the driver path: the server's floats
// into the input half and back to float channels, the queued buffer (copied as Write copies it)
// into the output half and back to the server's floats.
class SameSamplesConversions {
public:
    explicit SameSamplesConversions(const Int32SampleCode& code) : m_code(code) {
        for (int c = 0; c < kChannels; ++c) {
            m_halves[0][c].resize(kSamples);
            m_halves[1][c].resize(kSamples);
        }
    }

    void Convert() {
        for (int c = 0; c < kChannels; ++c) {
            std::memcpy(m_queued[c].data(), m_written[c].data(), sizeof(float) * kSamples);
        }
        for (int c = 0; c < kChannels; ++c) {
            m_code.fromFloat(m_serverIn[c].data(), m_halves[0][c].data(), kSamples);
            m_code.toFloat(m_halves[0][c].data(), m_host[c].data(), kSamples);
            m_code.fromFloat(m_queued[c].data(), m_halves[1][c].data(), kSamples);
            m_code.toFloat(m_halves[1][c].data(), m_serverOut[c].data(), kSamples);
        }
        benchmark::DoNotOptimize(m_host[0].data());
        benchmark::DoNotOptimize(m_serverOut[0].data());
        benchmark::ClobberMemory();
    }

private:
    const Int32SampleCode& m_code;
    const std::vector<float> m_serverIn[kChannels] = {Ramp(0.25f), Ramp(-0.25f)};
    const std::vector<float> m_written[kChannels] = {Ramp(0.5f), Ramp(0.25f)};
    std::vector<float> m_queued[kChannels] = {std::vector<float>(kSamples),
                                              std::vector<float>(kSamples)};
    std::vector<std::int32_t> m_halves[2][kChannels];
    std::vector<float> m_host[kChannels] = {std::vector<float>(kSamples),
                                            std::vector<float>(kSamples)};
    std::vector<float> m_serverOut[kChannels] = {std::vector<float>(kSamples),
                                                 std::vector<float>(kSamples)};
};

void BM_JackDriverBufferSwitch(benchmark::State& state) {
    SwitchPath path;
    if (!path.Error().empty()) {
        state.SkipWithError(path.Error().c_str());
        return;
    }
    for (auto _ : state) {
        path.Switch();
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples * 2);
}
BENCHMARK(BM_JackDriverBufferSwitch);

void BM_MemcpySameSamples(benchmark::State& state) {
    SameSamplesCopy copy;
    for (auto _ : state) {
        copy.Copy();
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples * 2);
}
BENCHMARK(BM_MemcpySameSamples);

void BM_DirectConversionsSameSamples(benchmark::State& state) {
    const Int32SampleCode& code = FastestInt32SampleCode();
    state.SetLabel(code.name);
    SameSamplesConversions conversions(code);
    for (auto _ : state) {
        conversions.Convert();
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples * 2);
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
    SameSamplesConversions conversions(code);
    for (auto _ : state) {
        conversions.Convert();
    }
    state.SetItemsProcessed(state.iterations() * kChannels * kSamples * 2);
}
BENCHMARK(BM_ConversionVersion)->DenseRange(0, static_cast<int>(Int32SampleCodes().size()) - 1);

// The switch and both references in one run, alternating in rounds of a few each, so that a change
// in the machine's load (other programs share it) weighs on all three alike: the counters give
// each one's time and the switch's ratio to each reference.
void BM_SwitchOverReferencesAlternating(benchmark::State& state) {
    SwitchPath path;
    if (!path.Error().empty()) {
        state.SkipWithError(path.Error().c_str());
        return;
    }
    SameSamplesCopy copy;
    SameSamplesConversions conversions(FastestInt32SampleCode());
    using Clock = std::chrono::steady_clock;
    constexpr int kRound = 16;
    Clock::duration times[3] = {};
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int k = 0; k < kRound; ++k) {
            path.Switch();
        }
        Clock::time_point end = Clock::now();
        times[0] += end - start;
        start = end;
        for (int k = 0; k < kRound; ++k) {
            conversions.Convert();
        }
        end = Clock::now();
        times[1] += end - start;
        start = end;
        for (int k = 0; k < kRound; ++k) {
            copy.Copy();
        }
        times[2] += Clock::now() - start;
    }
    const double rounds = static_cast<double>(state.iterations()) * kRound;
    auto perRound = [&](int which) {
        return std::chrono::duration<double, std::nano>(times[which]).count() / rounds;
    };
    state.counters["switch_ns"] = perRound(0);
    state.counters["conversions_ns"] = perRound(1);
    state.counters["memcpy_ns"] = perRound(2);
    state.counters["switch_over_conversions"] = perRound(0) / perRound(1);
    state.counters["switch_over_memcpy"] = perRound(0) / perRound(2);
}
BENCHMARK(BM_SwitchOverReferencesAlternating);

}  // namespace

BENCHMARK_MAIN();
