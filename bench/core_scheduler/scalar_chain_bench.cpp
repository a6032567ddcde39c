// A locked patch whose data really flows: one active block publishes a real scalar and a chain of
// N passive blocks each adds 0 to its input and publishes the sum, every block on the SDK's block
// base class, every link a channel of the engine, every scalar an object of the installed math
// datatype library. A pass of its scheduler stands beside the same additions done in a plain loop
// over the same scalar objects, and beside the blocks' own Execute called directly, so that the
// engine's own cost per block and per pass shows. The passes run on the benchmark's thread while
// the scheduler's thread waits for a wake that never comes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/module.h"
#include "platform/sync.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/channel.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_services.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

// {5C1D7E2A-3B4F-4A6C-8D9E-0F1A2B3C4D5E}
constexpr CLSID CLSID_ScalarSource = {
    0x5C1D7E2A, 0x3B4F, 0x4A6C, {0x8D, 0x9E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
// {5C1D7E2A-3B4F-4A6C-8D9E-0F1A2B3C4D5F}
constexpr CLSID CLSID_AddZero = {
    0x5C1D7E2A, 0x3B4F, 0x4A6C, {0x8D, 0x9E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5F}};

// Woken by an event nobody signals: the benchmark runs the passes itself.
HANDLE g_hNeverSignalled = nullptr;

// The active block counts its passes into its real scalar output.
class CScalarSource : public CZtrBlock {
public:
    CScalarSource() : CZtrBlock(&CLSID_ScalarSource) {
        SetActiveEvent();
        SetBlockDescription("Counts its passes");
        SetNumParams(0);
        SetNumInputs(0);
        SetNumOutputs(1);
        SetOutputInfo(0, "Out", CLSID_DTScalar, IID_IDTScalar, -1, -1);
    }
    STDMETHOD(Init)() override {
        ZTR_SCALAR_INIT_DATA init{1};
        SetOutputInitData(0, &init);
        SetWakeEvent(g_hNeverSignalled);
        return S_OK;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override {
        auto* pOut = static_cast<IDTScalar*>(LockOutput(0));
        pOut->SetDoubleValue(++m_dValue);
        UnlockOutput(0);
        return S_OK;
    }

private:
    double m_dValue = 0.0;
};

// Adds 0 to its real scalar input.
class CAddZero : public CZtrBlock {
public:
    CAddZero() : CZtrBlock(&CLSID_AddZero) {
        SetPassive();
        SetBlockDescription("Adds 0");
        SetNumParams(0);
        SetNumInputs(1);
        SetInputInfo(0, "In", CLSID_DTScalar, IID_IDTScalar, 0);
        SetNumOutputs(1);
        SetOutputInfo(0, "Out", CLSID_DTScalar, IID_IDTScalar, -1, -1);
    }
    STDMETHOD(Init)() override {
        ZTR_SCALAR_INIT_DATA init{1};
        SetOutputInitData(0, &init);
        return S_OK;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override {
        auto* pIn = static_cast<IDTScalar*>(LockInput(0));
        double dValue = 0.0;
        pIn->GetDoubleValue(&dValue);
        auto* pOut = static_cast<IDTScalar*>(LockOutput(0));
        pOut->SetDoubleValue(dValue + 0.0);
        UnlockOutput(0);
        UnlockInput(0);
        return S_OK;
    }
};

HRESULT CreateScalarSource(IUnknown** ppNewComponent, const CLSID*) {
    *ppNewComponent = static_cast<IZontaraBlockEx*>(new CScalarSource);
    return S_OK;
}
HRESULT CreateAddZero(IUnknown** ppNewComponent, const CLSID*) {
    *ppNewComponent = static_cast<IZontaraBlockEx*>(new CAddZero);
    return S_OK;
}

class SilentSink : public IMessageSink {
public:
    void WriteLines(std::string_view) override {}
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
};

// A registry of its own with the math datatypes registered, and both blocks served in-process.
// Made on first use; taken down at exit.
class ChainEnvironment {
public:
    static ChainEnvironment& Get() {
        static ChainEnvironment environment;
        return environment;
    }
    bool Ready() const { return m_bReady; }
    CManager& Manager() { return m_manager; }

    ~ChainEnvironment() {
        m_manager.Uninitialize();
        for (DWORD dwCookie : m_cookies)
            CoRevokeClassObject(dwCookie);
        ZtrDoneSDK();
        CoUninitialize();
        CloseHandle(g_hNeverSignalled);
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }

private:
    ChainEnvironment() {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "ztr-bench-chain-XXXXXX").string();
        if (mkdtemp(strTemplate.data()) == nullptr)
            return;
        m_folder = strTemplate;
        setenv("ZONTARA_REGISTRY", strTemplate.c_str(), 1);
        const std::string command = std::string("'") + ZTR_REGSVR_PATH + "' -s '" +
                                    ZTR_MATH_DATATYPE_PATH + "' > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
            return;
        ZtrInitSDK(ZTR_THIS_MODULE());
        g_hNeverSignalled = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (!Serve(CreateScalarSource, CLSID_ScalarSource) || !Serve(CreateAddZero, CLSID_AddZero))
            return;
        m_bReady = m_manager.Initialize(&m_sink) != FALSE;
    }

    bool Serve(HRESULT (*pCreate)(IUnknown**, const CLSID*), const CLSID& clsid) {
        IClassFactory* pFactory = nullptr;
        DWORD dwCookie = 0;
        if (FAILED(CZtrClassFactory::HandOut(pCreate, &clsid, reinterpret_cast<void**>(&pFactory))))
            return false;
        const HRESULT hr = CoRegisterClassObject(clsid, pFactory, CLSCTX_INPROC_SERVER,
                                                 REGCLS_MULTIPLEUSE, &dwCookie);
        pFactory->Release();
        if (FAILED(hr))
            return false;
        m_cookies.push_back(dwCookie);
        return true;
    }

    bool m_bReady = false;
    std::filesystem::path m_folder;
    std::vector<DWORD> m_cookies;
    SilentSink m_sink;
    CManager m_manager;
};

// The source and nPassive adders, linked in a line, locked and started.
class ScalarChain {
public:
    explicit ScalarChain(int nPassive)
        : m_source(CLSID_ScalarSource, "Source", Env().Manager().GetLibraryTree()),
          m_adder(CLSID_AddZero, "AddZero", Env().Manager().GetLibraryTree()),
          m_patch(&Env().Manager()) {
        m_blocks.push_back(m_patch.AddBlock(&m_source, nullptr, "source", FALSE));
        for (int i = 0; i < nPassive; ++i) {
            m_blocks.push_back(m_patch.AddBlock(&m_adder, nullptr, "adder", FALSE));
            CBlockInstance* pProducer = m_blocks[m_blocks.size() - 2];
            if (pProducer == nullptr || m_blocks.back() == nullptr ||
                pProducer->ConnectOutput(0, m_blocks.back(), CHANNEL_INPUT_LINK, 0) == nullptr)
                return;
        }
        m_bReady = m_patch.Initialize(FALSE) && m_patch.Start();
        if (m_bReady)
            m_pScheduler = m_blocks.front()->GetScheduler();
    }
    ~ScalarChain() {
        if (m_bReady)
            m_patch.Stop();
        m_patch.Release();
        for (CBlockInstance* pBlock : m_blocks)
            m_patch.RemoveBlock(pBlock);
    }
    ScalarChain(const ScalarChain&) = delete;
    ScalarChain& operator=(const ScalarChain&) = delete;

    bool Ready() const { return m_bReady; }
    CScheduler& Scheduler() const { return *m_pScheduler; }
    const std::vector<CBlockInstance*>& Blocks() const { return m_blocks; }
    // The scalar each block publishes.
    IDTScalar* Output(size_t i) const {
        return static_cast<IDTScalar*>(m_blocks[i]->GetOutputChannel(0)->GetOutputInterface());
    }
    double LastValue() const {
        double dValue = 0.0;
        Output(m_blocks.size() - 1)->GetDoubleValue(&dValue);
        return dValue;
    }

private:
    static ChainEnvironment& Env() { return ChainEnvironment::Get(); }

    CBlockType m_source;
    CBlockType m_adder;
    CPatchData m_patch;
    std::vector<CBlockInstance*> m_blocks;
    CScheduler* m_pScheduler = nullptr;
    bool m_bReady = false;
};

// Seconds per passive block of the chain (shown with an SI prefix: "5n" is 5 ns).
void SetTimePerPassiveBlock(benchmark::State& state) {
    state.counters["time_per_block"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool Prepare(benchmark::State& state, ScalarChain& chain) {
    if (!ChainEnvironment::Get().Ready() || !chain.Ready()) {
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
