// One pass of the VectorDistance block (locks, validity, the distance over the items) on two real
// 1 x n vectors, against the same distance computed by a plain loop on the same memory: the sum of
// pow(|a_i - b_i|, p) in item order and its 1/p-th power, or the largest difference. The counter
// ns_per_item is the time per item.
#include <benchmark/benchmark.h>

#include <cmath>

#include "block_test_host.h"
#include "dt_matrix.h"
#include "dt_scalar.h"
#include "platform/module.h"
#include "vector_distance.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "MathBench";

namespace {

// A real 1 x n vector object of the datatype library, filled with a pattern.
IDTMatrix* MakeVector(int n, double seed) {
    IUnknown* object = nullptr;
    CDTMatrix::CreateInstance(&object, &CLSID_DTMatrix);
    IDTMatrix* vector = nullptr;
    object->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&vector));
    ZTR_MATRIX_INIT_DATA format{1, 1, n};
    vector->Init(&format);
    double* items = nullptr;
    vector->GetDoubleMatrix(&items);
    for (int i = 0; i < n; ++i) {
        items[i] = seed + 0.001 * (i % 97) - 0.0007 * (i % 13);
    }
    return vector;
}

// The pins of one VectorDistance: two vector inputs and the scalar output, handed out without
// bookkeeping.
class PinScheduler : public blockhost::RecordingScheduler {
public:
    explicit PinScheduler(int n) : format{1, 1, n} {
        inputs[0] = MakeVector(n, 1.0);
        inputs[1] = MakeVector(n, 2.0);
        IUnknown* object = nullptr;
        CDTScalar::CreateInstance(&object, &CLSID_DTScalar);
        object->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&output));
        ZTR_SCALAR_INIT_DATA real{1};
        output->Init(&real);
    }
    ~PinScheduler() override {
        for (IDTMatrix* input : inputs) {
            input->Done();
            input->Release();
        }
        output->Done();
        output->Release();
    }
    STDMETHOD(GetInputInitData)(DWORD_PTR, int, void** pp) override {
        *pp = &format;
        return S_OK;
    }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int, void*) override { return S_OK; }
    STDMETHOD(LockInput)(DWORD_PTR, int ID, void** pp) override {
        *pp = inputs[ID];
        return S_OK;
    }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR, int, void** pp) override {
        *pp = output;
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }

    double* Items(int input) {
        double* items = nullptr;
        inputs[input]->GetDoubleMatrix(&items);
        return items;
    }
    double Distance() {
        double value = 0.0;
        output->GetDoubleValue(&value);
        return value;
    }

    ZTR_MATRIX_INIT_DATA format;
    IDTMatrix* inputs[2];
    IDTScalar* output = nullptr;
};

void CountItems(benchmark::State& state, int n) {
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BlockPass(benchmark::State& state, int degree) {
    const int n = static_cast<int>(state.range(0));
    PinScheduler scheduler(n);
    auto* block = new CVectorDistance(&CLSID_MathVectorDistance);
    block->AddRef();
    block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 1);
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_INTEGER_CAST;
    value.value.i = degree;
    block->SetParam(0, &value);
    if (block->Init() != S_OK || block->Check() != S_OK) {
        state.SkipWithError("Init or Check failed");
    }
    for (auto _ : state) {
        block->Execute(ZTREF_PASSIVE, 0);
        benchmark::DoNotOptimize(scheduler.Distance());
    }
    CountItems(state, n);
    block->Done();
    block->DisconnectFromScheduler();
    block->Release();
}

// The same distance, written out directly over the same memory.
void BM_PlainLoop(benchmark::State& state, int degree) {
    const int n = static_cast<int>(state.range(0));
    // As the block's parameter, a value the compiler cannot fold into the loop.
    benchmark::DoNotOptimize(degree);
    PinScheduler pins(n);
    const double* a = pins.Items(0);
    const double* b = pins.Items(1);
    for (auto _ : state) {
        double distance = 0.0;
        if (degree > 0) {
            double sum = 0.0;
            for (int i = 0; i < n; ++i) {
                sum += std::pow(std::fabs(a[i] - b[i]), static_cast<double>(degree));
            }
            distance = std::pow(sum, 1.0 / degree);
        } else {
            for (int i = 0; i < n; ++i) {
                const double d = std::fabs(a[i] - b[i]);
                if (d > distance) {
                    distance = d;
                }
            }
        }
        benchmark::DoNotOptimize(distance);
    }
    CountItems(state, n);
}

BENCHMARK_CAPTURE(BM_BlockPass, Manhattan, 1)->Arg(4096);
BENCHMARK_CAPTURE(BM_PlainLoop, Manhattan, 1)->Arg(4096);
BENCHMARK_CAPTURE(BM_BlockPass, Euclidean, 2)->Arg(4096);
BENCHMARK_CAPTURE(BM_PlainLoop, Euclidean, 2)->Arg(4096);
BENCHMARK_CAPTURE(BM_BlockPass, Largest, 0)->Arg(4096);
BENCHMARK_CAPTURE(BM_PlainLoop, Largest, 0)->Arg(4096);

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
