// A 640 x 480 BGR frame published by a block to a consumer on another scheduler: LockOutput and
// UnlockOutput with the channel's refresh. A consumer that reads the output's object under the
// channel lock costs only the lock; one that works in place reads a copy of its own, refreshed
// with CopyFrom at every publication, which should cost about what memcpy of the bytes does.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "dt_image.h"
#include "platform/com.h"
#include "platform/module.h"
#include "zontara/core/channel.h"
#include "zontara/core/channel_block.h"
#include "zontara/core/datatype_type.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "ChannelBench";

namespace {

constexpr ZTR_IMAGE_INIT_DATA kFrame = {640, 480, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0};

// The image class served in-process, so that the catalog's datatype makes real image objects.
class ImageFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override {
        if (pOuter != nullptr)
            return CLASS_E_NOAGGREGATION;
        IUnknown* pObject = nullptr;
        const HRESULT hr = CDTImage::CreateInstance(&pObject, &CLSID_DTImage);
        if (FAILED(hr))
            return hr;
        // The new object has no reference yet: the query gives it its first.
        return pObject->QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

// A block at either end of the link: one image pin, its own scheduler.
class BenchBlock : public IChannelBlock {
public:
    BenchBlock(CScheduler* pScheduler, CDatatypeType* pImage, bool bInPlace)
        : m_pScheduler(pScheduler), m_pImage(pImage) {
        m_input = {nullptr, CLSID_DTImage, IID_IDTImage, 0, 0};
        m_output = {nullptr, CLSID_DTImage, IID_IDTImage, bInPlace ? 0 : -1, -1, 0, 0};
    }
    int GetNumInputs() const override { return 1; }
    int GetNumOutputs() const override { return 1; }
    const ZTR_INPUT_INFO* GetInputInfo(int) const override { return &m_input; }
    ZTR_OUTPUT_INFO* GetOutputInfo(int) override { return &m_output; }
    const ZTR_PARAM_INFO* GetParamInfo(int) const override { return nullptr; }
    int GetNumParams() const override { return 0; }
    CChannelConsumer* GetInputConnection(int) const override { return m_pConnection; }
    void SetInputConnection(int, CChannelConsumer* pConnection) override {
        m_pConnection = pConnection;
    }
    CChannel* GetOutputChannel(int) const override { return nullptr; }
    CScheduler* GetScheduler() const override { return m_pScheduler; }
    CDatatypeType* FindDatatype(REFCLSID) const override { return m_pImage; }
    const std::string& GetName() const override { return m_strName; }
    void Message(const char*, int) const override {}
    void PostParamChanged(int) const override {}
    HRESULT SetParam(int, const CParamValue&) override { return S_OK; }
    void QueueParamChange(int, const CParamValue&) override {}
    void PushParamSample(int, const CParamValue&) override {}

private:
    CScheduler* m_pScheduler;
    CDatatypeType* m_pImage;
    std::string m_strName = "bench";
    ZTR_INPUT_INFO m_input{};
    ZTR_OUTPUT_INFO m_output{};
    CChannelConsumer* m_pConnection = nullptr;
};

char g_producerScheduler;
char g_consumerScheduler;

std::size_t FrameBytes(void* pImage) {
    void* pIpl = nullptr;
    static_cast<IDTImage*>(pImage)->GetIplImage(&pIpl);
    return static_cast<std::size_t>(static_cast<IplImage*>(pIpl)->imageSize);
}

// Publishes frames to one consumer on another scheduler; bInPlaceConsumer gives it a copy.
void PublishFrames(benchmark::State& state, bool bInPlaceConsumer) {
    CDatatypeType image(CLSID_DTImage, "Imaging.Image", nullptr);
    BenchBlock producer(reinterpret_cast<CScheduler*>(&g_producerScheduler), &image, false);
    BenchBlock consumer(reinterpret_cast<CScheduler*>(&g_consumerScheduler), &image,
                        bInPlaceConsumer);
    CChannel channel(&producer, 0);
    channel.AddConsumer(&consumer, CHANNEL_INPUT_LINK, 0);
    BYTE record[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(kFrame, record);
    if (!channel.Init(record)) {
        state.SkipWithError("the channel cannot be initialised");
        return;
    }
    DWORD dwTime = 0;
    for (auto _ : state) {
        void* pImage = channel.LockOutput();
        benchmark::DoNotOptimize(pImage);
        benchmark::DoNotOptimize(channel.UnlockOutput(++dwTime));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * FrameBytes(channel.GetOutputInterface())));
    channel.Release();
}

void BM_PublishFrameToCopyOnOtherScheduler(benchmark::State& state) {
    PublishFrames(state, true);
}
BENCHMARK(BM_PublishFrameToCopyOnOtherScheduler);

void BM_PublishFrameSharedWithOtherScheduler(benchmark::State& state) {
    PublishFrames(state, false);
}
BENCHMARK(BM_PublishFrameSharedWithOtherScheduler);

void BM_MemcpyFrame(benchmark::State& state) {
    const std::size_t bytes = 640 * 480 * 3;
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
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    static ImageFactory factory;
    DWORD dwCookie = 0;
    CoRegisterClassObject(CLSID_DTImage, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &dwCookie);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoRevokeClassObject(dwCookie);
    CoUninitialize();
    return 0;
}
