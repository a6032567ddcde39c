// A 1 ms polling timer through the engine's timer service, next to the same timer made directly
// on the platform's system timer. Each run takes 10,000 firings in the call-back, on the timer
// thread. Firing k is measured against the ideal time of the first firing + k ms; counters are in
// microseconds.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <semaphore>
#include <vector>

#include "platform/clock.h"
#include "platform/mmtimer.h"
#include "zontara/core/engine_clock.h"
#include "zontara/core/mm_timer_service.h"

namespace {

constexpr int kFirings = 10000;
constexpr std::int64_t kPeriodNanos = 1000000;

std::int64_t MonotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

struct Firings {
    std::vector<std::int64_t> at = std::vector<std::int64_t>(kFirings);
    std::atomic<int> count{0};
    std::binary_semaphore done{0};

    void Record() {
        const int k = count.fetch_add(1);
        if (k < kFirings) {
            at[static_cast<std::size_t>(k)] = MonotonicNanos();
            if (k + 1 == kFirings) {
                done.release();
            }
        }
    }
};

void RecordFiring(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<Firings*>(user)->Record();
}

void Report(benchmark::State& state, const Firings& firings) {
    const std::vector<std::int64_t>& at = firings.at;
    std::vector<std::int64_t> lateness(at.size());
    for (std::size_t k = 0; k < at.size(); ++k) {
        lateness[k] = at[k] - (at[0] + static_cast<std::int64_t>(k) * kPeriodNanos);
    }
    std::sort(lateness.begin(), lateness.end());
    const auto micros = [](double nanos) { return nanos / 1000.0; };
    state.counters["mean_period_us"] =
        micros(static_cast<double>(at.back() - at.front()) / static_cast<double>(kFirings - 1));
    state.counters["median_late_us"] = micros(static_cast<double>(lateness[lateness.size() / 2]));
    state.counters["p99_late_us"] =
        micros(static_cast<double>(lateness[lateness.size() * 99 / 100]));
    state.counters["max_late_us"] = micros(static_cast<double>(lateness.back()));
}

// The engine's set-up at start and at a patch's initialisation: the counter's frequency, then
// the keep-alive call that switches the catch-up sweep on.
CPatchData* LockBenchPatch() {
    static int patch;
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    SetPerformanceFrequency(frequency.QuadPart);
    auto* pPatch = reinterpret_cast<CPatchData*>(&patch);
    timeKeepAliveEx(pPatch);
    return pPatch;
}

enum class Kind { Service, Platform };

UINT StartTimer(Kind kind, CPatchData* patch, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags) {
    return kind == Kind::Service ? timeSetEventEx(1, 1, proc, user, flags, 1, 0, patch)
                                 : timeSetEvent(1, 1, proc, user, flags);
}

void StopTimer(Kind kind, UINT id) {
    if (kind == Kind::Service) {
        timeKillEventEx(id);
    } else {
        timeKillEvent(id);
    }
}

void BM_CallBack1ms(benchmark::State& state, Kind kind) {
    CPatchData* const patch = LockBenchPatch();
    for (auto _ : state) {
        Firings firings;
        const UINT id = StartTimer(kind, patch, RecordFiring, reinterpret_cast<DWORD_PTR>(&firings),
                                   TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
        if (id == 0) {
            state.SkipWithError("the timer did not start");
            break;
        }
        firings.done.acquire();
        StopTimer(kind, id);
        Report(state, firings);
    }
    timeKillAllEventsEx(patch);
}

BENCHMARK_CAPTURE(BM_CallBack1ms, Service, Kind::Service)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CallBack1ms, Platform, Kind::Platform)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
