// Ping-pong between two threads: the measuring thread wakes its partner and waits to be woken
// back. Each iteration's time is one round trip, that is two wake-ups; the counters give the
// median and 99th percentile of the round trip and the median of one wake-up (half of it) in
// microseconds.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sync.h"
#include "platform/thread.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double>& samples, double fraction) {
    const auto at = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                     samples.end());
    return samples[at];
}

// Runs the benchmark loop around one round trip and reports the figures.
template <typename RoundTrip>
void Measure(benchmark::State& state, RoundTrip roundTrip) {
    std::vector<double> microseconds;
    microseconds.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = Clock::now();
        roundTrip();
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        if (microseconds.size() < microseconds.capacity()) {
            microseconds.push_back(took.count() * 1e6);
        }
    }
    if (microseconds.empty()) {
        return;
    }
    const double median = Percentile(microseconds, 0.5);
    state.counters["rt_median_us"] = median;
    state.counters["rt_p99_us"] = Percentile(microseconds, 0.99);
    state.counters["wake_median_us"] = median / 2;
}

void BM_EventPingPong(benchmark::State& state) {
    HANDLE ping = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE pong = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> stop{false};
    struct Pair {
        HANDLE ping, pong;
        std::atomic<bool>* stop;
    } pair{ping, pong, &stop};
    HANDLE partner = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto& p = *static_cast<Pair*>(parameter);
            while (WaitForSingleObject(p.ping, INFINITE) == WAIT_OBJECT_0 && !*p.stop) {
                SetEvent(p.pong);
            }
            return 0;
        },
        &pair, 0, nullptr);
    Measure(state, [&] {
        SetEvent(ping);
        WaitForSingleObject(pong, INFINITE);
    });
    stop = true;
    SetEvent(ping);
    WaitForSingleObject(partner, INFINITE);
    CloseHandle(partner);
    CloseHandle(ping);
    CloseHandle(pong);
}
BENCHMARK(BM_EventPingPong)->UseManualTime()->MinTime(2.0);

void BM_ConditionVariablePingPong(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable changed;
    int turn = 0;  // 1: partner's turn, 0: measuring thread's, -1: stop
    std::thread partner([&] {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return turn != 0; });
            if (turn < 0) {
                return;
            }
            turn = 0;
            changed.notify_all();
        }
    });
    Measure(state, [&] {
        std::unique_lock lock(mutex);
        turn = 1;
        changed.notify_all();
        changed.wait(lock, [&] { return turn == 0; });
    });
    {
        std::lock_guard lock(mutex);
        turn = -1;
    }
    changed.notify_all();
    partner.join();
}
BENCHMARK(BM_ConditionVariablePingPong)->UseManualTime()->MinTime(2.0);

void Signal(int fd) {
    const std::uint64_t one = 1;
    benchmark::DoNotOptimize(write(fd, &one, sizeof one));
}

void Await(int fd) {
    pollfd entry{fd, POLLIN, 0};
    poll(&entry, 1, -1);
    std::uint64_t count = 0;
    benchmark::DoNotOptimize(read(fd, &count, sizeof count));
}

void BM_EventfdPollPingPong(benchmark::State& state) {
    const int ping = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    const int pong = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::atomic<bool> stop{false};
    std::thread partner([&] {
        for (;;) {
            Await(ping);
            if (stop) {
                return;
            }
            Signal(pong);
        }
    });
    Measure(state, [&] {
        Signal(ping);
        Await(pong);
    });
    stop = true;
    Signal(ping);
    partner.join();
    close(ping);
    close(pong);
}
BENCHMARK(BM_EventfdPollPingPong)->UseManualTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
