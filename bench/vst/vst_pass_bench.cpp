// One pass of the VST host block with the StereoGain plug-in (copy of both input channels into
// the effect's buffers, the effect's processReplacing, clipped copy into the output buffer) on
// stereo buffers of 1024 and 256 samples, against calling the same plug-in's processReplacing
// directly on buffers of the same size. The plug-in is found through VST_PATH, its class key is
// written into a registry of the program's own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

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

void BM_HostBlockPass(benchmark::State& state) {
    const auto samples = static_cast<DWORD>(state.range(0));
    const CLSID gain = GainClsid();
    auto* block = new CVSTHostBlock(&gain);
    block->AddRef();
    if (!block->HasPlugin()) {
        state.SkipWithError("StereoGain not found");
        block->Release();
        return;
    }
    PinScheduler scheduler(samples);
    block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 1);
    block->Init();
    block->Start();
    for (auto _ : state) {
        block->Execute(ZTREF_PASSIVE, 0);
        benchmark::ClobberMemory();
    }
    block->Stop();
    block->Done();
    block->DisconnectFromScheduler();
    block->Release();
    state.SetItemsProcessed(state.iterations() * samples * 2);
}

intptr_t BareHost(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2 : 0;
}

void BM_DirectProcessReplacing(benchmark::State& state) {
    const auto samples = static_cast<std::size_t>(state.range(0));
    void* library = dlopen(ZTR_VST_GAIN_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    auto entry =
        library != nullptr ? reinterpret_cast<vst2::EntryProc>(dlsym(library, "main")) : nullptr;
    vst2::AEffect* effect = entry != nullptr ? entry(&BareHost) : nullptr;
    if (effect == nullptr) {
        state.SkipWithError("StereoGain not loaded");
        return;
    }
    effect->dispatcher(effect, vst2::effOpen, 0, 0, nullptr, 0.0f);
    // Buffers as the block's: its own input channels, and the channels of the output pin's buffer.
    std::vector<float> in[2];
    for (int c = 0; c < 2; ++c) {
        in[c].resize(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            in[c][i] = 0.001f * static_cast<float>(i % 500) - 0.25f;
        }
    }
    IDTSoundBuffer* output = MakeSound(static_cast<DWORD>(samples));
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {};
    for (DWORD c = 0; c < 2; ++c) {
        output->GetBuffer(c, &outputs[c]);
    }
    for (auto _ : state) {
        effect->processReplacing(effect, inputs, outputs, static_cast<int32_t>(samples));
        benchmark::ClobberMemory();
    }
    effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    dlclose(library);
    output->Release();
    state.SetItemsProcessed(state.iterations() * samples * 2);
}

BENCHMARK(BM_HostBlockPass)->Arg(256)->Arg(1024);
BENCHMARK(BM_DirectProcessReplacing)->Arg(256)->Arg(1024);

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
