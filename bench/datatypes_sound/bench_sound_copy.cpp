// The refresh of a link that carries sound: CopyFrom between two sound buffers of 2 channels of
// 4096 samples, the copy a consumer with its own object gets, against memcpy of the same 32 KiB.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dt_sound_buffer.h"
#include "zontara/datatypes/le_codec.h"

const char* g_szLibName = "SoundDatatypeBench";

namespace {

constexpr DWORD kChannels = 2;
constexpr DWORD kSamples = 4096;

IDTSoundBuffer* MakeBuffer() {
    IUnknown* unknown = nullptr;
    CDTSoundBuffer::CreateInstance(&unknown, &CLSID_DTSoundBuffer);
    IDTSoundBuffer* buffer = nullptr;
    unknown->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&buffer));
    BYTE initData[12];
    ztr::le::StoreU32(initData, kChannels);
    ztr::le::StoreU32(initData + 4, kSamples);
    ztr::le::StoreU32(initData + 8, 44100);
    buffer->Init(initData);
    return buffer;
}

void BM_SoundBufferCopyFrom(benchmark::State& state) {
    IDTSoundBuffer* source = MakeBuffer();
    IDTSoundBuffer* target = MakeBuffer();
    source->SetInterval(0, kSamples, 0.25f);
    for (auto _ : state) {
        if (FAILED(target->CopyFrom(source)))
            state.SkipWithError("CopyFrom failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kChannels * kSamples * sizeof(float));
    target->Release();
    source->Release();
}
BENCHMARK(BM_SoundBufferCopyFrom);

void BM_MemcpySameBytes(benchmark::State& state) {
    std::vector<float> source(kChannels * kSamples, 0.25f);
    std::vector<float> target(kChannels * kSamples);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(float));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kChannels * kSamples * sizeof(float));
}
BENCHMARK(BM_MemcpySameBytes);

}  // namespace

BENCHMARK_MAIN();
