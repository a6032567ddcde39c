// What the scheduler tests share: blocks built on the SDK's CZtrBlock, a small stand-in for the
// block instance and its link channels, engine services with a clock the test sets, a patch view
// window that records the notices, and the run control's sequence of actions.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "engine_fakes.h"

#include "platform/qt/message_event.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/profile_stats.h"
#include "zontara/core/scheduler.h"
#include "zontara/core/scheduler_block.h"
#include "zontara/core/scheduler_services.h"
#include "zontara/sdk/block.h"

// Runs the main thread's events (the GUI thread of the tests) until done() holds; false when it
// never does within a long while.
bool WaitUntil(const std::function<bool()>& done);

// ---- Services ----------------------------------------------------------------------------------

struct ReportedMessage {
    DWORD_PTR dwCookie;
    std::string text;
    int nLevel;
};

// Records the reports and the timers made and changed; the timers themselves are the default
// services' (the engine's timer service).
class CTestServices : public CSchedulerServices {
public:
    void Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) override;
    UINT SetTimer(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                  UINT fuEvent, UINT uInitialDelay, DWORD_PTR dwOwner) override;
    UINT ChangeTimer(UINT uTimerId, UINT uDelay, UINT uInitialDelay) override;
    UINT KillTimer(UINT uTimerId) override;
    // The set time, or the engine clock while none is set.
    DWORD GetTimeStamp() override;

    void SetTime(DWORD dwTime) { m_dwTime.store(dwTime); }
    // SetTimer fails while set.
    void RefuseTimers(bool bRefuse) { m_bRefuseTimers.store(bRefuse); }
    std::vector<ReportedMessage> Messages();
    // Periods of the timers made, and the changes, in order.
    std::vector<UINT> TimerPeriods();
    std::vector<UINT> TimerChanges();
    int TimersKilled();

private:
    std::mutex m_mutex;
    std::vector<ReportedMessage> m_messages;
    std::vector<UINT> m_periods;
    std::vector<UINT> m_changes;
    int m_nKilled = 0;
    std::atomic<DWORD> m_dwTime{0};
    std::atomic<bool> m_bRefuseTimers{false};
};

// ---- Patch view --------------------------------------------------------------------------------

struct PostedNotice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The view window: records every notice and runs GUI call-backs as the view does.
class CTestViewWindow : public ztr::MessageTarget {
public:
    std::vector<PostedNotice> Notices();
    int Count(UINT message);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::mutex m_mutex;
    std::vector<PostedNotice> m_notices;
};

// A locked patch's view with its window.
class CTestPatchView : public enginefakes::PatchView {
public:
    explicit CTestPatchView(HWND hWnd) : PatchView(hWnd, TRUE) {}
};

class CTestDialog : public CEngineBlockDialog {
public:
    BOOL IsOpen() const override { return TRUE; }
    void UpdateParam(int) override {}
    void EnableParam(int, BOOL) override {}
    void EnableApply(BOOL) override {}
};

class CTestBlockView : public enginefakes::BlockView {
public:
    explicit CTestBlockView(CEnginePatchView* pPatchView, CEngineBlockDialog* pDialog = nullptr)
        : BlockView(pPatchView, pDialog, "test") {}
};

// ---- Blocks ------------------------------------------------------------------------------------

enum class Kind { ActiveEvent, ActivePolling, Passive };

struct BlockConfig {
    Kind kind = Kind::Passive;
    int nInputs = 0;
    int nOutputs = 0;
    // The active block's choice of wake source in Init: its own event, a polling time, or none.
    bool bOwnWakeEvent = false;
    DWORD dwPollingMs = 0;
    // Every Execute publishes its outputs (see CTestBlock::SetPublishing).
    bool bPublish = true;
    // Start fails; the instance's connection to the scheduler fails.
    bool bFailStart = false;
    bool bFailConnect = false;
    // 1-based execution that fails (0: none) or asks its scheduler to stop (0: none).
    int nFailOnExecute = 0;
    int nStopOnExecute = 0;
    // Calls InvokeGUICallback from every Execute with these flags (-1: not at all).
    int nGuiCallbackFlags = -1;
};

struct ParamSet {
    int nParamID;
    ZTR_PARAM_CAST eType;
    int nValue;
};

class CTestBlock : public CZtrBlock {
public:
    explicit CTestBlock(const BlockConfig& config);
    ~CTestBlock() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;

    HANDLE WakeEvent() const { return m_hWakeEvent; }
    void SetPublishing(bool bPublish) { m_bPublish.store(bPublish); }
    int Executions() const { return m_nExecutions.load(); }
    int Starts() const { return m_nStarts.load(); }
    int Stops() const { return m_nStops.load(); }
    int GuiCallbacks() const { return m_nGuiCallbacks.load(); }
    // The results of the GUI call-back requests, in order.
    std::vector<HRESULT> GuiResults();
    std::vector<ParamSet> ParamLog();
    // The time stamp each execution found on input 0.
    std::vector<DWORD> InputTimeStamps();

private:
    static void OnGuiCallback(DWORD_PTR dwUserData);

    BlockConfig m_config;
    HANDLE m_hWakeEvent = nullptr;
    std::atomic<bool> m_bPublish;
    std::atomic<int> m_nExecutions{0};
    std::atomic<int> m_nStarts{0};
    std::atomic<int> m_nStops{0};
    std::atomic<int> m_nGuiCallbacks{0};
    std::mutex m_mutex;
    std::vector<HRESULT> m_guiResults;
    std::vector<ParamSet> m_params;
    std::vector<DWORD> m_inputTimeStamps;
};

// ---- Instances and channels --------------------------------------------------------------------

struct TestInput;

struct TestOutput {
    std::mutex lock;
    int value = 0;
    std::atomic<DWORD> dwTimeStamp{0};
    std::atomic<DWORD> dwCounter{0};
    bool bTimeStampSet = false;
    bool bCounterSet = false;
    std::vector<TestInput*> consumers;
};

struct TestInput {
    TestOutput* pProducer = nullptr;
    std::atomic<bool> bNewData{false};
    ZTR_InputCallback pNotify = nullptr;
    DWORD_PTR dwUserData = 0;
};

class CTestInstance : public ISchedulerBlock {
public:
    CTestInstance(const BlockConfig& config, CEngineBlockView* pView = nullptr);
    ~CTestInstance() override;

    CTestBlock& Block() { return *m_pBlock; }
    TestOutput& Output(int ID) { return *m_outputs[static_cast<size_t>(ID)]; }
    DWORD_PTR Cookie() { return reinterpret_cast<DWORD_PTR>(static_cast<ISchedulerBlock*>(this)); }
    // Successful passes that this instance ended (its new-data flags cleared).
    int PassesEnded() const { return m_nPassesEnded.load(); }
    void SetActivated(BOOL bActivated) { m_bActivated.store(bActivated != FALSE); }
    void SetMinInterval(DWORD dwMs) { m_nMinInterval.store(static_cast<int>(dwMs)); }

    // Links output nOut of producer to input nIn of consumer.
    static void Link(CTestInstance& producer, int nOut, CTestInstance& consumer, int nIn);

    HRESULT ConnectToScheduler(IUnknown* pScheduler) override;
    HRESULT DisconnectFromScheduler() override;
    HRESULT Init() override { return m_pBlock->Init(); }
    HRESULT Check() override { return m_pBlock->Check(); }
    HRESULT Start() override;
    HRESULT Stop() override;
    HRESULT Done() override { return m_pBlock->Done(); }
    HRESULT Execute(DWORD dwFlags, DWORD dwParams) override {
        return m_pBlock->Execute(dwFlags, dwParams);
    }
    void SampleParams(DWORD) override {}
    BOOL IsStarted() const override { return m_bStarted.load(); }
    bool IsConnected() const { return m_bConnected.load(); }
    DWORD GetExecutionFlags() const override { return m_dwExecutionFlags; }
    void DescribeForPass(SchedulerPassState& state) const override;
    int GetPriorityIndex() const override { return 3; }
    void SetPriorityIndex(int) override {}
    HRESULT SetParam(int nParamID, const CParamValue& value) override;
    CEngineBlockView* GetBlockView() const override { return m_pView; }
    CThreadProfileStats* RenewProfileStats(BOOL bProfiling,
                                           CThreadProfileStats* pThreadStats) override;
    CProfileStats* GetProfileStats() const override { return m_pProfileStats.get(); }
    CThreadProfileStats* GetThreadProfileStats() const override { return m_pThreadStats.get(); }
    void ResetOutputStamps() override;
    void SetOutputTimeStamps(DWORD dwTimeStamp) override;
    void ClearConsumersNewData() override;
    HRESULT SetInputCallback(int ID, ZTR_InputCallback pNotifyFn, DWORD_PTR dwUserData) override;
    HRESULT GetInputInitData(int, void**) override { return E_FAIL; }
    HRESULT GetInputInitDataSize(int, DWORD*) override { return E_FAIL; }
    HRESULT GetInputCLSID(int, CLSID*) override { return E_FAIL; }
    HRESULT SetOutputCLSID(int, REFCLSID) override { return S_OK; }
    HRESULT SetOutputIID(int, REFIID) override { return S_OK; }
    HRESULT SetOutputInitData(int, void*) override { return S_OK; }
    void* LockInput(int ID) override;
    void UnlockInput(int ID) override;
    void* LockOutput(int ID) override;
    HRESULT UnlockOutput(int ID, DWORD dwCurrentTime) override;
    void SetOutputTimeStamp(int ID, DWORD dwTimeStamp) override;
    void SetOutputCounter(int ID, DWORD dwCounter) override;
    DWORD GetInputTimeStamp(int ID) const override;
    DWORD GetInputCounter(int ID) const override;
    HRESULT SetSampledParamInfo(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) override {
        return E_FAIL;
    }
    HRESULT GetSampledParamValue(DWORD, DWORD_PTR*) override { return E_FAIL; }

private:
    CTestBlock* m_pBlock;
    CEngineBlockView* m_pView;
    bool m_bFailConnect;
    std::unique_ptr<CThreadProfileStats> m_pThreadStats;
    std::unique_ptr<CProfileStats> m_pProfileStats;
    DWORD m_dwExecutionFlags;
    std::atomic<bool> m_bConnected{false};
    std::atomic<bool> m_bStarted{false};
    std::atomic<bool> m_bActivated{true};
    std::atomic<int> m_nMinInterval{0};
    std::atomic<int> m_nPassesEnded{0};
    std::deque<std::unique_ptr<TestOutput>> m_outputs;
    std::deque<std::unique_ptr<TestInput>> m_inputs;
};

// ---- Run control -------------------------------------------------------------------------------

// Create, Init and Check with every block, and Prepare: the scheduler waits idle. The blocks are
// initialised in list order.
bool LockScheduler(CScheduler& scheduler, BOOL bProfiling = FALSE);
// Stop and Prepare when asked, then Done, DoneBlock for each block, Finish and Destroy.
bool ReleaseScheduler(CScheduler& scheduler);
