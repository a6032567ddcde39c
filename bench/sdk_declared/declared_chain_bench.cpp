// A pass through a chain of gain blocks, each given its run-time parameters (as the parameter
// sampler gives them every pass) and then executed, reading its input and writing its output
// through the pin holders. The same chain is built twice in the same run: from declared blocks
// (generic SetParam, typed locks) and from hand-written blocks (a switch in SetParam, casts). The
// counter ns_per_block is one block's share of a pass.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "block_test_host.h"
#include "platform/module.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr int kChainLength = 16;
enum { kGain = 0, kOffset = 1, kEnabled = 2 };

// {5E6F7A8B-9C0D-4E1F-A2B3-C4D5E6F70812}
constexpr CLSID CLSID_BenchGain = {
    0x5E6F7A8B, 0x9C0D, 0x4E1F, {0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7, 0x08, 0x12}};

// Pins are doubles of one array: block k reads value k and writes value k + 1.
class ChainScheduler : public blockhost::RecordingScheduler {
public:
    ChainScheduler() : values(kChainLength + 1, 1.0) {}
    STDMETHOD(LockInput)(DWORD_PTR cookie, int, void** pp) override {
        *pp = &values[cookie];
        return S_OK;
    }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR cookie, int, void** pp) override {
        *pp = &values[cookie + 1];
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }
    std::vector<double> values;
};

double Apply(double x, double gain, double offset, bool enabled) {
    return enabled ? x * gain + offset : x;
}

class CDeclaredGain : public CZtrDeclaredBlock<CDeclaredGain> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CDeclaredGain>;
        return ZtrDeclare<CDeclaredGain>(
            {.clsid = &CLSID_BenchGain,
             .name = "Gain",
             .company = "Bench",
             .version = "1.0",
             .libraries = "Bench",
             .description = "Multiplies and shifts its input."},
            ZtrInputs<1>{{{"In", CLSID_NULL, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION}}},
            ZtrOutputs<1>{{{"Out", CLSID_NULL, IID_IZontaraDatatype}}},
            ZtrParams<CDeclaredGain, 3>{
                {P(kGain, "Gain", ZTRP_DOUBLE_PARAM, &CDeclaredGain::m_gain, ZTRP_RUNTIME_FLAG),
                 P(kOffset, "Offset", ZTRP_DOUBLE_PARAM, &CDeclaredGain::m_offset,
                   ZTRP_RUNTIME_FLAG),
                 P(kEnabled, "Enabled", ZTRP_BOOLEAN_PARAM, &CDeclaredGain::m_enabled,
                   ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock in(this);
        const double* x = in.Lock<double>(0);
        CZtrOutputLock out(this);
        double* y = out.Lock<double>(0);
        *y = Apply(*x, m_gain, m_offset, m_enabled);
        return S_OK;
    }

private:
    double m_gain = 1.0;
    double m_offset = 0.0;
    bool m_enabled = true;
};

class CHandGain : public CZtrBlock {
public:
    explicit CHandGain(const CLSID* pCLSID) : CZtrBlock(pCLSID) {
        SetPassive();
        SetBlockDescription("Multiplies and shifts its input.");
        SetParamInfo(kGain, "Gain", nullptr, ZTRP_DOUBLE_PARAM, ZTRP_RUNTIME_FLAG);
        SetParamInfo(kOffset, "Offset", nullptr, ZTRP_DOUBLE_PARAM, ZTRP_RUNTIME_FLAG);
        SetParamInfo(kEnabled, "Enabled", nullptr, ZTRP_BOOLEAN_PARAM, ZTRP_RUNTIME_FLAG);
        SetInputInfo(0, "In", CLSID_NULL, IID_IZontaraDatatype, ZTRIF_REQUIRED_EXECUTION);
        SetOutputInfo(0, "Out", CLSID_NULL, IID_IZontaraDatatype, -1, -1);
    }

    // The same lock discipline as the declared block's, so that only the declaration differs.
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        ztr::sdk::CParamLockGuard lock(m_paramLock);
        switch (ID) {
            case kGain:
                m_gain = pValue->value.d;
                return S_OK;
            case kOffset:
                m_offset = pValue->value.d;
                return S_OK;
            case kEnabled:
                m_enabled = pValue->value.i != 0;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        ztr::sdk::CParamLockGuard lock(m_paramLock);
        switch (ID) {
            case kGain:
                pValue->castType = ZTRP_DOUBLE_CAST;
                pValue->value.d = m_gain;
                return S_OK;
            case kOffset:
                pValue->castType = ZTRP_DOUBLE_CAST;
                pValue->value.d = m_offset;
                return S_OK;
            case kEnabled:
                pValue->castType = ZTRP_INTEGER_CAST;
                pValue->value.i = m_enabled ? 1 : 0;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrInputLock in(this);
        const auto* x = static_cast<const double*>(in.Lock(0));
        CZtrOutputLock out(this);
        auto* y = static_cast<double*>(out.Lock(0));
        *y = Apply(*x, m_gain, m_offset, m_enabled);
        return S_OK;
    }

private:
    CZtrCriticalSection m_paramLock;
    double m_gain = 1.0;
    double m_offset = 0.0;
    bool m_enabled = true;
};

template <class Block>
void BM_ChainPass(benchmark::State& state) {
    ChainScheduler scheduler;
    std::vector<Block*> chain;
    for (int k = 0; k < kChainLength; ++k) {
        auto* block = new Block(&CLSID_BenchGain);
        block->AddRef();
        block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler),
                                  static_cast<DWORD_PTR>(k));
        chain.push_back(block);
    }
    ZTR_PARAM_VALUE gain{};
    gain.castType = ZTRP_DOUBLE_CAST;
    ZTR_PARAM_VALUE offset{};
    offset.castType = ZTRP_DOUBLE_CAST;
    offset.value.d = 0.5;
    ZTR_PARAM_VALUE enabled{};
    enabled.castType = ZTRP_INTEGER_CAST;
    enabled.value.i = 1;
    double step = 0.0;
    for (auto _ : state) {
        gain.value.d = 0.999 + step;
        step = step > 0.0005 ? 0.0 : step + 0.0000001;
        for (Block* block : chain) {
            block->SetParam(kGain, &gain);
            block->SetParam(kOffset, &offset);
            block->SetParam(kEnabled, &enabled);
            block->Execute(ZTREF_PASSIVE, 0);
        }
        benchmark::DoNotOptimize(scheduler.values.back());
    }
    state.counters["ns_per_block"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kChainLength,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (Block* block : chain) {
        block->DisconnectFromScheduler();
        block->Release();
    }
}

BENCHMARK_TEMPLATE(BM_ChainPass, CHandGain)->Name("HandWrittenChainPass");
BENCHMARK_TEMPLATE(BM_ChainPass, CDeclaredGain)->Name("DeclaredChainPass");

}  // namespace

int main(int argc, char** argv) {
    // The program is the library: it starts the SDK as a plug-in does when it loads.
    ZtrInitSDK(ZTR_THIS_MODULE());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZtrDoneSDK();
    return 0;
}
