// A block's pass and the same work done directly, alternated in rounds of a few calls each within
// one benchmark, so that a change in the machine's load (other programs share it) weighs on both
// alike: steadier than two benchmarks run one after the other. The counters give each side's time
// per call ("host_ns", "direct_ns") and their ratio ("host_over_direct").
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace pairedbench {

template <class Host, class Direct>
void RunAlternatingRounds(benchmark::State& state, int round, Host&& host, Direct&& direct) {
    using Clock = std::chrono::steady_clock;
    Clock::duration hostTime{};
    Clock::duration directTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int k = 0; k < round; ++k) {
            host();
            benchmark::ClobberMemory();
        }
        const Clock::time_point middle = Clock::now();
        for (int k = 0; k < round; ++k) {
            direct();
            benchmark::ClobberMemory();
        }
        hostTime += middle - start;
        directTime += Clock::now() - middle;
    }
    const double calls = static_cast<double>(state.iterations()) * round;
    state.counters["host_ns"] = std::chrono::duration<double, std::nano>(hostTime).count() / calls;
    state.counters["direct_ns"] =
        std::chrono::duration<double, std::nano>(directTime).count() / calls;
    state.counters["host_over_direct"] =
        static_cast<double>(hostTime.count()) / static_cast<double>(directTime.count());
}

}  // namespace pairedbench
