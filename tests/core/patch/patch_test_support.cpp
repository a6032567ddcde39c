#include "patch_test_support.h"

#include <chrono>
#include <thread>
#include <utility>

#include "datatype_test_support.h"
#include "platform/com.h"
#include "platform/module.h"
#include "zontara/contract_ids.h"
#include "zontara/core/channel.h"
#include "zontara/core/scheduler.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/class_factory.h"
#include "zontara/sdk/sdk_startup.h"

namespace patchtest {

namespace {

std::mutex g_specLock;
BlockSpec g_nextSpec;

std::mutex g_journalLock;
std::vector<std::string> g_journal;

HRESULT CreatePatchTestBlock(IUnknown** ppNewComponent, const CLSID* /*pCLSID*/) {
    std::lock_guard lock(g_specLock);
    auto* pBlock = new CPatchTestBlock(g_nextSpec);
    *ppNewComponent = static_cast<IZontaraBlockEx*>(pBlock);
    return S_OK;
}

// The math datatypes registered, COM and the SDK started for the test program, and the test
// block's class served in-process.
class PatchEnvironment : public dttest::RegisteredLibraries {
public:
    PatchEnvironment() : RegisteredLibraries({ZTR_MATH_DATATYPE_PATH}) {}

    void SetUp() override {
        RegisteredLibraries::SetUp();
        ZtrInitSDK(ZTR_THIS_MODULE());
        IClassFactory* pFactory = nullptr;
        ASSERT_EQ(CZtrClassFactory::HandOut(CreatePatchTestBlock, &CLSID_PatchTestBlock,
                                            reinterpret_cast<void**>(&pFactory)),
                  S_OK);
        ASSERT_EQ(CoRegisterClassObject(CLSID_PatchTestBlock, pFactory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &m_dwCookie),
                  S_OK);
        pFactory->Release();
    }
    void TearDown() override {
        CoRevokeClassObject(m_dwCookie);
        ZtrDoneSDK();
        RegisteredLibraries::TearDown();
    }

private:
    DWORD m_dwCookie = 0;
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PatchEnvironment);

double ReadScalar(void* pInterface) {
    double dValue = 0.0;
    if (pInterface != nullptr)
        static_cast<IDTScalar*>(pInterface)->GetDoubleValue(&dValue);
    return dValue;
}

}  // namespace

// ---- The block ---------------------------------------------------------------------------------

CPatchTestBlock::CPatchTestBlock(BlockSpec spec)
    : CZtrBlock(&CLSID_PatchTestBlock), m_spec(std::move(spec)) {
    if (m_spec.active)
        SetActivePolling();
    else
        SetPassive();
    SetBlockDescription("A block of the patch tests");
    SetNumParams(0);
    SetNumInputs(static_cast<int>(m_spec.inputs.size()));
    for (int i = 0; i < static_cast<int>(m_spec.inputs.size()); ++i)
        SetInputInfo(i, "In", CLSID_DTScalar, IID_IDTScalar, m_spec.inputs[i]);
    SetNumOutputs(m_spec.output ? 1 : 0);
    if (m_spec.output)
        SetOutputInfo(0, "Out", CLSID_DTScalar, IID_IDTScalar, -1, -1);
}

void CPatchTestBlock::Note(const char* pszCall) const {
    std::lock_guard lock(g_journalLock);
    g_journal.push_back(m_spec.name + ":" + pszCall);
}

STDMETHODIMP CPatchTestBlock::ConnectToScheduler(IUnknown* pUnknown, DWORD_PTR dwCookie) {
    if (m_spec.refuseScheduler)
        return E_FAIL;
    return CZtrBlock::ConnectToScheduler(pUnknown, dwCookie);
}

STDMETHODIMP CPatchTestBlock::Init() {
    Note("Init");
    if (m_spec.output) {
        ZTR_SCALAR_INIT_DATA init{1};
        SetOutputInitData(0, &init);
    }
    if (m_spec.active)
        SetPollingTime(1);
    return initResult.load();
}

STDMETHODIMP CPatchTestBlock::Check() {
    Note("Check");
    return checkResult.load();
}

STDMETHODIMP CPatchTestBlock::Start() {
    Note("Start");
    return startResult.load();
}

STDMETHODIMP CPatchTestBlock::Stop() {
    Note("Stop");
    return S_OK;
}

STDMETHODIMP CPatchTestBlock::Done() {
    Note("Done");
    return S_OK;
}

STDMETHODIMP CPatchTestBlock::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    Execution execution;
    if (m_spec.active) {
        execution.value = ++m_nPasses;
    } else {
        execution.value = 1.0;
        for (int i = 0; i < static_cast<int>(m_spec.inputs.size()); ++i) {
            const double dValue = ReadScalar(LockInput(i));
            UnlockInput(i);
            execution.inputs.push_back(dValue);
            execution.value += dValue;
        }
    }
    if (m_spec.output) {
        auto* pOut = static_cast<IDTScalar*>(LockOutput(0));
        if (pOut == nullptr)
            return E_FAIL;
        pOut->SetDoubleValue(execution.value);
        UnlockOutput(0);
    }
    std::lock_guard lock(m_lock);
    m_executions.push_back(std::move(execution));
    return S_OK;
}

std::vector<Execution> CPatchTestBlock::Executions() const {
    std::lock_guard lock(m_lock);
    return m_executions;
}

size_t CPatchTestBlock::CountExecutions() const {
    std::lock_guard lock(m_lock);
    return m_executions.size();
}

std::vector<std::string> TakeJournal() {
    std::lock_guard lock(g_journalLock);
    return std::exchange(g_journal, {});
}

std::vector<std::string> CallsOf(const std::vector<std::string>& journal, const std::string& name) {
    std::vector<std::string> calls;
    for (const std::string& entry : journal) {
        if (entry.compare(0, name.size() + 1, name + ":") == 0)
            calls.push_back(entry.substr(name.size() + 1));
    }
    return calls;
}

// ---- The message bar ---------------------------------------------------------------------------

::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& texts) {
    size_t nFrom = 0;
    for (const std::string& text : texts) {
        const size_t nAt = log.find(text, nFrom);
        if (nAt == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << text << "\" missing (in order) from:\n"
                                                 << log;
        nFrom = nAt + text.size();
    }
    return ::testing::AssertionSuccess();
}

// ---- The fixture -------------------------------------------------------------------------------

PatchTest::PatchTest() {
    manager.Initialize(&sink);
    type = std::make_unique<CBlockType>(CLSID_PatchTestBlock, "PatchTestBlock",
                                        manager.GetLibraryTree());
    patch = std::make_unique<CPatchData>(&manager);
    sink.Clear();
    TakeJournal();
}

PatchTest::~PatchTest() {
    if (!patch->GetActiveBlocks().empty()) {
        patch->Stop();
        patch->Release();
    }
    patch.reset();
    type.reset();
    manager.Uninitialize();
    TakeJournal();
}

CBlockInstance* PatchTest::Add(const BlockSpec& spec) {
    {
        std::lock_guard lock(g_specLock);
        g_nextSpec = spec;
    }
    FakeBlockView& view = views.emplace_back(&patchView);
    CBlockInstance* pInstance = patch->AddBlock(type.get(), &view, spec.name, FALSE);
    EXPECT_NE(pInstance, nullptr) << spec.name;
    return pInstance;
}

void PatchTest::Link(CBlockInstance* pProducer, CBlockInstance* pConsumer, int nInput) {
    EXPECT_NE(pProducer->ConnectOutput(0, pConsumer, CHANNEL_INPUT_LINK, nInput), nullptr);
}

CPatchTestBlock& PatchTest::Block(const CBlockInstance* pInstance) {
    return *static_cast<CPatchTestBlock*>(static_cast<IZontaraBlockEx*>(pInstance->GetBlock()));
}

bool PatchTest::WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<std::string> PatchTest::SchedulerOrder(const CBlockInstance* pActive) {
    std::vector<std::string> names;
    for (ISchedulerBlock* pBlock : pActive->GetScheduler()->GetBlocks())
        names.push_back(static_cast<CBlockInstance*>(pBlock)->GetName());
    return names;
}

}  // namespace patchtest
