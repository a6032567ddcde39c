// One pass of the FreeFrame host block with the Invert plug-in (lock the image, processFrame in
// place, unlock) on RGB24 frames of 320 x 240 and 640 x 480, against calling the same plug-in's
// processFrame directly on a frame of the same size, in the same run; a third benchmark
// alternates the two, for a ratio the machine's other load disturbs less. The plug-in's folder is
// named by the FreeFrame setting in a registry of the program's own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alternating_timing.h"
#include "dt_image.h"
#include "fixed_pin_scheduler.h"
#include "freeframe_abi.h"
#include "freeframe_host_block.h"
#include "freeframe_names.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "plugin_bench_run.h"

const char* g_szLibName = "FreeFrameBench";

namespace {

CLSID InvertClsid() {
    return ztr::freeframe::ComponentClsid(ztr::freeframe::kRootCategory, "Invert");
}

ZTR_IMAGE_INIT_DATA FrameFormat(int width, int height) {
    return {width, height, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0};
}

IDTImage* MakeFrame(int width, int height) {
    IUnknown* unknown = nullptr;
    CDTImage::CreateInstance(&unknown, &CLSID_DTImage);
    IDTImage* image = nullptr;
    unknown->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&image));
    unsigned char bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(FrameFormat(width, height), bytes);
    image->Init(bytes);
    return image;
}

// The block's one image, input and in-place output, with its init data.
class Frame {
public:
    Frame(int width, int height) : image(MakeFrame(width, height)) {
        ZtrImageInitDataToBytes(FrameFormat(width, height), format);
    }
    ~Frame() { image->Release(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    unsigned char format[ZTR_IMAGE_INIT_DATA_SIZE];
    IDTImage* image;
};

class HostPass {
public:
    HostPass(int width, int height)
        : m_frame(width, height), m_scheduler(m_frame.format, m_frame.image, m_frame.image) {
        const CLSID invert = InvertClsid();
        m_block = new CFreeFrameHost(&invert);
        m_block->AddRef();
        m_ready =
            m_block->HasLibrary() &&
            m_block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&m_scheduler), 1) == S_OK &&
            m_block->Init() == S_OK;
    }
    ~HostPass() {
        if (m_ready) {
            m_block->Done();
            m_block->DisconnectFromScheduler();
        }
        m_block->Release();
    }
    HostPass(const HostPass&) = delete;
    HostPass& operator=(const HostPass&) = delete;

    bool Ready() const { return m_ready; }
    bool Pass() { return m_block->Execute(ZTREF_PASSIVE, 0) == S_OK; }

private:
    Frame m_frame;
    pairedbench::FixedPinScheduler<> m_scheduler;
    CFreeFrameHost* m_block = nullptr;
    bool m_ready = false;
};

// Invert loaded on its own, instantiated for the frame size; Process calls processFrame once.
class DirectPlugin {
public:
    DirectPlugin(int width, int height)
        : m_frame(static_cast<std::size_t>(width) * height * 3, 100) {
        m_library = dlopen(ZTR_FREEFRAME_INVERT_PATH, RTLD_NOW | RTLD_LOCAL);
        m_main = m_library != nullptr
                     ? reinterpret_cast<ff::MainProc>(dlsym(m_library, ff::kEntryName))
                     : nullptr;
        if (m_main != nullptr) {
            m_main(ff::kInitialise, nullptr, 0);
            ff::VideoInfo video{static_cast<std::uint32_t>(width),
                                static_cast<std::uint32_t>(height), ff::kDepth24, ff::kTopLeft};
            m_instance = m_main(ff::kInstantiate, &video, 0).ivalue;
        }
    }
    ~DirectPlugin() {
        if (m_main != nullptr) {
            m_main(ff::kDeInstantiate, nullptr, m_instance);
            m_main(ff::kDeInitialise, nullptr, 0);
        }
        if (m_library != nullptr) {
            dlclose(m_library);
        }
    }
    DirectPlugin(const DirectPlugin&) = delete;
    DirectPlugin& operator=(const DirectPlugin&) = delete;

    bool Ready() const { return m_main != nullptr; }
    void Process() { m_main(ff::kProcessFrame, m_frame.data(), m_instance); }

private:
    std::vector<unsigned char> m_frame;
    void* m_library = nullptr;
    ff::MainProc m_main = nullptr;
    ff::InstanceId m_instance = 0;
};

void BM_HostBlockPass(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    HostPass host(width, height);
    if (!host.Ready()) {
        state.SkipWithError("Invert not found");
        return;
    }
    for (auto _ : state) {
        host.Pass();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * width * height * 3);
}

void BM_DirectProcessFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    DirectPlugin direct(width, height);
    if (!direct.Ready()) {
        state.SkipWithError("Invert not loaded");
        return;
    }
    for (auto _ : state) {
        direct.Process();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * width * height * 3);
}

void BM_HostOverDirectAlternating(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    HostPass host(width, height);
    DirectPlugin direct(width, height);
    if (!host.Ready() || !direct.Ready()) {
        state.SkipWithError("Invert not loaded");
        return;
    }
    pairedbench::RunAlternatingRounds(
        state, 8, [&host] { host.Pass(); }, [&direct] { direct.Process(); });
}

BENCHMARK(BM_HostBlockPass)->Arg(320)->Arg(640);
BENCHMARK(BM_DirectProcessFrame)->Arg(320)->Arg(640);
BENCHMARK(BM_HostOverDirectAlternating)->Arg(320)->Arg(640);

// The class key the block reads and the folder setting.
void PrepareRegistry() {
    const std::string plugins = std::filesystem::path(ZTR_FREEFRAME_INVERT_PATH).parent_path();
    pairedbench::SetRegistryText(HKEY_LOCAL_MACHINE, "Software\\FreeFrame", "FreeFramePluginsPath",
                                 plugins);
    const std::string classKey = "CLSID\\" + ztr::GuidToString(InvertClsid());
    pairedbench::SetRegistryText(HKEY_CLASSES_ROOT, classKey, nullptr, "FreeFrame plugin - Invert");
    pairedbench::SetRegistryText(HKEY_CLASSES_ROOT, classKey + "\\ZtrLibraries", nullptr,
                                 ztr::freeframe::kRootCategory);
}

}  // namespace

int main(int argc, char** argv) {
    return pairedbench::RunAsPluginWithRegistry(argc, argv, ZTR_THIS_MODULE(),
                                                "ztr-bench-freeframe", PrepareRegistry);
}
