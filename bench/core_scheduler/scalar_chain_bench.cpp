// The chain of scalar_chain.h, its passes run on the benchmark's thread while the scheduler's
// thread waits for a wake that never comes: a pass of its scheduler stands beside the same
// additions done in a plain loop over the same scalar objects, and beside the blocks' own Execute
// called directly, so that the engine's own cost per block and per pass shows.
#include <benchmark/benchmark.h>
#include <time.h>

#include <vector>

#include "scalar_chain.h"
#include "zontara/core/scheduler_services.h"

namespace {

using scalarchain::ScalarChain;

// Seconds per passive block of the chain (shown with an SI prefix: "5n" is 5 ns).
void SetTimePerPassiveBlock(benchmark::State& state) {
    state.counters["time_per_block"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool Prepare(benchmark::State& state, ScalarChain& chain) {
    if (!scalarchain::EnvironmentReady() || !chain.Ready()) {
        state.SkipWithError("the chain did not lock and start");
        return false;
    }
    return true;
}

// The engine's pass: the source, then every adder whose input received new data.
void BM_ScalarChainPass(benchmark::State& state) {
    ScalarChain chain(static_cast<int>(state.range(0)));
    if (!Prepare(state, chain))
        return;
    CScheduler& scheduler = chain.Scheduler();
    double dPasses = 0.0;
    for (auto _ : state) {
        scheduler.ExecutePass();
        dPasses += 1.0;
    }
    if (chain.LastValue() != dPasses)
        state.SkipWithError("the value did not reach the end of the chain");
    if (state.range(0) > 0)
        SetTimePerPassiveBlock(state);
}

// The same additions on the same objects, with no block and no engine between them.
void BM_ScalarChainPlainLoop(benchmark::State& state) {
    ScalarChain chain(static_cast<int>(state.range(0)));
    if (!Prepare(state, chain))
        return;
    const size_t nBlocks = chain.Blocks().size();
    std::vector<IDTScalar*> outputs;
    for (size_t i = 0; i < nBlocks; ++i)
        outputs.push_back(chain.Output(i));
    double dCount = 0.0;
    for (auto _ : state) {
        outputs[0]->SetDoubleValue(++dCount);
        for (size_t i = 1; i < nBlocks; ++i) {
            double dValue = 0.0;
            outputs[i - 1]->GetDoubleValue(&dValue);
            outputs[i]->SetDoubleValue(dValue + 0.0);
        }
    }
    if (chain.LastValue() != dCount)
        state.SkipWithError("the value did not reach the end of the chain");
    if (state.range(0) > 0)
        SetTimePerPassiveBlock(state);
}

// The blocks' own Execute, called in chain order without the scheduler: what the blocks cost
// through the SDK and the scheduler interface, without the pass around them.
void BM_ScalarChainDirectExecute(benchmark::State& state) {
    ScalarChain chain(static_cast<int>(state.range(0)));
    if (!Prepare(state, chain))
        return;
    std::vector<IZontaraBlock*> blocks;
    for (CBlockInstance* pBlock : chain.Blocks())
        blocks.push_back(pBlock->GetBlock());
    for (auto _ : state) {
        for (IZontaraBlock* pBlock : blocks)
            benchmark::DoNotOptimize(pBlock->Execute(0, 0));
    }
    if (state.range(0) > 0)
        SetTimePerPassiveBlock(state);
}

// The one clock read every pass makes (its pass time), part of the fixed cost of a pass: the
// engine's clock, on the time-stamp counter where the kernel keeps time on it.
void BM_SystemTimeStamp(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GetDefaultSchedulerServices()->GetTimeStamp());
}
BENCHMARK(BM_SystemTimeStamp);

// The same time read from the system clock itself, as the pass read it before the counter.
void BM_MonotonicClockRead(benchmark::State& state) {
    for (auto _ : state) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        benchmark::DoNotOptimize(now);
    }
}
BENCHMARK(BM_MonotonicClockRead);

BENCHMARK(BM_ScalarChainPass)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_ScalarChainPlainLoop)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_ScalarChainDirectExecute)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
