// A locked patch with no polling block, and active blocks polled every millisecond on a locked
// patch, through the whole engine: the manager,
// the patch's run control, the scheduler threads and the shared timer service, on a machine the
// benchmark loads itself (one busy thread per core but one): one scheduler at normal and at
// time-critical priority, and ten time-critical ones at once. Over 10,000 passes of each: the mean
// period, passes run against periods passed, the lateness of the passes against the best 1 ms grid
// they fit (which also grows with every pass lost), the lateness of each period against 1 ms, and
// the warnings of schedulers that fell too far behind and skipped.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/com.h"
#include "platform/module.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPasses = 10000;

// {3E8D2C1B-7A6F-4B5E-9D4C-1F2E3D4C5B6A}
constexpr CLSID CLSID_PollingBlock = {
    0x3E8D2C1B, 0x7A6F, 0x4B5E, {0x9D, 0x4C, 0x1F, 0x2E, 0x3D, 0x4C, 0x5B, 0x6A}};

// Stamps the start of each pass the polling timer brings until it has kPasses + 1 of them. The
// pass at the start runs at once, off the timer's grid, and is not stamped.
class CPollingBlock : public CZtrBlock {
public:
    CPollingBlock() : CZtrBlock(&CLSID_PollingBlock) {
        SetActivePolling();
        SetBlockDescription("Polled every millisecond");
        SetNumParams(0);
        SetNumInputs(0);
        SetNumOutputs(0);
    }

    STDMETHOD(Init)() override {
        SetPollingTime(1);
        return S_OK;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override {
        if (!m_bStartPassSeen) {
            m_bStartPassSeen = true;
            return S_OK;
        }
        const int n = m_nStamped.load(std::memory_order_relaxed);
        if (n < static_cast<int>(m_stamps.size())) {
            m_stamps[n] = Clock::now();
            m_nStamped.store(n + 1, std::memory_order_release);
        }
        return S_OK;
    }

    std::vector<Clock::time_point> m_stamps = std::vector<Clock::time_point>(kPasses + 1);
    std::atomic<int> m_nStamped{0};
    bool m_bStartPassSeen = false;
};

HRESULT CreatePollingBlock(IUnknown** ppNewComponent, const CLSID* /*pCLSID*/) {
    *ppNewComponent = static_cast<IZontaraBlockEx*>(new CPollingBlock);
    return S_OK;
}

// {7B1E4A90-2C3D-4E5F-8A6B-9C0D1E2F3A4B}
constexpr CLSID CLSID_WaitingBlock = {
    0x7B1E4A90, 0x2C3D, 0x4E5F, {0x8A, 0x6B, 0x9C, 0x0D, 0x1E, 0x2F, 0x3A, 0x4B}};

// Runs when its event is signalled, which nothing here does: a block waiting for a device.
class CWaitingBlock : public CZtrBlock {
public:
    CWaitingBlock() : CZtrBlock(&CLSID_WaitingBlock) {
        SetActiveEvent();
        SetBlockDescription("Waits for an event");
        SetNumParams(0);
        SetNumInputs(0);
        SetNumOutputs(0);
    }
    ~CWaitingBlock() override {
        if (m_hEvent != nullptr)
            CloseHandle(m_hEvent);
    }
    STDMETHOD(Init)() override {
        m_hEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        SetWakeEvent(m_hEvent);
        return m_hEvent != nullptr ? S_OK : E_FAIL;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override { return S_OK; }

private:
    HANDLE m_hEvent = nullptr;
};

HRESULT CreateWaitingBlock(IUnknown** ppNewComponent, const CLSID* /*pCLSID*/) {
    *ppNewComponent = static_cast<IZontaraBlockEx*>(new CWaitingBlock);
    return S_OK;
}

// One busy thread per core but one, for as long as it lives: the machine under load.
class BusyLoad {
public:
    BusyLoad() {
        const unsigned nCores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i + 1 < nCores; ++i) {
            m_threads.emplace_back([this] {
                volatile std::uint64_t x = 1;
                while (!m_bStop.load(std::memory_order_relaxed))
                    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            });
        }
    }
    ~BusyLoad() {
        m_bStop.store(true);
        for (std::thread& thread : m_threads)
            thread.join();
    }
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;
    size_t Threads() const { return m_threads.size(); }

private:
    std::atomic<bool> m_bStop{false};
    std::vector<std::thread> m_threads;
};

struct PollingFigures {
    double dMeanPeriodUs = 0.0;
    // Passes run minus 1 ms periods that passed between the first pass and the last.
    double dPassesMinusPeriods = 0.0;
    double dP99LatenessUs = 0.0;
    double dMaxLatenessUs = 0.0;
    double dP99PeriodLatenessUs = 0.0;
};

PollingFigures Measure(const std::vector<Clock::time_point>& stamps) {
    PollingFigures figures;
    const double dSpanUs =
        std::chrono::duration<double, std::micro>(stamps.back() - stamps.front()).count();
    figures.dMeanPeriodUs = dSpanUs / kPasses;
    figures.dPassesMinusPeriods = kPasses - std::round(dSpanUs / 1000.0);
    // Offsets from the ideal grid t0 + k ms, shifted so that the earliest pass is on time.
    std::vector<double> offsets(stamps.size());
    for (size_t k = 0; k < stamps.size(); ++k) {
        offsets[k] = std::chrono::duration<double, std::micro>(stamps[k] - stamps.front() -
                                                               std::chrono::milliseconds(k))
                         .count();
    }
    const double dEarliest = *std::min_element(offsets.begin(), offsets.end());
    for (double& dOffset : offsets)
        dOffset -= dEarliest;
    std::sort(offsets.begin(), offsets.end());
    figures.dP99LatenessUs = offsets[offsets.size() * 99 / 100];
    figures.dMaxLatenessUs = offsets.back();
    // Each pass against the one before it.
    std::vector<double> periods(kPasses);
    for (int k = 0; k < kPasses; ++k) {
        periods[k] =
            std::chrono::duration<double, std::micro>(stamps[k + 1] - stamps[k]).count() - 1000.0;
    }
    std::sort(periods.begin(), periods.end());
    figures.dP99PeriodLatenessUs = periods[periods.size() * 99 / 100];
    return figures;
}

// Counts the warnings of the run (a scheduler that skipped missed periods warns once).
class WarningCounter : public IMessageSink {
public:
    void WriteLines(std::string_view lines) override {
        if (lines.find("skipped") != std::string_view::npos)
            ++m_nSkips;
    }
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
    int Skips() const { return m_nSkips.load(); }

private:
    std::atomic<int> m_nSkips{0};
};

// range(0) schedulers polled every millisecond at once on one locked patch, with the machine
// loaded when range(1) is 1, their threads at the priority index range(2) ("Priority": 3 normal,
// 6 time-critical). The figures are the worst of the schedulers.
void BM_LockedPatchPolledEveryMillisecond(benchmark::State& state) {
    const int nSchedulers = static_cast<int>(state.range(0));
    std::unique_ptr<BusyLoad> pLoad;
    if (state.range(1) != 0)
        pLoad = std::make_unique<BusyLoad>();
    WarningCounter warnings;
    CManager manager;
    manager.Initialize(&warnings);
    CBlockType type(CLSID_PollingBlock, "Polling", manager.GetLibraryTree());
    PollingFigures worst;
    for (auto _ : state) {
        CPatchData patch(&manager);
        std::vector<CPollingBlock*> blocks;
        for (int i = 0; i < nSchedulers; ++i) {
            CBlockInstance* pInstance = patch.AddBlock(&type, nullptr, "poller", FALSE);
            if (pInstance == nullptr)
                break;
            CParamValue priority;
            priority.SetInt(static_cast<int>(state.range(2)));
            pInstance->SetParam(pInstance->GetBlockInfo().iNumParams, priority);
            blocks.push_back(
                static_cast<CPollingBlock*>(static_cast<IZontaraBlockEx*>(pInstance->GetBlock())));
        }
        if (static_cast<int>(blocks.size()) != nSchedulers || !patch.Initialize(FALSE) ||
            !patch.Start()) {
            state.SkipWithError("the patch did not lock and start");
            break;
        }
        for (CPollingBlock* pBlock : blocks) {
            while (pBlock->m_nStamped.load(std::memory_order_acquire) <= kPasses)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        patch.Stop();
        patch.Release();
        for (CPollingBlock* pBlock : blocks) {
            const PollingFigures figures = Measure(pBlock->m_stamps);
            worst.dMeanPeriodUs = std::max(worst.dMeanPeriodUs, figures.dMeanPeriodUs);
            if (std::abs(figures.dPassesMinusPeriods) > std::abs(worst.dPassesMinusPeriods))
                worst.dPassesMinusPeriods = figures.dPassesMinusPeriods;
            worst.dP99LatenessUs = std::max(worst.dP99LatenessUs, figures.dP99LatenessUs);
            worst.dMaxLatenessUs = std::max(worst.dMaxLatenessUs, figures.dMaxLatenessUs);
            worst.dP99PeriodLatenessUs =
                std::max(worst.dP99PeriodLatenessUs, figures.dP99PeriodLatenessUs);
        }
    }
    state.counters["busy_threads"] = pLoad ? static_cast<double>(pLoad->Threads()) : 0.0;
    state.counters["skip_warnings"] = warnings.Skips();
    state.counters["mean_period_us"] = worst.dMeanPeriodUs;
    state.counters["passes_minus_periods"] = worst.dPassesMinusPeriods;
    state.counters["p99_lateness_us"] = worst.dP99LatenessUs;
    state.counters["max_lateness_us"] = worst.dMaxLatenessUs;
    state.counters["p99_period_lateness_us"] = worst.dP99PeriodLatenessUs;
    manager.Uninitialize();
}
BENCHMARK(BM_LockedPatchPolledEveryMillisecond)
    ->ArgNames({"schedulers", "loaded", "priority"})
    ->Args({1, 1, 3})
    ->Args({1, 1, 6})
    ->Args({10, 1, 6})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A patch of range(0) blocks that wait for events, locked and started and left alone for two
// seconds: the CPU the process spends meanwhile (timer and scheduler threads) in percent of one
// core, and its wake-ups (voluntary context switches) per second.
void BM_LockedPatchIdle(benchmark::State& state) {
    WarningCounter warnings;
    CManager manager;
    manager.Initialize(&warnings);
    CBlockType type(CLSID_WaitingBlock, "Waiting", manager.GetLibraryTree());
    constexpr auto kWindow = std::chrono::seconds(2);
    double dCpuPercent = 0.0;
    double dWakesPerSecond = 0.0;
    for (auto _ : state) {
        CPatchData patch(&manager);
        for (int i = 0; i < state.range(0); ++i)
            patch.AddBlock(&type, nullptr, "waiting", FALSE);
        if (!patch.Initialize(FALSE) || !patch.Start()) {
            state.SkipWithError("the patch did not lock and start");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the start settles
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = Clock::now();
        std::this_thread::sleep_for(kWindow);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const double dSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        const auto micros = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
        const double dCpuUs = micros(after.ru_utime) + micros(after.ru_stime) -
                              micros(before.ru_utime) - micros(before.ru_stime);
        dCpuPercent = dCpuUs / (dSeconds * 1e6) * 100.0;
        dWakesPerSecond = static_cast<double>(after.ru_nvcsw - before.ru_nvcsw) / dSeconds;
        patch.Stop();
        patch.Release();
    }
    state.counters["cpu_percent_of_a_core"] = dCpuPercent;
    state.counters["wakes_per_second"] = dWakesPerSecond;
    manager.Uninitialize();
}
BENCHMARK(BM_LockedPatchIdle)
    ->ArgNames({"blocks"})
    ->Arg(10)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same thread work a lock does, written directly: range(0) plain threads started (the first
// time only), then the four actions a lock hands every scheduler (create, the Inits, the Checks,
// prepare), each signalled to all threads at once and awaited until the last has acknowledged. The
// milliseconds of the first round (with the starts) and the mean of later rounds.
struct DirectLockTimes {
    double dFirstMs = 0.0;
    double dAgainMs = 0.0;
};

DirectLockTimes LockThreadsDirectly(int nThreads, int nRounds) {
    constexpr int kActionsPerLock = 4;
    std::atomic<int> nAction{0};
    std::atomic<int> nLeft{0};
    std::atomic<bool> bQuit{false};
    std::vector<std::thread> threads;
    auto act = [&] {
        nLeft.store(nThreads, std::memory_order_relaxed);
        nAction.fetch_add(1, std::memory_order_release);
        nAction.notify_all();
        for (int n = nLeft.load(std::memory_order_acquire); n != 0;
             n = nLeft.load(std::memory_order_acquire))
            nLeft.wait(n, std::memory_order_acquire);
    };
    DirectLockTimes times;
    for (int round = 0; round < nRounds; ++round) {
        const auto start = Clock::now();
        if (round == 0) {
            for (int i = 0; i < nThreads; ++i) {
                threads.emplace_back([&] {
                    int seen = 0;
                    for (;;) {
                        nAction.wait(seen, std::memory_order_acquire);
                        seen = nAction.load(std::memory_order_acquire);
                        if (bQuit.load(std::memory_order_acquire))
                            return;
                        if (nLeft.fetch_sub(1, std::memory_order_acq_rel) == 1)
                            nLeft.notify_all();
                    }
                });
            }
        }
        for (int i = 0; i < kActionsPerLock; ++i)
            act();
        const double dMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (round == 0)
            times.dFirstMs = dMs;
        else
            times.dAgainMs += dMs / (nRounds - 1);
    }
    bQuit.store(true, std::memory_order_release);
    nAction.fetch_add(1, std::memory_order_release);
    nAction.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    return times;
}

// Locking a patch of range(0) active blocks (each with its scheduler thread): Initialize, which
// finds or makes the threads and runs every block's Init and Check on its own, then Release. The
// first lock of the process starts every thread; later locks find the threads kept from the one
// before. The first lock, the mean and best of the later ones, and the mean of all; beside them the
// same starts and handshakes done with plain threads (LockThreadsDirectly).
void BM_LockAndReleaseActiveBlocks(benchmark::State& state) {
    WarningCounter warnings;
    CManager manager;
    manager.Initialize(&warnings);
    CBlockType type(CLSID_WaitingBlock, "Waiting", manager.GetLibraryTree());
    double dTotalLockMs = 0.0;
    double dFirstLockMs = 0.0;
    double dBestRelockMs = 0.0;
    int nLocks = 0;
    for (auto _ : state) {
        CPatchData patch(&manager);
        for (int i = 0; i < state.range(0); ++i)
            patch.AddBlock(&type, nullptr, "waiting", FALSE);
        const auto start = Clock::now();
        if (!patch.Initialize(FALSE)) {
            state.SkipWithError("the patch did not lock");
            break;
        }
        const double dLockMs =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        dTotalLockMs += dLockMs;
        if (nLocks == 0)
            dFirstLockMs = dLockMs;
        dBestRelockMs = nLocks <= 1 ? dLockMs : std::min(dBestRelockMs, dLockMs);
        ++nLocks;
        patch.Release();
    }
    state.counters["lock_ms"] = nLocks > 0 ? dTotalLockMs / nLocks : 0.0;
    state.counters["first_lock_ms"] = dFirstLockMs;
    state.counters["relock_ms"] = nLocks > 1 ? (dTotalLockMs - dFirstLockMs) / (nLocks - 1) : 0.0;
    state.counters["best_relock_ms"] = dBestRelockMs;
    manager.Uninitialize();
    // The anchor after the engine's locks, so that it hands the engine no thread stacks to reuse.
    const DirectLockTimes direct = LockThreadsDirectly(static_cast<int>(state.range(0)), nLocks);
    state.counters["direct_first_ms"] = direct.dFirstMs;
    state.counters["direct_again_ms"] = direct.dAgainMs;
}
BENCHMARK(BM_LockAndReleaseActiveBlocks)
    ->ArgNames({"blocks"})
    ->Arg(10)
    ->Arg(300)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // A registry of its own, so that the benchmark never touches the user's.
    std::filesystem::path registry;
    if (std::getenv("ZONTARA_REGISTRY") == nullptr) {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "ztr-bench-patch-XXXXXX").string();
        if (mkdtemp(strTemplate.data()) == nullptr)
            return 1;
        registry = strTemplate;
        setenv("ZONTARA_REGISTRY", strTemplate.c_str(), 1);
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 1;
    ZtrInitSDK(ZTR_THIS_MODULE());
    DWORD cookies[2] = {};
    const std::pair<HRESULT (*)(IUnknown**, const CLSID*), const CLSID*> classes[] = {
        {CreatePollingBlock, &CLSID_PollingBlock}, {CreateWaitingBlock, &CLSID_WaitingBlock}};
    for (std::size_t i = 0; i < 2; ++i) {
        IClassFactory* pFactory = nullptr;
        if (FAILED(CZtrClassFactory::HandOut(classes[i].first, classes[i].second,
                                             reinterpret_cast<void**>(&pFactory))) ||
            FAILED(CoRegisterClassObject(*classes[i].second, pFactory, CLSCTX_INPROC_SERVER,
                                         REGCLS_MULTIPLEUSE, &cookies[i])))
            return 1;
        pFactory->Release();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (DWORD dwCookie : cookies)
        CoRevokeClassObject(dwCookie);
    ZtrDoneSDK();
    CoUninitialize();
    if (!registry.empty())
        std::filesystem::remove_all(registry);
    return 0;
}
