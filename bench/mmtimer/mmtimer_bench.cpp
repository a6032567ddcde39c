// Lateness of the multimedia timer at a 1 ms period, against a plain thread that sleeps to the
// same absolute deadlines with clock_nanosleep. Each firing is measured against its ideal due
// time (creation + k periods); the counters are in microseconds.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <semaphore>
#include <thread>
#include <vector>

#include "platform/mmtimer.h"

namespace {

constexpr int kFirings = 5000;
constexpr std::int64_t kPeriodNanos = 1000000;

std::int64_t MonotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

struct Lateness {
    std::int64_t start = 0;
    std::vector<std::int64_t> nanos = std::vector<std::int64_t>(kFirings);
    std::atomic<int> fired{0};
    std::binary_semaphore done{0};

    void Record(std::int64_t now) {
        const int k = fired.fetch_add(1) + 1;
        if (k <= kFirings) {
            nanos[k - 1] = now - (start + k * kPeriodNanos);
            if (k == kFirings) {
                done.release();
            }
        }
    }
};

void Report(benchmark::State& state, std::vector<std::int64_t> nanos) {
    std::sort(nanos.begin(), nanos.end());
    auto micros = [](std::int64_t n) { return static_cast<double>(n) / 1000.0; };
    state.counters["median_us"] = micros(nanos[nanos.size() / 2]);
    state.counters["p99_us"] = micros(nanos[nanos.size() * 99 / 100]);
    state.counters["max_us"] = micros(nanos.back());
}

void RecordFiring(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<Lateness*>(user)->Record(MonotonicNanos());
}

void BM_MmTimerLateness1ms(benchmark::State& state) {
    // Starts the timer thread outside the measurement.
    timeKillEvent(timeSetEvent(1000, 0, RecordFiring, 0, TIME_ONESHOT));
    std::vector<std::int64_t> nanos;
    for (auto _ : state) {
        Lateness lateness;
        lateness.start = MonotonicNanos();
        const UINT id = timeSetEvent(1, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&lateness),
                                     TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
        if (id == 0) {
            state.SkipWithError("timeSetEvent failed");
            return;
        }
        lateness.done.acquire();
        timeKillEvent(id);
        nanos = lateness.nanos;
    }
    Report(state, std::move(nanos));
}
BENCHMARK(BM_MmTimerLateness1ms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: one thread with the timer thread's scheduling request, sleeping to each
// absolute deadline in turn.
void BM_ClockNanosleepLateness1ms(benchmark::State& state) {
    std::vector<std::int64_t> nanos;
    for (auto _ : state) {
        Lateness lateness;
        std::thread sleeper([&] {
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
            sched_param param{};
            param.sched_priority = std::min(17, sched_get_priority_max(SCHED_RR));
            pthread_setschedparam(pthread_self(), SCHED_RR, &param);
            lateness.start = MonotonicNanos();
            for (int k = 1; k <= kFirings; ++k) {
                const std::int64_t due = lateness.start + k * kPeriodNanos;
                const timespec deadline{static_cast<time_t>(due / 1000000000),
                                        static_cast<long>(due % 1000000000)};
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0) {
                }
                lateness.Record(MonotonicNanos());
            }
        });
        sleeper.join();
        nanos = lateness.nanos;
    }
    Report(state, std::move(nanos));
}
BENCHMARK(BM_ClockNanosleepLateness1ms)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
