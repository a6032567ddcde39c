// The scheduler's hot paths: the engine's own cost per executed block in a pass over a chain of
// passive blocks (next to calling the same blocks' Execute directly), and the latency from
// signalling an active block's wake event to the start of its Execute.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sync.h"
#include "zontara/block_info.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_block.h"
#include "zontara/core/scheduler_services.h"

namespace {

using Clock = std::chrono::steady_clock;

// A block instance reduced to what a pass touches: Execute publishes to the next block of the
// chain by setting its new-data flag.
class CChainInstance : public ISchedulerBlock {
public:
    explicit CChainInstance(DWORD dwExecutionFlags) : m_dwExecutionFlags(dwExecutionFlags) {}

    void Feed(CChainInstance* pConsumer) { m_pConsumer = pConsumer; }
    long Executions() const { return m_nExecutions; }
    // Stamped at the start of each Execute, for the wake latency.
    std::atomic<Clock::rep> m_executeStart{0};
    std::atomic<long> m_nExecuted{0};
    bool m_bStamp = false;

    HRESULT ConnectToScheduler(IUnknown*) override { return S_OK; }
    HRESULT DisconnectFromScheduler() override { return S_OK; }
    HRESULT Init() override { return S_OK; }
    HRESULT Check() override { return S_OK; }
    HRESULT Start() override { return S_OK; }
    HRESULT Stop() override { return S_OK; }
    HRESULT Done() override { return S_OK; }
    HRESULT Execute(DWORD, DWORD) override {
        if (m_bStamp) {
            m_executeStart.store(Clock::now().time_since_epoch().count());
            m_nExecuted.fetch_add(1);
        }
        ++m_nExecutions;
        if (m_pConsumer != nullptr) {
            m_pConsumer->m_bNewData.store(true, std::memory_order_release);
        }
        return S_OK;
    }
    void SampleParams(DWORD) override {}
    BOOL IsStarted() const override { return TRUE; }
    DWORD GetExecutionFlags() const override { return m_dwExecutionFlags; }
    void DescribeForPass(SchedulerPassState& state) const override {
        state.dwExecutionFlags = m_dwExecutionFlags;
        state.pActivated = &m_bActivated;
        state.pMinInterval = &m_nMinInterval;
        state.pMainInputNewData = &m_bNewData;
        state.pMainInputTimeStamp = &m_dwTimeStamp;
    }
    int GetPriorityIndex() const override { return 3; }
    void SetPriorityIndex(int) override {}
    HRESULT SetParam(int, const CParamValue&) override { return S_OK; }
    CEngineBlockView* GetBlockView() const override { return nullptr; }
    CThreadProfileStats* RenewProfileStats(BOOL, CThreadProfileStats*) override { return nullptr; }
    CProfileStats* GetProfileStats() const override { return nullptr; }
    CThreadProfileStats* GetThreadProfileStats() const override { return nullptr; }
    void ResetOutputStamps() override {}
    void SetOutputTimeStamps(DWORD) override {}
    void ClearConsumersNewData() override {
        if (m_pConsumer != nullptr) {
            m_pConsumer->m_bNewData.store(false, std::memory_order_release);
        }
    }
    HRESULT SetInputCallback(int, ZTR_InputCallback, DWORD_PTR) override { return E_FAIL; }
    HRESULT GetInputInitData(int, void**) override { return E_FAIL; }
    HRESULT GetInputInitDataSize(int, DWORD*) override { return E_FAIL; }
    HRESULT GetInputCLSID(int, CLSID*) override { return E_FAIL; }
    HRESULT SetOutputCLSID(int, REFCLSID) override { return S_OK; }
    HRESULT SetOutputIID(int, REFIID) override { return S_OK; }
    HRESULT SetOutputInitData(int, void*) override { return S_OK; }
    void* LockInput(int) override { return nullptr; }
    void UnlockInput(int) override {}
    void* LockOutput(int) override { return nullptr; }
    HRESULT UnlockOutput(int, DWORD) override { return S_OK; }
    void SetOutputTimeStamp(int, DWORD) override {}
    void SetOutputCounter(int, DWORD) override {}
    DWORD GetInputTimeStamp(int) const override { return 0; }
    DWORD GetInputCounter(int) const override { return 0; }
    HRESULT SetSampledParamInfo(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) override {
        return E_FAIL;
    }
    HRESULT GetSampledParamValue(DWORD, DWORD_PTR*) override { return E_FAIL; }

private:
    DWORD m_dwExecutionFlags;
    CChainInstance* m_pConsumer = nullptr;
    std::atomic<bool> m_bNewData{false};
    std::atomic<bool> m_bActivated{true};
    std::atomic<int> m_nMinInterval{0};
    std::atomic<DWORD> m_dwTimeStamp{0};
    long m_nExecutions = 0;
};

// One active block followed by nPassive passive blocks, each fed by the one before.
std::vector<std::unique_ptr<CChainInstance>> MakeChain(int nPassive) {
    std::vector<std::unique_ptr<CChainInstance>> chain;
    chain.push_back(std::make_unique<CChainInstance>(ZTREF_ACTIVE_EVENT));
    for (int i = 0; i < nPassive; ++i) {
        chain.push_back(std::make_unique<CChainInstance>(ZTREF_PASSIVE));
        chain[chain.size() - 2]->Feed(chain.back().get());
    }
    return chain;
}

// Seconds per executed block (shown with an SI prefix: "25n" is 25 ns).
void SetTimePerBlock(benchmark::State& state, size_t nBlocks) {
    state.counters["time_per_block"] = benchmark::Counter(
        static_cast<double>(nBlocks),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A whole pass run by the scheduler (on the benchmark's thread: the pass needs no thread).
void BM_SchedulerPass(benchmark::State& state) {
    auto chain = MakeChain(static_cast<int>(state.range(0)));
    CScheduler scheduler;
    for (auto& pInstance : chain) {
        scheduler.AddBlock(pInstance.get());
    }
    for (auto _ : state) {
        scheduler.ExecutePass();
    }
    if (chain.back()->Executions() != chain.front()->Executions()) {
        state.SkipWithError("the chain did not run to its end");
    }
    SetTimePerBlock(state, chain.size());
}

// The same blocks' Execute, called directly through the same virtual interface.
void BM_DirectVirtualCall(benchmark::State& state) {
    auto chain = MakeChain(static_cast<int>(state.range(0)));
    std::vector<ISchedulerBlock*> blocks;
    for (auto& pInstance : chain) {
        blocks.push_back(pInstance.get());
    }
    for (auto _ : state) {
        for (ISchedulerBlock* pBlock : blocks) {
            benchmark::DoNotOptimize(pBlock->Execute(pBlock->GetExecutionFlags(), 0));
        }
    }
    SetTimePerBlock(state, chain.size());
}

BENCHMARK(BM_SchedulerPass)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_DirectVirtualCall)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// From SetEvent on the active block's wake event to the start of its Execute on the running
// scheduler thread.
void BM_WakeLatency(benchmark::State& state) {
    auto chain = MakeChain(0);
    CChainInstance& active = *chain.front();
    active.m_bStamp = true;
    HANDLE hWake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    CScheduler scheduler;
    scheduler.AddBlock(&active);
    scheduler.SetWakeEvent(hWake);
    bool bReady = scheduler.Create(FALSE) && scheduler.Init() && scheduler.InitBlock(&active) &&
                  scheduler.Check() && scheduler.CheckBlock(&active) && scheduler.Prepare() &&
                  scheduler.Start();
    if (!bReady) {
        state.SkipWithError("the scheduler did not start");
        return;
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        const long nBefore = active.m_nExecuted.load();
        const auto signalled = Clock::now();
        SetEvent(hWake);
        while (active.m_nExecuted.load() == nBefore) {
            // Spin: the measured thread is the scheduler's, not this one.
        }
        const auto started = Clock::time_point(Clock::duration(active.m_executeStart.load()));
        latencies.push_back(std::chrono::duration<double, std::micro>(started - signalled).count());
        // The next signal finds the thread asleep in its wait, as a periodic wake-up does.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
    }
    scheduler.Stop();
    scheduler.Prepare();
    scheduler.Done();
    scheduler.DoneBlock(&active);
    scheduler.Finish();
    scheduler.Destroy();
    CloseHandle(hWake);

    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) {
        return latencies[static_cast<size_t>(q * static_cast<double>(latencies.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = latencies.back();
}

BENCHMARK(BM_WakeLatency)->Iterations(5000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
