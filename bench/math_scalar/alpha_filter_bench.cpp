// One pass of the AlphaFilter block (pin locks, validity, the recurrence, the output written)
// against the same recurrence written inline in the same run: with the pins locked and unlocked
// through the same scheduler client calls (the whole of the block's work without the block),
// directly on the same scalar objects (the pins already in hand), and on plain doubles (the
// arithmetic alone). Each iteration filters one sample of a square wave, so every step depends
// on the one before it.
#include <benchmark/benchmark.h>

#include "block_test_host.h"
#include "dt_scalar.h"
#include "fixed_pin_scheduler.h"
#include "platform/module.h"
#include "scalar_filters.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "MathScalarBench";

namespace {

constexpr double kAlpha = 0.2;

IDTScalar* MakeScalar() {
    // Made with no reference counted: the query takes the only one.
    IUnknown* object = nullptr;
    CDTScalar::CreateInstance(&object, &CLSID_DTScalar);
    IDTScalar* scalar = nullptr;
    object->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&scalar));
    ZTR_SCALAR_INIT_DATA format{1};
    scalar->Init(&format);
    scalar->SetDoubleValue(0.0);
    return scalar;
}

// The block's two pins, handed out without bookkeeping.
class PinScheduler : public pairedbench::FixedPinScheduler<> {
public:
    PinScheduler() : input(MakeScalar()), output(MakeScalar()) {
        inputInitData = &format;
        inputs = {input};
        outputs = {output};
    }
    ~PinScheduler() override {
        for (IDTScalar* pin : {input, output}) {
            pin->Done();
            pin->Release();
        }
    }
    PinScheduler(const PinScheduler&) = delete;
    PinScheduler& operator=(const PinScheduler&) = delete;

    ZTR_SCALAR_INIT_DATA format{1};
    IDTScalar* input;
    IDTScalar* output;
};

// A square wave of period 64 between 0 and 1.
double Sample(long i) {
    return (i & 32) != 0 ? 1.0 : 0.0;
}

// One step of the filter written out: a valid input x moves y by Alpha of the way to x.
inline void Step(IDTScalar* input, IDTScalar* output, double& y, bool& first) {
    LONG valid = FALSE;
    input->GetValidFlag(&valid);
    if (valid) {
        double x = 0.0;
        input->GetDoubleValue(&x);
        y = first ? x : (x - y) * kAlpha + y;
        first = false;
        output->SetDoubleValue(y);
    }
}

// An AlphaFilter connected to the pins and initialised, for the benchmark's life.
class ConnectedFilter {
public:
    explicit ConnectedFilter(PinScheduler& scheduler)
        : block(new CAlphaFilter(&CLSID_MathAlphaFilter)) {
        block->AddRef();
        block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 1);
        ZTR_PARAM_VALUE value{};
        value.castType = ZTRP_DOUBLE_CAST;
        value.value.d = kAlpha;
        block->SetParam(0, &value);
        initialised = block->Init() == S_OK && block->Check() == S_OK;
    }
    ~ConnectedFilter() {
        block->Done();
        block->DisconnectFromScheduler();
        block->Release();
    }

    CAlphaFilter* block;
    bool initialised = false;
};

void BM_BlockPass(benchmark::State& state) {
    PinScheduler scheduler;
    ConnectedFilter filter(scheduler);
    if (!filter.initialised) {
        state.SkipWithError("Init failed");
    }
    long i = 0;
    for (auto _ : state) {
        scheduler.input->SetDoubleValue(Sample(i++));
        filter.block->Execute(ZTREF_PASSIVE, 0);
    }
    double y = 0.0;
    scheduler.output->GetDoubleValue(&y);
    benchmark::DoNotOptimize(y);
}

// The recurrence inline with the pins locked through the same scheduler client calls.
void BM_InlineWithPinLocks(benchmark::State& state) {
    PinScheduler scheduler;
    ConnectedFilter filter(scheduler);
    CAlphaFilter* client = filter.block;
    double y = 0.0;
    bool first = true;
    long i = 0;
    for (auto _ : state) {
        scheduler.input->SetDoubleValue(Sample(i++));
        auto* input = static_cast<IDTScalar*>(client->LockInput(0));
        auto* output = static_cast<IDTScalar*>(client->LockOutput(0));
        Step(input, output, y, first);
        client->UnlockOutput(0);
        client->UnlockInput(0);
    }
    benchmark::DoNotOptimize(y);
}

// The recurrence inline on the same objects, the pins already in hand.
void BM_InlineOnScalars(benchmark::State& state) {
    PinScheduler pins;
    IDTScalar* input = pins.input;
    IDTScalar* output = pins.output;
    double y = 0.0;
    bool first = true;
    long i = 0;
    for (auto _ : state) {
        input->SetDoubleValue(Sample(i++));
        Step(input, output, y, first);
    }
    benchmark::DoNotOptimize(y);
}

// The arithmetic alone.
void BM_InlineOnDoubles(benchmark::State& state) {
    double y = 0.0;
    long i = 0;
    for (auto _ : state) {
        const double x = Sample(i++);
        benchmark::DoNotOptimize(x);
        y = (x - y) * kAlpha + y;
        benchmark::DoNotOptimize(y);
    }
}

BENCHMARK(BM_BlockPass);
BENCHMARK(BM_InlineWithPinLocks);
BENCHMARK(BM_InlineOnScalars);
BENCHMARK(BM_InlineOnDoubles);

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
