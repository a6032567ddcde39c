// CopyFrom between two image datatypes of a 640 x 480 BGR frame, as the engine refreshes a
// consumer's copy, against memcpy of the same number of bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dt_image.h"
#include "platform/module.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "ImagingDatatypeBench";

namespace {

constexpr ZTR_IMAGE_INIT_DATA kFrame = {640, 480, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0};

IDTImage* MakeFrame() {
    IUnknown* unknown = nullptr;
    if (CDTImage::CreateInstance(&unknown, &CLSID_DTImage) != S_OK)
        return nullptr;
    IDTImage* image = nullptr;
    unknown->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&image));
    BYTE record[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(kFrame, record);
    image->Init(record);
    return image;
}

std::size_t FrameBytes(IDTImage* image) {
    void* ipl = nullptr;
    image->GetIplImage(&ipl);
    return static_cast<std::size_t>(static_cast<IplImage*>(ipl)->imageSize);
}

void BM_ImageCopyFrom(benchmark::State& state) {
    IDTImage* source = MakeFrame();
    IDTImage* target = MakeFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(target->CopyFrom(source));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FrameBytes(source)));
    target->Release();
    source->Release();
}
BENCHMARK(BM_ImageCopyFrom);

void BM_MemcpyFrame(benchmark::State& state) {
    IDTImage* probe = MakeFrame();
    const std::size_t bytes = FrameBytes(probe);
    probe->Release();
    std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace

int main(int argc, char** argv) {
    ZtrInitSDK(ZTR_THIS_MODULE());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
