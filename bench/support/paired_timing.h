// Two pieces of work timed side by side in one loop, so that both see the same load: the block's
// pass (the benchmark's manual time) and the same work done directly, reported as the direct
// side's time per iteration and the ratio of the two.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace pairedbench {

inline void RunPair(benchmark::State& state, const std::function<void()>& block,
                    const std::function<void()>& direct,
                    const std::string& directCounter = "cv_ns") {
    using Clock = std::chrono::steady_clock;
    double blockSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        block();
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        direct();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double blockTime = std::chrono::duration<double>(middle - start).count();
        blockSeconds += blockTime;
        directSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(blockTime);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && directSeconds > 0) {
        state.counters[directCounter] = directSeconds / n * 1e9;
        state.counters["ratio"] = blockSeconds / directSeconds;
    }
}

}  // namespace pairedbench
