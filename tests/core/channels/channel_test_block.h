// Test blocks at the ends of link channels: each stands for a block instance with its own pins,
// parameters and scheduler, records what the channels ask of it, and reaches real datatype objects
// through a small catalog of the registered datatype libraries.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zontara/core/channel.h"
#include "zontara/core/channel_block.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/param_value.h"

namespace chtest {

// Schedulers are only compared by the channels: two distinct addresses serve.
CScheduler* SchedulerA();
CScheduler* SchedulerB();
CScheduler* SchedulerC();

// The datatypes of the registered generic, math and imaging libraries, and "Any".
class TestCatalog {
public:
    TestCatalog();
    CDatatypeType* Find(REFCLSID clsid) const;

private:
    std::vector<std::unique_ptr<CDatatypeType>> m_types;
};

struct ParamCall {
    int nParamID;
    CParamValue value;
    std::thread::id thread;
};

class TestBlock : public IChannelBlock {
public:
    TestBlock(std::string strName, CScheduler* pScheduler, const TestCatalog* pCatalog);
    ~TestBlock() override;

    int AddInput(REFCLSID clsid, REFIID iid);
    int AddOutput(REFCLSID clsid, REFIID iid, int nInPlace = -1, int nAny = -1);
    // A declared parameter (before any system one).
    int AddParam(ZTR_PARAM_TYPE type);
    // A parameter after the declared ones, as the instance's system parameters are.
    int AddSystemParam(ZTR_PARAM_TYPE type);
    void SetSchedulerTo(CScheduler* pScheduler) { m_pScheduler = pScheduler; }

    CChannel& Out(int nOutput) { return *m_channels[nOutput]; }
    CChannelConsumer* In(int nInput) const { return m_inputs[nInput]; }

    // Every call the channels made, in order.
    std::vector<std::pair<std::string, int>> Messages() const;
    std::vector<ParamCall> SetCalls() const;
    std::vector<ParamCall> QueuedCalls() const;
    std::vector<ParamCall> SampleCalls() const;
    std::vector<int> PostedParams() const;

    int GetNumInputs() const override { return static_cast<int>(m_inputInfo.size()); }
    int GetNumOutputs() const override { return static_cast<int>(m_outputInfo.size()); }
    const ZTR_INPUT_INFO* GetInputInfo(int nInput) const override;
    ZTR_OUTPUT_INFO* GetOutputInfo(int nOutput) override;
    const ZTR_PARAM_INFO* GetParamInfo(int nParamID) const override;
    int GetNumParams() const override { return m_nDeclared; }
    CChannelConsumer* GetInputConnection(int nInput) const override { return m_inputs[nInput]; }
    void SetInputConnection(int nInput, CChannelConsumer* pConnection) override;
    CChannel* GetOutputChannel(int nOutput) const override { return m_channels[nOutput].get(); }
    CScheduler* GetScheduler() const override { return m_pScheduler; }
    CDatatypeType* FindDatatype(REFCLSID clsid) const override { return m_pCatalog->Find(clsid); }
    const std::string& GetName() const override { return m_strName; }
    void Message(const char* pszText, int nLevel) const override;
    void PostParamChanged(int nParamID) const override;
    HRESULT SetParam(int nParamID, const CParamValue& value) override;
    void QueueParamChange(int nParamID, const CParamValue& value) override;
    void PushParamSample(int nParamID, const CParamValue& value) override;

private:
    std::string m_strName;
    CScheduler* m_pScheduler;
    const TestCatalog* m_pCatalog;
    std::vector<ZTR_INPUT_INFO> m_inputInfo;
    std::vector<ZTR_OUTPUT_INFO> m_outputInfo;
    std::vector<ZTR_PARAM_INFO> m_params;
    int m_nDeclared = 0;
    std::vector<CChannelConsumer*> m_inputs;
    std::vector<std::unique_ptr<CChannel>> m_channels;

    mutable std::mutex m_lock;
    mutable std::vector<std::pair<std::string, int>> m_messages;
    mutable std::vector<int> m_posted;
    std::vector<ParamCall> m_set;
    std::vector<ParamCall> m_queued;
    std::vector<ParamCall> m_samples;
};

// The blocks of one test patch. Tearing it down releases every channel first (as the patch's
// release does), then takes the links apart (as destroying the instances does).
class TestPatch {
public:
    TestPatch() = default;
    ~TestPatch();
    TestBlock& Add(std::string strName, CScheduler* pScheduler);
    // A link from the producer's output into the consumer's input (or parameter).
    CChannelConsumer* Link(TestBlock& producer, int nOutput, TestBlock& consumer, int nIndex,
                           int nKind = CHANNEL_INPUT_LINK);
    void ReleaseAll();

private:
    TestCatalog m_catalog;
    std::vector<std::unique_ptr<TestBlock>> m_blocks;
};

// A real scalar's init data and value, through the channel's and the connections' interfaces.
void* RealScalarInit();
// A small BGR image's init data (64 x 48, 8 bits, three channels).
void* SmallImageInit();
// LockOutput, write, UnlockOutput at that time; returns UnlockOutput's result.
HRESULT PublishScalar(CChannel& channel, double dValue, DWORD dwTime = 1000);
double ReadScalar(const CChannelConsumer* pConnection);
HRESULT PublishString(CChannel& channel, const char* pszValue, DWORD dwTime = 1000);

}  // namespace chtest
