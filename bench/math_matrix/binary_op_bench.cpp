// One pass of the matrix BinaryOp block (locks, validity, the operation over the entries) on two
// real n x n matrices, against the same operation done directly on the same memory: Eigen's sum and
// product, and for the product also the plain loop in the block's own summation order (each
// entry summed from k = 0 up, which fixes its bits; Eigen's product sums in another order). The
// counter ns_per_entry is the time per output entry.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <vector>

#include "block_test_host.h"
#include "dt_matrix.h"
#include "matrix_arithmetic.h"
#include "platform/module.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "MathBench";

namespace {

enum { kAdd = 0, kMolt = 2 };

// A real n x n matrix object of the datatype library, filled with a pattern.
IDTMatrix* MakeMatrix(int n, double seed) {
    IUnknown* object = nullptr;
    CDTMatrix::CreateInstance(&object, &CLSID_DTMatrix);
    IDTMatrix* matrix = nullptr;
    object->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&matrix));
    ZTR_MATRIX_INIT_DATA format{1, n, n};
    matrix->Init(&format);
    double* entries = nullptr;
    matrix->GetDoubleMatrix(&entries);
    for (int i = 0; i < n * n; ++i) {
        entries[i] = seed + 0.001 * (i % 97);
    }
    return matrix;
}

// The pins of one BinaryOp: two inputs and the output, handed out without bookkeeping.
class PinScheduler : public blockhost::RecordingScheduler {
public:
    explicit PinScheduler(int n) : format{1, n, n} {
        pins[0] = MakeMatrix(n, 1.0);
        pins[1] = MakeMatrix(n, 2.0);
        pins[2] = MakeMatrix(n, 0.0);
    }
    ~PinScheduler() override {
        for (IDTMatrix* pin : pins) {
            pin->Done();
            pin->Release();
        }
    }
    STDMETHOD(GetInputInitData)(DWORD_PTR, int, void** pp) override {
        *pp = &format;
        return S_OK;
    }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int, void*) override { return S_OK; }
    STDMETHOD(LockInput)(DWORD_PTR, int ID, void** pp) override {
        *pp = pins[ID];
        return S_OK;
    }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR, int, void** pp) override {
        *pp = pins[2];
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }

    double* Entries(int pin) {
        double* entries = nullptr;
        pins[pin]->GetDoubleMatrix(&entries);
        return entries;
    }

    ZTR_MATRIX_INIT_DATA format;
    IDTMatrix* pins[3];
};

void CountEntries(benchmark::State& state, int n) {
    state.counters["ns_per_entry"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BlockPass(benchmark::State& state, int operation) {
    const int n = static_cast<int>(state.range(0));
    PinScheduler scheduler(n);
    auto* block = new CMatrixBinaryOp(&CLSID_MathMatrixBinaryOp);
    block->AddRef();
    block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 1);
    ZTR_PARAM_VALUE value{};
    value.castType = ZTRP_INTEGER_CAST;
    value.value.i = operation;
    block->SetParam(0, &value);
    if (block->Init() != S_OK) {
        state.SkipWithError("Init failed");
    }
    for (auto _ : state) {
        block->Execute(ZTREF_PASSIVE, 0);
        benchmark::DoNotOptimize(scheduler.Entries(2)[0]);
    }
    CountEntries(state, n);
    block->Done();
    block->DisconnectFromScheduler();
    block->Release();
}

using Map = Eigen::Map<Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>;

void BM_EigenSum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PinScheduler pins(n);
    Map a(pins.Entries(0), n, n), b(pins.Entries(1), n, n), out(pins.Entries(2), n, n);
    for (auto _ : state) {
        out.array() = a.array() + b.array();
        benchmark::DoNotOptimize(out(0, 0));
    }
    CountEntries(state, n);
}

void BM_EigenProduct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PinScheduler pins(n);
    Map a(pins.Entries(0), n, n), b(pins.Entries(1), n, n), out(pins.Entries(2), n, n);
    for (auto _ : state) {
        out.noalias() = a * b;
        benchmark::DoNotOptimize(out(0, 0));
    }
    CountEntries(state, n);
}

// The plain loop in the block's summation order, directly on the same memory.
void BM_PlainOrderedProduct(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PinScheduler pins(n);
    const double* a = pins.Entries(0);
    const double* b = pins.Entries(1);
    double* out = pins.Entries(2);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            double* row = out + static_cast<long>(i) * n;
            for (int j = 0; j < n; ++j) {
                row[j] = 0.0;
            }
            for (int k = 0; k < n; ++k) {
                const double aik = a[static_cast<long>(i) * n + k];
                const double* bk = b + static_cast<long>(k) * n;
                for (int j = 0; j < n; ++j) {
                    row[j] += aik * bk[j];
                }
            }
        }
        benchmark::DoNotOptimize(out[0]);
    }
    CountEntries(state, n);
}

BENCHMARK_CAPTURE(BM_BlockPass, Add, kAdd)->Arg(64)->Arg(512);
BENCHMARK(BM_EigenSum)->Arg(64)->Arg(512);
BENCHMARK_CAPTURE(BM_BlockPass, Molt, kMolt)->Arg(64)->Arg(512);
BENCHMARK(BM_EigenProduct)->Arg(64)->Arg(512);
BENCHMARK(BM_PlainOrderedProduct)->Arg(64)->Arg(512);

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
