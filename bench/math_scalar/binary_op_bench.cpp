// The BinaryOp block's pass (two scalar pins read, the operation chosen, the output written)
// against the same addition written inline on the same scalar objects, in the same run: with every
// pin call through the scheduler interface, and on the pins a running engine scheduler shows the
// block, as it runs in a patch. A thousand passes an iteration, so that the clock reads around them
// cost nothing.
#include <benchmark/benchmark.h>

#include "arithmetic_blocks.h"
#include "block_test_host.h"
#include "dt_scalar.h"
#include "fixed_pin_scheduler.h"
#include "paired_timing.h"
#include "shown_pins.h"

namespace {

constexpr int kPassesPerIteration = 1000;

IDTScalar* MakeReal(double value) {
    // Made with no reference counted: the query takes the only one.
    IUnknown* object = nullptr;
    CDTScalar::CreateInstance(&object, &CLSID_DTScalar);
    IDTScalar* scalar = nullptr;
    object->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&scalar));
    ZTR_SCALAR_INIT_DATA format{1};
    scalar->Init(&format);
    scalar->SetDoubleValue(value);
    scalar->SetValidFlag(TRUE);
    return scalar;
}

// shown: the scheduler shows the block its pins once Init and Check are done.
void BinaryOpPassVsInlineAdd(benchmark::State& state, bool shown) {
    IDTScalar* first = MakeReal(1.5);
    IDTScalar* second = MakeReal(2.25);
    IDTScalar* output = MakeReal(0.0);
    ZTR_SCALAR_INIT_DATA format{1};
    blockhost::PinsOfferingScheduler<pairedbench::FixedPinScheduler<2, 1>> scheduler;
    scheduler.inputInitData = &format;
    scheduler.inputs = {first, second};
    scheduler.outputs = {output};
    blockhost::ShownPins<2, 1> pins;
    pins.SetInput(0, first);
    pins.SetInput(1, second);
    pins.SetOutput(0, output);
    blockhost::RecordingManager manager{1};
    auto* block = new CBinaryOp;
    block->AddRef();
    block->ConnectToManager(static_cast<IZontaraManager*>(&manager), 1);
    block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
    if (block->Init() != S_OK || block->Check() != S_OK) {
        state.SkipWithError("BinaryOp did not initialise");
    } else {
        if (shown)
            scheduler.Show(pins.Header());
        pairedbench::RunPair(
            state,
            [&] {
                for (int i = 0; i < kPassesPerIteration; ++i)
                    block->Execute(0, 0);
            },
            [&] {
                for (int i = 0; i < kPassesPerIteration; ++i) {
                    LONG valid = FALSE;
                    double a = 0.0;
                    double b = 0.0;
                    first->GetValidFlag(&valid);
                    first->GetDoubleValue(&a);
                    second->GetValidFlag(&valid);
                    second->GetDoubleValue(&b);
                    output->SetDoubleValue(a + b);
                    output->SetValidFlag(valid);
                }
            },
            "inline_ns");
        double result = 0.0;
        output->GetDoubleValue(&result);
        if (result != 3.75)
            state.SkipWithError("BinaryOp did not add");
        if (shown && pins.outputs[0].dwCounter.load() != state.iterations() * kPassesPerIteration)
            state.SkipWithError("BinaryOp did not publish on the shown pins");
        scheduler.Show(nullptr);
    }
    block->Done();
    block->DisconnectFromScheduler();
    block->DisconnectFromManager();
    block->Release();
    for (IDTScalar* scalar : {first, second, output}) {
        scalar->Done();
        scalar->Release();
    }
}
void BM_BinaryOpPassVsInlineAdd(benchmark::State& state) {
    BinaryOpPassVsInlineAdd(state, false);
}
BENCHMARK(BM_BinaryOpPassVsInlineAdd)->UseManualTime();

void BM_BinaryOpOnShownPinsVsInlineAdd(benchmark::State& state) {
    BinaryOpPassVsInlineAdd(state, true);
}
BENCHMARK(BM_BinaryOpOnShownPinsVsInlineAdd)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
