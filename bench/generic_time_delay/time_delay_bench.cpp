// A TimeDelay in steady state: a value arrives each millisecond and one falls due, with the
// queue holding 10 or 10,000 values (a delay of 10 ms or 10 s at a value a millisecond). The
// cost of a value must not grow with the values waiting; a plain deque doing the same is the
// floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>

#include "delay_queue.h"

namespace {

IZontaraDatatype* Value(std::uintptr_t n) {
    return reinterpret_cast<IZontaraDatatype*>(n + 1);
}

void BM_DelayQueueValue(benchmark::State& state) {
    const auto waiting = static_cast<DWORD>(state.range(0));
    CDelayQueue queue;
    DWORD now = 0xFFFF0000u;  // the clock wraps during the run
    for (DWORD k = 0; k < waiting; ++k, ++now)
        queue.Push(Value(k), now + waiting);
    for (auto _ : state) {
        queue.DropLate(now, 10000, [](IZontaraDatatype*) {});
        queue.Push(Value(now), now + waiting);
        benchmark::DoNotOptimize(queue.PopDue(now));
        benchmark::DoNotOptimize(queue.UntilFirstDue(now));
        ++now;
    }
}
BENCHMARK(BM_DelayQueueValue)->Arg(10)->Arg(10000);

void BM_PlainDequeValue(benchmark::State& state) {
    const auto waiting = static_cast<DWORD>(state.range(0));
    std::deque<CDelayQueue::Entry> queue;
    DWORD now = 0xFFFF0000u;
    for (DWORD k = 0; k < waiting; ++k, ++now)
        queue.push_back({Value(k), now + waiting});
    for (auto _ : state) {
        queue.push_back({Value(now), now + waiting});
        benchmark::DoNotOptimize(queue.front().pValue);
        queue.pop_front();
        ++now;
    }
}
BENCHMARK(BM_PlainDequeValue)->Arg(10)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
