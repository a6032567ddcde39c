// One pass of the VST host block with the StereoGain plug-in (copy of both input channels into
// the effect's buffers, the effect's processReplacing into the output buffer's channels, their
// clip to full scale) on stereo buffers of 1024 and 256 samples, against calling the same
// plug-in's processReplacing directly on buffers of the same size and kind, in the same run; a
// third benchmark alternates the two, for a ratio the machine's other load disturbs less. The
// plug-in is found through VST_PATH, its class key is written into a registry of the program's
// own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alternating_timing.h"
#include "dt_sound_buffer.h"
#include "fixed_pin_scheduler.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "plugin_bench_run.h"
#include "vst_host_block.h"
#include "vst_names.h"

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

// The block's input and output, with the input's init data.
struct Pins {
    explicit Pins(DWORD samples)
        : format{2, samples, 44100}, input(MakeSound(samples)), output(MakeSound(samples)) {}
    ~Pins() {
        input->Release();
        output->Release();
    }
    Pins(const Pins&) = delete;
    Pins& operator=(const Pins&) = delete;

    ZTR_SOUNDBUFFER_INIT_DATA format;
    IDTSoundBuffer* input;
    IDTSoundBuffer* output;
};

// The block with StereoGain on stereo buffers of `samples`, started; Pass runs one pass.
class HostPass {
public:
    explicit HostPass(DWORD samples)
        : m_pins(samples), m_scheduler(&m_pins.format, m_pins.input, m_pins.output) {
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
    Pins m_pins;
    pairedbench::FixedPinScheduler<> m_scheduler;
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

void BM_HostOverDirectAlternating(benchmark::State& state) {
    const auto samples = static_cast<DWORD>(state.range(0));
    HostPass host(samples);
    DirectEffect direct(samples);
    if (!host.Ready() || !direct.Ready()) {
        state.SkipWithError("StereoGain not loaded");
        return;
    }
    pairedbench::RunAlternatingRounds(
        state, 16, [&host] { host.Pass(); }, [&direct] { direct.Process(); });
}

BENCHMARK(BM_HostBlockPass)->Arg(256)->Arg(1024);
BENCHMARK(BM_DirectProcessReplacing)->Arg(256)->Arg(1024);
BENCHMARK(BM_HostOverDirectAlternating)->Arg(256)->Arg(1024);

// The plug-in's folder and the class key the block reads.
void PrepareRegistry() {
    const std::string plugins = std::filesystem::path(ZTR_VST_GAIN_PLUGIN_PATH).parent_path();
    setenv("VST_PATH", plugins.c_str(), 1);
    pairedbench::SetRegistryText(HKEY_CLASSES_ROOT, "CLSID\\" + ztr::GuidToString(GainClsid()),
                                 nullptr, "VSTHost - StereoGain");
}

}  // namespace

int main(int argc, char** argv) {
    return pairedbench::RunAsPluginWithRegistry(argc, argv, ZTR_THIS_MODULE(), "ztr-bench-vst",
                                                PrepareRegistry);
}
