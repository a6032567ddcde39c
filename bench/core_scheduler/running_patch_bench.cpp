// The engine as a running patch uses it, each figure beside its anchor in the same run:
// - the CPU of an empty pass every millisecond (the timer service's tick, the scheduler thread's
//   wake, the source's publication of a scalar, one passive block counting it), beside a timer
//   thread waking a worker through an eventfd every millisecond, and a thread sleeping to the
//   next millisecond, written directly;
// - a block of a 1000-block chain in the running patch (the scheduler thread's CPU per pass less
//   that of an empty chain, per block) beside the same block in a pass the benchmark runs back to
//   back, for the chain's own adders (argument 0) and for the math library's BinaryOp (1);
// - the memory of a chain of 100 and of 1000 blocks, locked and started, per block, beside the
//   allocations a dataflow object of Pd's layout ([+ 0]: object, its box text, an outlet, a float
//   inlet and a connection) makes in a patch of as many objects.
// The machine is whatever else runs on it: the CPU figures are medians or long windows.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "scalar_chain.h"

namespace {

using scalarchain::ChainLink;
using scalarchain::ScalarChain;
using scalarchain::SourceLog;

constexpr int kSettlePasses = 200;
constexpr int kMeasuredPasses = 3000;
constexpr int kChainBlocks = 1000;

double ProcessCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

void WaitForExecutions(const SourceLog& log, int n) {
    while (log.nExecutions.load(std::memory_order_acquire) < n)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The process's CPU per pass while the patch runs kMeasuredPasses passes (the benchmark's thread
// sleeps meanwhile).
double CpuPerPassUs(const SourceLog& log) {
    WaitForExecutions(log, kSettlePasses);
    const int nBefore = log.nExecutions.load(std::memory_order_acquire);
    const double dBefore = ProcessCpuUs();
    WaitForExecutions(log, nBefore + kMeasuredPasses);
    const double dCpu = ProcessCpuUs() - dBefore;
    return dCpu / (log.nExecutions.load(std::memory_order_acquire) - nBefore);
}

bool Prepare(benchmark::State& state, const ScalarChain& chain) {
    if (!scalarchain::EnvironmentReady() || !chain.Ready()) {
        state.SkipWithError("the chain did not lock and start");
        return false;
    }
    return true;
}

// A running patch polled every millisecond: the source publishes, one block counts.
void BM_RunningPatchEmptyPass(benchmark::State& state) {
    double dCpuPerPass = 0.0;
    for (auto _ : state) {
        SourceLog log;
        log.threadCpuNs.reserve(kSettlePasses + kMeasuredPasses + 1000);
        ScalarChain chain(1, 1, &log);
        if (!Prepare(state, chain))
            return;
        dCpuPerPass = CpuPerPassUs(log);
        chain.Stop();
    }
    state.counters["cpu_us_per_pass"] = dCpuPerPass;
}
BENCHMARK(BM_RunningPatchEmptyPass)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sleeps to each next millisecond on absolute deadlines until bStop, ticking after each; a tick
// that gives false ends it.
template <typename Tick>
void EveryMillisecond(const std::atomic<bool>& bStop, Tick tick) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    while (!bStop.load(std::memory_order_relaxed)) {
        deadline.tv_nsec += 1000000;
        if (deadline.tv_nsec >= 1000000000) {
            deadline.tv_nsec -= 1000000000;
            ++deadline.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
        if (!tick())
            return;
    }
}

// The same wake written directly: a timer thread on absolute millisecond deadlines signals an
// eventfd, a worker waiting in poll() counts.
void BM_TimerWakesWorkerDirectly(benchmark::State& state) {
    double dCpuPerPass = 0.0;
    for (auto _ : state) {
        const int fd = eventfd(0, EFD_NONBLOCK);
        std::atomic<bool> bStop{false};
        SourceLog log;
        std::thread worker([&] {
            pollfd wait{fd, POLLIN, 0};
            while (!bStop.load(std::memory_order_relaxed)) {
                if (poll(&wait, 1, 100) == 1) {
                    std::uint64_t n = 0;
                    if (read(fd, &n, sizeof n) == sizeof n)
                        log.nExecutions.fetch_add(1, std::memory_order_release);
                }
            }
        });
        std::thread timer([&] {
            EveryMillisecond(bStop, [fd] {
                const std::uint64_t one = 1;
                return write(fd, &one, sizeof one) == sizeof one;
            });
        });
        dCpuPerPass = CpuPerPassUs(log);
        bStop.store(true);
        timer.join();
        worker.join();
        close(fd);
    }
    state.counters["cpu_us_per_pass"] = dCpuPerPass;
}
BENCHMARK(BM_TimerWakesWorkerDirectly)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: one thread sleeping to the next millisecond and counting.
void BM_MillisecondSleepDirectly(benchmark::State& state) {
    double dCpuPerPass = 0.0;
    for (auto _ : state) {
        std::atomic<bool> bStop{false};
        SourceLog log;
        std::thread sleeper([&] {
            EveryMillisecond(bStop, [&log] {
                log.nExecutions.fetch_add(1, std::memory_order_release);
                return true;
            });
        });
        dCpuPerPass = CpuPerPassUs(log);
        bStop.store(true);
        sleeper.join();
    }
    state.counters["cpu_us_per_pass"] = dCpuPerPass;
}
BENCHMARK(BM_MillisecondSleepDirectly)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The median of the scheduler thread's CPU from one execution of the source to the next, in ns.
double MedianCycleCpuNs(const SourceLog& log) {
    std::vector<long long> cycles;
    for (size_t i = kSettlePasses + 1; i < log.threadCpuNs.size(); ++i)
        cycles.push_back(log.threadCpuNs[i] - log.threadCpuNs[i - 1]);
    if (cycles.empty())
        return 0.0;
    std::nth_element(cycles.begin(), cycles.begin() + cycles.size() / 2, cycles.end());
    return static_cast<double>(cycles[cycles.size() / 2]);
}

double RunningCycleCpuNs(benchmark::State& state, int nBlocks, ChainLink link) {
    SourceLog log;
    log.threadCpuNs.reserve(kSettlePasses + kMeasuredPasses + 1000);
    ScalarChain chain(nBlocks, 1, &log, link);
    if (!Prepare(state, chain))
        return 0.0;
    WaitForExecutions(log, kSettlePasses + kMeasuredPasses);
    chain.Stop();
    return MedianCycleCpuNs(log);
}

// A block of the chain in the running patch, and in passes run back to back, in ns.
void BM_ChainBlockRunningVsBackToBack(benchmark::State& state) {
    double dRunningNs = 0.0;
    double dBackToBackNs = 0.0;
    const ChainLink link = state.range(0) == 1 ? ChainLink::BinaryOp : ChainLink::AddZero;
    for (auto _ : state) {
        const double dEmpty = RunningCycleCpuNs(state, 0, link);
        const double dFull = RunningCycleCpuNs(state, kChainBlocks, link);
        dRunningNs = (dFull - dEmpty) / kChainBlocks;
        ScalarChain chain(kChainBlocks, 0, nullptr, link);
        if (!Prepare(state, chain))
            return;
        CScheduler& scheduler = chain.Scheduler();
        constexpr int kPasses = 2000;
        for (int i = 0; i < kPasses / 10; ++i)
            scheduler.ExecutePass();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPasses; ++i)
            scheduler.ExecutePass();
        const double dNs =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
        dBackToBackNs = dNs / kPasses / kChainBlocks;
    }
    state.counters["running_ns_per_block"] = dRunningNs;
    state.counters["back_to_back_ns_per_block"] = dBackToBackNs;
    state.counters["ratio"] = dBackToBackNs > 0.0 ? dRunningNs / dBackToBackNs : 0.0;
}
BENCHMARK(BM_ChainBlockRunningVsBackToBack)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The heap statistics count the main arena only: every thread of the program allocates there, so
// that what the scheduler threads make for the chain is counted too (the passes never allocate).
[[maybe_unused]] const int g_nOneArena = mallopt(M_ARENA_MAX, 1);

double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The heap a chain of range(0) blocks takes, locked and started, per block (less that of the
// source alone).
void BM_ChainMemoryPerBlock(benchmark::State& state) {
    const int nBlocks = static_cast<int>(state.range(0));
    double dPerBlock = 0.0;
    for (auto _ : state) {
        if (!scalarchain::EnvironmentReady()) {
            state.SkipWithError("no chain environment");
            return;
        }
        // The first chain of the process fills caches that outlive it (the class registry's
        // pages, the datatype's class object): a chain made and dropped before the empty one
        // keeps them out of both figures, whichever benchmark ran first.
        { ScalarChain warm(1); }
        malloc_trim(0);
        const double dBase = HeapBytes();
        double dEmpty = 0.0;
        {
            ScalarChain chain(0);
            dEmpty = HeapBytes() - dBase;
        }
        const double dBefore = HeapBytes();
        ScalarChain chain(nBlocks);
        if (!Prepare(state, chain))
            return;
        dPerBlock = (HeapBytes() - dBefore - dEmpty) / nBlocks;
    }
    state.counters["bytes_per_block"] = dPerBlock;
}
BENCHMARK(BM_ChainMemoryPerBlock)
    ->Arg(100)
    ->Arg(kChainBlocks)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A dataflow object as Pd lays out [+ 0] in a loaded patch: the object (its header, box text,
// first outlet and inlet, position, the two operands), the box text's atoms, the outlet, the
// float inlet of the right operand and the connection to the next object.
struct PdAtom {
    int type;
    void* word;
};
struct PdBinbuf {
    int n;
    PdAtom* vec;
};
struct PdOutconnect {
    PdOutconnect* next;
    void* to;
};
struct PdOutlet {
    void* owner;
    PdOutlet* next;
    PdOutconnect* connections;
    void* sym;
};
struct PdInlet {
    void* pd;
    PdInlet* next;
    void* owner;
    void* dest;
    void* symfrom;
    void* un;
};
struct PdObject {
    void* pd;
    PdObject* next;
    PdBinbuf* binbuf;
    PdOutlet* outlet;
    PdInlet* inlet;
    short xpix, ypix, width;
    unsigned char type;
    float f1, f2;
};

void BM_PdObjectMemory(benchmark::State& state) {
    const int nObjects = static_cast<int>(state.range(0));
    double dPerObject = 0.0;
    for (auto _ : state) {
        malloc_trim(0);
        const double dBefore = HeapBytes();
        std::vector<PdObject*> objects(nObjects);
        const double dTable = HeapBytes() - dBefore;
        for (PdObject*& pObject : objects) {
            pObject = new PdObject{};
            pObject->binbuf = new PdBinbuf{2, new PdAtom[2]{}};
            pObject->outlet = new PdOutlet{pObject, nullptr, nullptr, nullptr};
            pObject->inlet = new PdInlet{nullptr, nullptr, pObject, nullptr, nullptr, nullptr};
        }
        for (int i = 0; i + 1 < nObjects; ++i)
            objects[i]->outlet->connections = new PdOutconnect{nullptr, objects[i + 1]};
        dPerObject = (HeapBytes() - dBefore - dTable) / nObjects;
        benchmark::DoNotOptimize(objects.data());
        for (PdObject* pObject : objects) {
            delete pObject->outlet->connections;
            delete pObject->outlet;
            delete pObject->inlet;
            delete[] pObject->binbuf->vec;
            delete pObject->binbuf;
            delete pObject;
        }
    }
    state.counters["bytes_per_object"] = dPerObject;
}
BENCHMARK(BM_PdObjectMemory)
    ->Arg(100)
    ->Arg(kChainBlocks)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
