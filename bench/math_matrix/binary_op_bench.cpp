// One pass of the matrix BinaryOp block (locks, validity, the operation over the entries) on two
// real n x n matrices, against the same operation done directly on the same memory: Eigen's sum and
// product, compiled for this processor while the block chooses its product's version at run time,
// and for the product also a plain loop summing each entry from k = 0 up (what the block did
// before it multiplied in tiles). The counter ns_per_entry is the time per output entry.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <vector>

#include "math_pins.h"
#include "matrix_arithmetic.h"

namespace {

enum { kAdd = 0, kMolt = 2 };

// The pins of one BinaryOp: two real n x n inputs and the output.
class PinScheduler : public mathbench::PinScheduler<2, 1> {
public:
    explicit PinScheduler(int n) {
        format = {1, n, n};
        pins[0] = mathbench::MakeRealMatrix(n, n, 1.0);
        pins[1] = mathbench::MakeRealMatrix(n, n, 2.0);
        pins[2] = mathbench::MakeRealMatrix(n, n, 0.0);
        inputs = {pins[0], pins[1]};
        outputs = {pins[2]};
    }
    ~PinScheduler() override {
        for (IDTMatrix* pin : pins) {
            pin->Done();
            pin->Release();
        }
    }

    double* Entries(int pin) { return mathbench::RealEntries(pins[pin]); }

    IDTMatrix* pins[3];
};

void CountEntries(benchmark::State& state, int n) {
    mathbench::CountTimePer(state, "ns_per_entry", static_cast<double>(n) * n);
}

void BM_BlockPass(benchmark::State& state, int operation) {
    const int n = static_cast<int>(state.range(0));
    PinScheduler scheduler(n);
    mathbench::BlockOnPins<CMatrixBinaryOp> block(CLSID_MathMatrixBinaryOp, &scheduler, operation);
    if (!block.Ready()) {
        state.SkipWithError("Init failed");
    }
    for (auto _ : state) {
        block.Pass();
        benchmark::DoNotOptimize(scheduler.Entries(2)[0]);
    }
    CountEntries(state, n);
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

// The plain loop summing each entry from k = 0 up, directly on the same memory.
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
