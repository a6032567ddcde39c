// One pass of the scalar Generator set to a sine (the time since its start, the waveform, the
// output's lock, valid flag, value and unlock) against the same sine computed inline from the
// same clock and stored in the same scalar object. The clock advances one millisecond per pass.
#include <benchmark/benchmark.h>

#include "block_test_host.h"
#include "dt_scalar.h"
#include "math_clsids.h"
#include "platform/module.h"
#include "scalar_generator.h"
#include "scalar_waveform.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "MathBench";

namespace {

// The Generator's ID for its signal type and its first waveform parameter.
enum { kSignal = 2, kAmplitude = 3, kFrequency = 4 };

// The output pin and a clock, handed out without bookkeeping.
class PinScheduler : public blockhost::RecordingScheduler {
public:
    PinScheduler() {
        IUnknown* object = nullptr;
        CDTScalar::CreateInstance(&object, &CLSID_DTScalar);
        // The object starts without a reference: the query gives the first one.
        object->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&output));
        ZTR_SCALAR_INIT_DATA format{1};
        output->Init(&format);
    }
    ~PinScheduler() override {
        output->Done();
        output->Release();
    }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int, void*) override { return S_OK; }
    STDMETHOD(SetPollingTime)(DWORD_PTR, DWORD) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR, int, void** pp) override {
        *pp = output;
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(GetSystemTimeStamp)(DWORD_PTR, DWORD* pTime) override {
        *pTime = ++now;
        return S_OK;
    }

    IDTScalar* output = nullptr;
    DWORD now = 0;
};

void SetInt(CScalarGenerator* block, int ID, int value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_INTEGER_CAST;
    v.value.i = value;
    block->SetParam(ID, &v);
}

void SetDouble(CScalarGenerator* block, int ID, double value) {
    ZTR_PARAM_VALUE v{};
    v.castType = ZTRP_DOUBLE_CAST;
    v.value.d = value;
    block->SetParam(ID, &v);
}

void BM_GeneratorPass(benchmark::State& state) {
    PinScheduler scheduler;
    auto* block = new CScalarGenerator(&CLSID_MathScalarGenerator);
    block->AddRef();
    block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 1);
    SetInt(block, kSignal, CScalarGenerator::kSine);
    SetDouble(block, kAmplitude, 2.0);
    SetDouble(block, kFrequency, 3.0);
    if (block->Init() != S_OK || block->Start() != S_OK) {
        state.SkipWithError("Init or Start failed");
    }
    for (auto _ : state) {
        block->Execute(ZTREF_ACTIVE_POLLING, 0);
        double value = 0.0;
        scheduler.output->GetDoubleValue(&value);
        benchmark::DoNotOptimize(value);
    }
    block->DisconnectFromScheduler();
    block->Release();
}

// The same sine from the same clock, written to the same object directly.
void BM_InlineSine(benchmark::State& state) {
    PinScheduler scheduler;
    DWORD start = 0;
    scheduler.GetSystemTimeStamp(0, &start);
    for (auto _ : state) {
        DWORD now = 0;
        scheduler.GetSystemTimeStamp(0, &now);
        const double elapsed = static_cast<double>(static_cast<DWORD>(now - start));
        scheduler.output->SetValidFlag(TRUE);
        scheduler.output->SetDoubleValue(ztr::math::SineWave(2.0, 3.0, 0.0, elapsed));
        double value = 0.0;
        scheduler.output->GetDoubleValue(&value);
        benchmark::DoNotOptimize(value);
    }
}

BENCHMARK(BM_GeneratorPass);
BENCHMARK(BM_InlineSine);

}  // namespace

int main(int argc, char** argv) {
    // The program is the library: it starts the SDK as a plug-in does when it loads.
    ZtrInitSDK(ZTR_THIS_MODULE());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZtrDoneSDK();
    return 0;
}
