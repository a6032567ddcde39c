#include "scalar_chain.h"

#include <stdlib.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "arithmetic_blocks.h"
#include "platform/com.h"
#include "platform/module.h"
#include "platform/sync.h"
#include "zontara/core/channel.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/sdk_startup.h"

namespace scalarchain {
namespace {

// {5C1D7E2A-3B4F-4A6C-8D9E-0F1A2B3C4D5E}
constexpr CLSID CLSID_ScalarSource = {
    0x5C1D7E2A, 0x3B4F, 0x4A6C, {0x8D, 0x9E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
// {5C1D7E2A-3B4F-4A6C-8D9E-0F1A2B3C4D5F}
constexpr CLSID CLSID_AddZero = {
    0x5C1D7E2A, 0x3B4F, 0x4A6C, {0x8D, 0x9E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5F}};

// Woken by an event nobody signals: the benchmark runs the passes itself.
HANDLE g_hNeverSignalled = nullptr;
// The next chain's polling period (0: the event above) and log, read by its source's Init.
DWORD g_dwPollingMs = 0;
SourceLog* g_pLog = nullptr;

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
        if (g_dwPollingMs != 0)
            SetPollingTime(g_dwPollingMs);
        else
            SetWakeEvent(g_hNeverSignalled);
        m_pLog = g_pLog;
        return S_OK;
    }
    STDMETHOD(Execute)(DWORD, DWORD) override {
        if (m_pLog != nullptr) {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            m_pLog->threadCpuNs.push_back(now.tv_sec * 1000000000LL + now.tv_nsec);
            m_pLog->nExecutions.fetch_add(1, std::memory_order_release);
        }
        auto* pOut = static_cast<IDTScalar*>(LockOutput(0));
        pOut->SetDoubleValue(++m_dValue);
        UnlockOutput(0);
        return S_OK;
    }

private:
    double m_dValue = 0.0;
    SourceLog* m_pLog = nullptr;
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
HRESULT CreateBinaryOp(IUnknown** ppNewComponent, const CLSID*) {
    return ZtrOldCreateBlock<CBinaryOp>(ppNewComponent);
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
        if (!Serve(CreateScalarSource, CLSID_ScalarSource) ||
            !Serve(CreateAddZero, CLSID_AddZero) || !Serve(CreateBinaryOp, CLSID_BinaryOp))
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

}  // namespace

ScalarChain::ScalarChain(int nPassive, DWORD dwPollingMs, SourceLog* pLog, ChainLink link)
    : m_source(CLSID_ScalarSource, "Source", ChainEnvironment::Get().Manager().GetLibraryTree()),
      m_adder(CLSID_AddZero, "AddZero", ChainEnvironment::Get().Manager().GetLibraryTree()),
      m_binaryOp(CLSID_BinaryOp, "BinaryOp", ChainEnvironment::Get().Manager().GetLibraryTree()),
      m_patch(&ChainEnvironment::Get().Manager()) {
    g_dwPollingMs = dwPollingMs;
    g_pLog = pLog;
    CBlockType* pPassive = link == ChainLink::BinaryOp ? &m_binaryOp : &m_adder;
    const int nInputs = link == ChainLink::BinaryOp ? 2 : 1;
    m_blocks.push_back(m_patch.AddBlock(&m_source, nullptr, "source", FALSE));
    for (int i = 0; i < nPassive; ++i) {
        m_blocks.push_back(m_patch.AddBlock(pPassive, nullptr, "passive", FALSE));
        CBlockInstance* pProducer = m_blocks[m_blocks.size() - 2];
        if (pProducer == nullptr || m_blocks.back() == nullptr)
            return;
        for (int nInput = 0; nInput < nInputs; ++nInput) {
            if (pProducer->ConnectOutput(0, m_blocks.back(), CHANNEL_INPUT_LINK, nInput) == nullptr)
                return;
        }
    }
    m_bReady = m_patch.Initialize(FALSE) && m_patch.Start();
    m_bRunning = m_bReady;
    if (m_bReady)
        m_pScheduler = m_blocks.front()->GetScheduler();
}

ScalarChain::~ScalarChain() {
    Stop();
    m_patch.Release();
    for (CBlockInstance* pBlock : m_blocks)
        m_patch.RemoveBlock(pBlock);
    g_pLog = nullptr;
}

void ScalarChain::Stop() {
    if (m_bRunning)
        m_patch.Stop();
    m_bRunning = false;
}

IDTScalar* ScalarChain::Output(size_t i) const {
    return static_cast<IDTScalar*>(m_blocks[i]->GetOutputChannel(0)->GetOutputInterface());
}

double ScalarChain::LastValue() const {
    double dValue = 0.0;
    Output(m_blocks.size() - 1)->GetDoubleValue(&dValue);
    return dValue;
}

bool EnvironmentReady() {
    return ChainEnvironment::Get().Ready();
}

}  // namespace scalarchain
