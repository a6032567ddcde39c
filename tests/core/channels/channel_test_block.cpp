#include "channel_test_block.h"

#include <gtest/gtest.h>

#include "datatype_test_support.h"
#include "platform/ipl.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"

namespace chtest {

namespace {

const auto* const g_libraries = ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
    {ZTR_GENERIC_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_IMAGING_DATATYPE_PATH}));

char g_schedulerA;
char g_schedulerB;
char g_schedulerC;
ZTR_SCALAR_INIT_DATA g_realScalar{1};

}  // namespace

CScheduler* SchedulerA() {
    return reinterpret_cast<CScheduler*>(&g_schedulerA);
}

CScheduler* SchedulerB() {
    return reinterpret_cast<CScheduler*>(&g_schedulerB);
}

CScheduler* SchedulerC() {
    return reinterpret_cast<CScheduler*>(&g_schedulerC);
}

TestCatalog::TestCatalog() {
    m_types.push_back(std::make_unique<CDatatypeType>(CLSID_NULL, "Any", nullptr));
    m_types.push_back(std::make_unique<CDatatypeType>(CLSID_DTScalar, "Math.Scalar", nullptr));
    m_types.push_back(std::make_unique<CDatatypeType>(CLSID_DTMatrix, "Math.Matrix", nullptr));
    m_types.push_back(std::make_unique<CDatatypeType>(CLSID_DTString, "Generic.String", nullptr));
    m_types.push_back(std::make_unique<CDatatypeType>(CLSID_DTImage, "Imaging.Image", nullptr));
}

CDatatypeType* TestCatalog::Find(REFCLSID clsid) const {
    for (const auto& pType : m_types) {
        if (IsEqualCLSID(pType->GetCLSID(), clsid))
            return pType.get();
    }
    return nullptr;
}

TestBlock::TestBlock(std::string strName, CScheduler* pScheduler, const TestCatalog* pCatalog)
    : m_strName(std::move(strName)), m_pScheduler(pScheduler), m_pCatalog(pCatalog) {}

TestBlock::~TestBlock() = default;

int TestBlock::AddInput(REFCLSID clsid, REFIID iid) {
    m_inputInfo.push_back(ZTR_INPUT_INFO{nullptr, clsid, iid, 0, 0});
    m_inputs.push_back(nullptr);
    return GetNumInputs() - 1;
}

int TestBlock::AddOutput(REFCLSID clsid, REFIID iid, int nInPlace, int nAny) {
    m_outputInfo.push_back(ZTR_OUTPUT_INFO{nullptr, clsid, iid, nInPlace, nAny, 0, 0});
    m_channels.push_back(std::make_unique<CChannel>(this, GetNumOutputs() - 1));
    return GetNumOutputs() - 1;
}

int TestBlock::AddParam(ZTR_PARAM_TYPE type) {
    ZTR_PARAM_INFO info{};
    info.type = type;
    info.dwFlags = ZTRP_RUNTIME_FLAG;
    m_params.insert(m_params.begin() + m_nDeclared, info);
    return m_nDeclared++;
}

int TestBlock::AddSystemParam(ZTR_PARAM_TYPE type) {
    ZTR_PARAM_INFO info{};
    info.type = type;
    info.dwFlags = ZTRP_RUNTIME_FLAG;
    m_params.push_back(info);
    return static_cast<int>(m_params.size()) - 1;
}

const ZTR_INPUT_INFO* TestBlock::GetInputInfo(int nInput) const {
    return &m_inputInfo.at(nInput);
}

ZTR_OUTPUT_INFO* TestBlock::GetOutputInfo(int nOutput) {
    return &m_outputInfo.at(nOutput);
}

const ZTR_PARAM_INFO* TestBlock::GetParamInfo(int nParamID) const {
    return nParamID >= 0 && nParamID < static_cast<int>(m_params.size()) ? &m_params[nParamID]
                                                                         : nullptr;
}

void TestBlock::SetInputConnection(int nInput, CChannelConsumer* pConnection) {
    m_inputs.at(nInput) = pConnection;
}

void TestBlock::Message(const char* pszText, int nLevel) const {
    std::lock_guard lock(m_lock);
    m_messages.emplace_back(pszText, nLevel);
}

void TestBlock::PostParamChanged(int nParamID) const {
    std::lock_guard lock(m_lock);
    m_posted.push_back(nParamID);
}

HRESULT TestBlock::SetParam(int nParamID, const CParamValue& value) {
    std::lock_guard lock(m_lock);
    m_set.push_back(ParamCall{nParamID, value, std::this_thread::get_id()});
    return S_OK;
}

void TestBlock::QueueParamChange(int nParamID, const CParamValue& value) {
    std::lock_guard lock(m_lock);
    m_queued.push_back(ParamCall{nParamID, value, std::this_thread::get_id()});
}

void TestBlock::PushParamSample(int nParamID, const CParamValue& value) {
    std::lock_guard lock(m_lock);
    m_samples.push_back(ParamCall{nParamID, value, std::this_thread::get_id()});
}

std::vector<std::pair<std::string, int>> TestBlock::Messages() const {
    std::lock_guard lock(m_lock);
    return m_messages;
}

std::vector<ParamCall> TestBlock::SetCalls() const {
    std::lock_guard lock(m_lock);
    return m_set;
}

std::vector<ParamCall> TestBlock::QueuedCalls() const {
    std::lock_guard lock(m_lock);
    return m_queued;
}

std::vector<ParamCall> TestBlock::SampleCalls() const {
    std::lock_guard lock(m_lock);
    return m_samples;
}

std::vector<int> TestBlock::PostedParams() const {
    std::lock_guard lock(m_lock);
    return m_posted;
}

TestPatch::~TestPatch() {
    ReleaseAll();
    for (const auto& pBlock : m_blocks) {
        for (int i = 0; i < pBlock->GetNumInputs(); ++i) {
            if (CChannelConsumer* pConnection = pBlock->In(i))
                pConnection->GetChannel()->RemoveConsumer(pConnection);
        }
    }
}

TestBlock& TestPatch::Add(std::string strName, CScheduler* pScheduler) {
    m_blocks.push_back(std::make_unique<TestBlock>(std::move(strName), pScheduler, &m_catalog));
    return *m_blocks.back();
}

CChannelConsumer* TestPatch::Link(TestBlock& producer, int nOutput, TestBlock& consumer, int nIndex,
                                  int nKind) {
    return producer.Out(nOutput).AddConsumer(&consumer, nKind, nIndex);
}

void TestPatch::ReleaseAll() {
    for (const auto& pBlock : m_blocks) {
        for (int i = 0; i < pBlock->GetNumOutputs(); ++i)
            pBlock->Out(i).Release();
    }
}

void* SmallImageInit() {
    static BYTE record[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes({64, 48, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}, record);
    return record;
}

void* RealScalarInit() {
    return &g_realScalar;
}

HRESULT PublishScalar(CChannel& channel, double dValue, DWORD dwTime) {
    auto* pScalar = static_cast<IDTScalar*>(channel.LockOutput());
    EXPECT_NE(pScalar, nullptr);
    if (pScalar != nullptr) {
        pScalar->SetDoubleValue(dValue);
        pScalar->SetValidFlag(1);
    }
    return channel.UnlockOutput(dwTime);
}

double ReadScalar(const CChannelConsumer* pConnection) {
    auto* pScalar = static_cast<IDTScalar*>(pConnection->GetInputInterface());
    double dValue = -1.0;
    EXPECT_EQ(pScalar->GetDoubleValue(&dValue), S_OK);
    return dValue;
}

HRESULT PublishString(CChannel& channel, const char* pszValue, DWORD dwTime) {
    auto* pString = static_cast<IDTString*>(channel.LockOutput());
    EXPECT_NE(pString, nullptr);
    if (pString != nullptr)
        pString->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>(pszValue)));
    return channel.UnlockOutput(dwTime);
}

}  // namespace chtest
