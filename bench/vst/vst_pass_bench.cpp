// One pass of the VST host block with the StereoGain plug-in (copy of both input channels into
// the effect's buffers, the effect's processReplacing into the output buffer's channels, their
// clip to full scale) on stereo buffers of 1024 and 256 samples, against calling the same
// plug-in's processReplacing directly on buffers of the same size and kind, in the same run; a
// third benchmark alternates the two, for a ratio the machine's other load disturbs less. The
// plug-in is found through VST_PATH, its class key is written into a registry of the program's
// own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "block_test_host.h"
#include "dt_sound_buffer.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "vst_host_block.h"
#include "vst_names.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "VSTBench";

namespace {

CLSID GainClsid() {
    return ztr::vst::ComponentClsid(ztr::vst::kRootLibraryPath, "StereoGain");
}

IDTSoundBuffer* MakeSound(DWORD samples) {
    IUnknown* object = nullptr;
    CDTSoundBuffer::CreateInstance(&object, &CLSID_DTSoundBuffer);
    IDTSoundBuffer* sound = nullptr;
    object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&sound));
    ZTR_SOUNDBUFFER_INIT_DATA format{2, samples, 44100};
    sound->Init(&format);
    for (DWORD c = 0; c < 2; ++c) {
        for (DWORD i = 0; i < samples; ++i) {
            sound->SetSample(c, i, 0.001f * static_cast<float>(i % 500) - 0.25f);
        }
    }
    return sound;
}

// The block's input and output, handed out without bookkeeping.
class PinScheduler : public blockhost::RecordingScheduler {
public:
    explicit PinScheduler(DWORD samples)
        : format{2, samples, 44100}, input(MakeSound(samples)), output(MakeSound(samples)) {}
    ~PinScheduler() override {
        input->Release();
        output->Release();
    }
    STDMETHOD(GetInputInitData)(DWORD_PTR, int, void** pp) override {
        *pp = &format;
        return S_OK;
    }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int, void*) override { return S_OK; }
    STDMETHOD(LockInput)(DWORD_PTR, int, void** pp) override {
        *pp = input;
        return S_OK;
    }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR, int, void** pp) override {
        *pp = output;
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }

    ZTR_SOUNDBUFFER_INIT_DATA format;
    IDTSoundBuffer* input;
    IDTSoundBuffer* output;
};

// The block with StereoGain on stereo buffers of `samples`, started; Pass runs one pass.
class HostPass {
public:
    explicit HostPass(DWORD samples) : m_scheduler(samples) {
        const CLSID gain = GainClsid();
        m_block = new CVSTHostBlock(&gain);
        m_block->AddRef();
        if (m_block->HasPlugin()) {
            m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&m_scheduler), 1);
            m_block->Init();
            m_block->Start();
        }
    }
    ~HostPass() {
        if (m_block->HasPlugin()) {
            m_block->Stop();
            m_block->Done();
            m_block->DisconnectFromScheduler();
        }
        m_block->Release();
    }
    HostPass(const HostPass&) = delete;
    HostPass& operator=(const HostPass&) = delete;

    bool Ready() const { return m_block->HasPlugin(); }
    void Pass() { m_block->Execute(ZTREF_PASSIVE, 0); }

private:
    PinScheduler m_scheduler;
    CVSTHostBlock* m_block = nullptr;
};

intptr_t BareHost(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2 : 0;
}

// StereoGain loaded on its own, with buffers as the block's: input channels of its own, and the
// channels of a sound buffer as output; Process calls its processReplacing once.
class DirectEffect {
public:
    explicit DirectEffect(std::size_t samples)
        : m_samples(samples), m_output(MakeSound(static_cast<DWORD>(samples))) {
        m_library = dlopen(ZTR_VST_GAIN_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        auto entry = m_library != nullptr
                         ? reinterpret_cast<vst2::EntryProc>(dlsym(m_library, "main"))
                         : nullptr;
        m_effect = entry != nullptr ? entry(&BareHost) : nullptr;
        if (m_effect != nullptr) {
            m_effect->dispatcher(m_effect, vst2::effOpen, 0, 0, nullptr, 0.0f);
        }
        for (int c = 0; c < 2; ++c) {
            m_in[c].resize(samples);
            for (std::size_t i = 0; i < samples; ++i) {
                m_in[c][i] = 0.001f * static_cast<float>(i % 500) - 0.25f;
            }
            m_inputs[c] = m_in[c].data();
            m_output->GetBuffer(static_cast<DWORD>(c), &m_outputs[c]);
        }
    }
    ~DirectEffect() {
        if (m_effect != nullptr) {
            m_effect->dispatcher(m_effect, vst2::effClose, 0, 0, nullptr, 0.0f);
        }
        if (m_library != nullptr) {
            dlclose(m_library);
        }
        m_output->Release();
    }
    DirectEffect(const DirectEffect&) = delete;
    DirectEffect& operator=(const DirectEffect&) = delete;

    bool Ready() const { return m_effect != nullptr; }
    void Process() {
        m_effect->processReplacing(m_effect, m_inputs, m_outputs, static_cast<int32_t>(m_samples));
    }

private:
    std::size_t m_samples;
    void* m_library = nullptr;
    vst2::AEffect* m_effect = nullptr;
    std::vector<float> m_in[2];
    float* m_inputs[2] = {};
    float* m_outputs[2] = {};
    IDTSoundBuffer* m_output;
};

void BM_HostBlockPass(benchmark::State& state) {
    const auto samples = static_cast<DWORD>(state.range(0));
    HostPass host(samples);
    if (!host.Ready()) {
        state.SkipWithError("StereoGain not found");
        return;
    }
    for (auto _ : state) {
        host.Pass();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * samples * 2);
}

void BM_DirectProcessReplacing(benchmark::State& state) {
    const auto samples = static_cast<std::size_t>(state.range(0));
    DirectEffect direct(samples);
    if (!direct.Ready()) {
        state.SkipWithError("StereoGain not loaded");
        return;
    }
    for (auto _ : state) {
        direct.Process();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * samples * 2);
}

// Both in one run, alternating in rounds of a few passes each, so that a change in the machine's
// load (other programs share it) weighs on both alike: the counters give each one's time per
// pass and their ratio, steadier than two benchmarks run one after the other.
void BM_HostOverDirectAlternating(benchmark::State& state) {
    const auto samples = static_cast<DWORD>(state.range(0));
    HostPass host(samples);
    DirectEffect direct(samples);
    if (!host.Ready() || !direct.Ready()) {
        state.SkipWithError("StereoGain not loaded");
        return;
    }
    using Clock = std::chrono::steady_clock;
    constexpr int kRound = 16;
    Clock::duration hostTime{};
    Clock::duration directTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int k = 0; k < kRound; ++k) {
            host.Pass();
            benchmark::ClobberMemory();
        }
        const Clock::time_point middle = Clock::now();
        for (int k = 0; k < kRound; ++k) {
            direct.Process();
            benchmark::ClobberMemory();
        }
        hostTime += middle - start;
        directTime += Clock::now() - middle;
    }
    const double passes = static_cast<double>(state.iterations()) * kRound;
    state.counters["host_ns"] = std::chrono::duration<double, std::nano>(hostTime).count() / passes;
    state.counters["direct_ns"] =
        std::chrono::duration<double, std::nano>(directTime).count() / passes;
    state.counters["host_over_direct"] =
        static_cast<double>(hostTime.count()) / static_cast<double>(directTime.count());
}

BENCHMARK(BM_HostBlockPass)->Arg(256)->Arg(1024);
BENCHMARK(BM_DirectProcessReplacing)->Arg(256)->Arg(1024);
BENCHMARK(BM_HostOverDirectAlternating)->Arg(256)->Arg(1024);

// The class key the block reads, in a registry folder of the program's own.
std::string PrepareRegistry() {
    char pattern[] = "/tmp/ztr-bench-vst-XXXXXX";
    const std::string folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    setenv("ZONTARA_REGISTRY", folder.c_str(), 1);
    const std::string plugins = std::filesystem::path(ZTR_VST_GAIN_PLUGIN_PATH).parent_path();
    setenv("VST_PATH", plugins.c_str(), 1);
    HKEY key = nullptr;
    const std::string name = "VSTHost - StereoGain";
    RegCreateKeyEx(HKEY_CLASSES_ROOT, ("CLSID\\" + ztr::GuidToString(GainClsid())).c_str(), 0,
                   nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                  static_cast<DWORD>(name.size() + 1));
    RegCloseKey(key);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string registry = PrepareRegistry();
    // The program is the library: it starts the SDK as a plug-in does when it loads.
    ZtrInitSDK(ZTR_THIS_MODULE());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZtrDoneSDK();
    std::filesystem::remove_all(registry);
    return 0;
}
