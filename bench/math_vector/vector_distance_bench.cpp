// One pass of the VectorDistance block (locks, validity, the distance over the items) on two real
// 1 x n vectors, against the same distance computed by a plain loop on the same memory: the sum of
// pow(|a_i - b_i|, p) in item order and its 1/p-th power, or the largest difference. The counter
// ns_per_item is the time per item.
#include <benchmark/benchmark.h>

#include <cmath>

#include "dt_scalar.h"
#include "math_pins.h"
#include "vector_distance.h"

namespace {

// The pins of one VectorDistance: two real 1 x n vectors and the real scalar output.
class PinScheduler : public mathbench::PinScheduler<2, 1> {
public:
    explicit PinScheduler(int n) {
        format = {1, 1, n};
        vectors[0] = mathbench::MakeRealMatrix(1, n, 1.0);
        vectors[1] = mathbench::MakeRealMatrix(1, n, 2.5);
        IUnknown* object = nullptr;
        CDTScalar::CreateInstance(&object, &CLSID_DTScalar);
        object->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&distance));
        ZTR_SCALAR_INIT_DATA real{1};
        distance->Init(&real);
        inputs = {vectors[0], vectors[1]};
        outputs = {distance};
    }
    ~PinScheduler() override {
        for (IDTMatrix* vector : vectors) {
            vector->Done();
            vector->Release();
        }
        distance->Done();
        distance->Release();
    }

    double* Items(int input) { return mathbench::RealEntries(vectors[input]); }
    double Distance() {
        double value = 0.0;
        distance->GetDoubleValue(&value);
        return value;
    }

    IDTMatrix* vectors[2];
    IDTScalar* distance = nullptr;
};

void CountItems(benchmark::State& state, int n) {
    mathbench::CountTimePer(state, "ns_per_item", n);
}

void BM_BlockPass(benchmark::State& state, int degree) {
    const int n = static_cast<int>(state.range(0));
    PinScheduler scheduler(n);
    mathbench::BlockOnPins<CVectorDistance> block(CLSID_MathVectorDistance, &scheduler, degree);
    if (!block.Ready()) {
        state.SkipWithError("Init or Check failed");
    }
    for (auto _ : state) {
        block.Pass();
        benchmark::DoNotOptimize(scheduler.Distance());
    }
    CountItems(state, n);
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
