// One pass of the FreeFrame host block with the Invert plug-in (lock the image, processFrame in
// place, unlock) on RGB24 frames of 320 x 240 and 640 x 480, against calling the same plug-in's
// processFrame directly on a frame of the same size, in the same run; a third benchmark
// alternates the two, for a ratio the machine's other load disturbs less. The plug-in's folder is
// named by the FreeFrame setting in a registry of the program's own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "block_test_host.h"
#include "dt_image.h"
#include "freeframe_abi.h"
#include "freeframe_host_block.h"
#include "freeframe_names.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "zontara/sdk/sdk_startup.h"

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

// The block's one image, input and in-place output, handed out without bookkeeping.
class FrameScheduler : public blockhost::RecordingScheduler {
public:
    FrameScheduler(int width, int height) : frame(MakeFrame(width, height)) {
        ZtrImageInitDataToBytes(FrameFormat(width, height), format);
    }
    ~FrameScheduler() override { frame->Release(); }
    STDMETHOD(GetInputInitData)(DWORD_PTR, int, void** pp) override {
        *pp = format;
        return S_OK;
    }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int, void*) override { return S_OK; }
    STDMETHOD(LockInput)(DWORD_PTR, int, void** pp) override {
        *pp = frame;
        return S_OK;
    }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR, int, void** pp) override {
        *pp = frame;
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }

    unsigned char format[ZTR_IMAGE_INIT_DATA_SIZE];
    IDTImage* frame;
};

class HostPass {
public:
    HostPass(int width, int height) : m_scheduler(width, height) {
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
    FrameScheduler m_scheduler;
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

// Both in one run, alternating in rounds of a few passes each, so that a change in the machine's
// load weighs on both alike.
void BM_HostOverDirectAlternating(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    HostPass host(width, height);
    DirectPlugin direct(width, height);
    if (!host.Ready() || !direct.Ready()) {
        state.SkipWithError("Invert not loaded");
        return;
    }
    using Clock = std::chrono::steady_clock;
    constexpr int kRound = 8;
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

BENCHMARK(BM_HostBlockPass)->Arg(320)->Arg(640);
BENCHMARK(BM_DirectProcessFrame)->Arg(320)->Arg(640);
BENCHMARK(BM_HostOverDirectAlternating)->Arg(320)->Arg(640);

// The class key the block reads and the folder setting, in a registry folder of the program's own.
std::string PrepareRegistry() {
    char pattern[] = "/tmp/ztr-bench-freeframe-XXXXXX";
    const std::string folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    setenv("ZONTARA_REGISTRY", folder.c_str(), 1);
    const std::string plugins = std::filesystem::path(ZTR_FREEFRAME_INVERT_PATH).parent_path();
    auto setText = [](HKEY root, const std::string& path, const char* value,
                      const std::string& text) {
        HKEY key = nullptr;
        RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegSetValueEx(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                      static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
    };
    setText(HKEY_LOCAL_MACHINE, "Software\\FreeFrame", "FreeFramePluginsPath", plugins);
    const std::string classKey = "CLSID\\" + ztr::GuidToString(InvertClsid());
    setText(HKEY_CLASSES_ROOT, classKey, nullptr, "FreeFrame plugin - Invert");
    setText(HKEY_CLASSES_ROOT, classKey + "\\ZtrLibraries", nullptr, ztr::freeframe::kRootCategory);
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
