// The engine's object for one block of an open patch. It owns the block's component, a copy of the
// block's information, the host's copies of every parameter value (the value the block holds and
// the value the editor last showed), the four system parameters every block has besides its own,
// the link channels of its outputs, the connections into its inputs and the sampled-parameter
// records. Every call from the engine and the editor to a block goes through it. Its cookie
// towards the scheduler is its ISchedulerBlock; towards the manager its block view. The scheduler
// and the link channels see it only through ISchedulerBlock and IChannelBlock.
//
// Threads: the GUI thread creates, connects and destroys instances and sets design-time
// parameters; while the patch is locked, the block's scheduler thread runs its life cycle and its
// run-time parameter changes. The value lock makes SetParam, GetParam and RefreshParamFromBlock
// exclusive per instance; the sampler lock guards the sampled-parameter records (it may be taken
// before the value lock, never after it).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/types.h"
#include "zontara/block.h"
#include "zontara/core/block_info_copy.h"
#include "zontara/core/channel_block.h"
#include "zontara/core/param_sampler.h"
#include "zontara/core/param_value.h"
#include "zontara/core/profile_stats.h"
#include "zontara/core/scheduler_block.h"
#include "zontara/core/system_params.h"
#include "zontara/scheduler_pins.h"
#include "zontara/synchronizer.h"

class CBlockType;
class CChannel;
class CChannelConsumer;
class CEngineBlockView;
class CManager;
class CPatchData;
class CSampledParamRecord;
class CScheduler;

class CBlockInstance final : public CObject, public ISchedulerBlock, public IChannelBlock {
    DECLARE_DYNAMIC(CBlockInstance)

public:
    // An empty instance of the type, counted under the patch key (NULL: outside any patch).
    CBlockInstance(CBlockType* pBlockType, CPatchData* pPatchKey);
    // Takes apart what Destroy has not (an instance whose Create failed half-way).
    ~CBlockInstance() override;
    CBlockInstance(const CBlockInstance&) = delete;
    CBlockInstance& operator=(const CBlockInstance&) = delete;

    // ---- Life. Create makes the component (of the block type's real class), reads its
    // information and parameters and remembers the block view (may be NULL). Destroy takes the
    // instance apart: links, values, records, channels, the component. Both on the GUI thread.
    BOOL Create(CEngineBlockView* pBlockView);
    BOOL Destroy();

    CBlockType* GetBlockType() const { return m_pBlockType; }
    CPatchData* GetPatchKey() const { return m_pPatchKey; }
    CEngineBlockView* GetBlockView() const override { return m_pBlockView; }
    IZontaraBlock* GetBlock() const { return m_pBlock; }
    IZontaraBlockEx* GetBlockEx() const { return m_pBlockEx; }
    // The text the editor gave when it added the block (used in messages).
    const std::string& GetName() const override { return m_strName; }
    void SetName(std::string strName) { m_strName = std::move(strName); }
    // The manager cookie: the block view's address (0 without a view).
    DWORD_PTR GetCookie() const { return reinterpret_cast<DWORD_PTR>(m_pBlockView); }
    // The scheduler cookie handed to the block.
    DWORD_PTR GetSchedulerCookie() const {
        return reinterpret_cast<DWORD_PTR>(static_cast<const ISchedulerBlock*>(this));
    }
    // The instance behind a scheduler cookie.
    static CBlockInstance* FromSchedulerCookie(DWORD_PTR dwCookie) {
        return static_cast<CBlockInstance*>(reinterpret_cast<ISchedulerBlock*>(dwCookie));
    }

    // ---- Manager connection, made and ended by the patch (CPatchData::AddBlock, RemoveBlock).
    HRESULT ConnectToManager(CManager* pManager, IUnknown* pManagerUnknown);
    // E_FAIL, and nothing called, when not connected.
    HRESULT DisconnectFromManager();
    BOOL IsConnectedToManager() const { return m_bConnectedToManager; }
    CManager* GetManager() const { return m_pManager; }

    // ---- Block information.
    // The host's copy; stays valid until RefreshBlockInfo.
    const ZTR_BLOCK_INFO& GetBlockInfo() const { return m_pInfo->Get(); }
    // The block's own record, read live (NULL before Create).
    const ZTR_BLOCK_INFO* GetBlockOwnInfo() const { return m_pBlockInfo; }
    // Records of the host copy, NULL outside the tables. An output's record is writable: the block
    // may declare the output's class and interface at initialisation.
    const ZTR_INPUT_INFO* GetInputInfo(int nIndex) const override {
        return m_pInfo->GetInput(nIndex);
    }
    ZTR_OUTPUT_INFO* GetOutputInfo(int nIndex) override { return m_pInfo->GetOutput(nIndex); }
    int GetNumInputs() const override { return GetBlockInfo().iNumInputs; }
    int GetNumOutputs() const override { return GetBlockInfo().iNumOutputs; }
    // The declared parameters; the system parameters follow them.
    int GetNumParams() const override { return GetBlockInfo().iNumParams; }
    // Bit 0 or 1 of dwExecutionFlags.
    BOOL IsActive() const;
    BOOL HasCustomDialog() const { return m_bHasCustomDialog; }
    BOOL HasAboutDialog() const { return m_bHasAboutDialog; }
    // After the block's NotifyBlockInfoChange, on the GUI thread: tables, values and the host copy
    // follow the block's new information. Nothing changes when the block cannot give it.
    void RefreshBlockInfo();

    // ---- Parameters: IDs 0 .. GetNumParams() - 1 are the block's, the next four the system's.
    // NULL outside. GetParamInfo reads the host copy, GetBlockParamInfo the block's own record.
    const ZTR_PARAM_INFO* GetParamInfo(int ID) const override;
    const ZTR_PARAM_INFO* GetBlockParamInfo(int ID) const;
    // The block value of a declared parameter; the system values from their fields. The
    // activation command leaves *pValue as it was. E_INVALIDARG outside the IDs.
    HRESULT GetParam(int ID, CParamValue* pValue);
    // Applies the permission and bounds rules, then sets the block's parameter or the system
    // value. E_FAIL when the parameter cannot be changed now.
    HRESULT SetParam(int ID, const CParamValue& value) override;
    BOOL IsParamEnabled(int ID) const;
    // ID -1: every parameter, the system ones included.
    void EnableParam(int ID, BOOL bEnable);
    // Enabled, and flagged for run time while the instance has a scheduler, for design time
    // otherwise.
    BOOL IsParamChangeable(int ID) const;
    // The block value of a declared parameter (ID -1: all) read again from the block; S_OK for a
    // command. With -1 the first failure is returned after every parameter was tried.
    HRESULT RefreshParamFromBlock(int ID);
    // The current value (as GetParam) becomes the shown value when it differs: TRUE then.
    // Always FALSE for a command.
    BOOL UpdateShownParam(int ID);
    // The value the editor last showed; undefined outside the IDs.
    CParamValue GetShownParam(int ID) const;
    // The host copy's record of a declared parameter takes the block's current record.
    void UpdateParamInfo(int ID);
    // The bounds (flags, dMin, dMax) of the block's record differ from the host copy's.
    BOOL HaveParamBoundsChanged(int ID) const;

    // ---- System parameters.
    // Any thread.
    std::string GetLabel() const;
    // Naming by the catalog; the label parameter itself is set through SetParam.
    void SetLabel(std::string strLabel);
    BOOL IsActivated() const { return m_bActivated.load(std::memory_order_acquire); }
    int GetMaxDataRate() const { return m_nMaxDataRate.load(std::memory_order_relaxed); }
    int GetPriorityIndex() const override {
        return m_nPriorityIndex.load(std::memory_order_relaxed);
    }
    // The scheduler's follow-up when its thread runs at another priority; the open dialog
    // refreshes the priority's row.
    void SetPriorityIndex(int nIndex) override;
    BOOL IsShownInList() const { return m_nShowInList.load(std::memory_order_relaxed) != 0; }

    // ---- Scheduler. Set by the patch's run control while the patch is locked, NULL otherwise.
    CScheduler* GetScheduler() const override { return m_pScheduler; }
    void SetScheduler(CScheduler* pScheduler) { m_pScheduler = pScheduler; }
    DWORD GetLastExecutionTime() const { return m_dwLastExecutionTime; }
    void SetLastExecutionTime(DWORD dwTime) { m_dwLastExecutionTime = dwTime; }
    BOOL IsConnectedToScheduler() const { return m_bConnectedToScheduler; }
    BOOL IsInitCalled() const { return m_bInitCalled; }
    DWORD GetExecutionFlags() const override { return GetBlockInfo().dwExecutionFlags; }
    void DescribeForPass(SchedulerPassState& state) const override;
    // The linked inputs after the main one flagged ZTRIF_REQUIRED_INITIALIZATION or
    // ZTRIF_REQUIRED_EXECUTION and fed from another scheduler. Whether such an input's first data
    // comes before the main input's is a race between two threads, which the block must not lose;
    // a producer on the block's own scheduler runs before it in every pass, so whatever the block
    // reads of it is the same on every run.
    void DescribeRequiredInputs(std::vector<SchedulerRequiredInput>& inputs) const override;
    void OnRequiredInputServed() override;

    // ---- The block's life cycle (scheduler thread).
    HRESULT ConnectToScheduler(IUnknown* pScheduler) override;
    HRESULT DisconnectFromScheduler() override;
    HRESULT Init() override;
    HRESULT Check() override;
    HRESULT Start() override;
    HRESULT Stop() override;
    HRESULT Done() override;
    HRESULT Execute(DWORD dwFlags, DWORD dwParams) override {
        return m_pBlock->Execute(dwFlags, dwParams);
    }
    BOOL IsStarted() const override { return m_bStarted.load(std::memory_order_acquire); }

    // ---- Dialogs, painting and private data (GUI thread): the block's own methods.
    HRESULT OpenCustomDlg(HWND* pWnd);
    HRESULT CloseCustomDlg();
    HRESULT OpenAboutDlg(HWND* pWnd);
    HRESULT CloseAboutDlg();
    HRESULT OnPaint(HDC hDC, RECT rect);
    HRESULT GetPrivateDataSize(DWORD* pdwSize);
    HRESULT SavePrivateData(void* pData);
    HRESULT LoadPrivateData(DWORD dwSize, void* pData);

    // ---- Sampled parameters (declared parameters only), under the sampler lock.
    BOOL SetSampledParamInfo(int ID, DWORD dwCount, double dLargestChange);
    // The address of the parameter's sample array; FALSE when it has no record.
    BOOL GetSampledParamValue(int ID, DWORD_PTR* pValue);
    // A value that arrived for the parameter (link or user), kept while the block is started.
    void PushParamSample(int ID, const CParamValue& value) override;
    void PushParamSample(int ID, const CParamValue& value, DWORD dwTime);
    // At the block's start: every record begins at the parameter's current value.
    void ResetSampledParams();
    void ResetSampledParams(DWORD dwNow);
    // Before each Execute: every record's array up to the pass time.
    void ApplySampledParams(DWORD dwNow);
    void SampleParams(DWORD dwPassTime) override { ApplySampledParams(dwPassTime); }
    HRESULT SetSampledParamInfo(DWORD dwParamID, DWORD dw1, DWORD dw2, DWORD dw3, DWORD dw4,
                                DWORD dw5) override;
    HRESULT GetSampledParamValue(DWORD dwParamID, DWORD_PTR* pValue) override;

    // ---- Profiling records.
    CThreadProfileStats* RenewProfileStats(BOOL bProfiling,
                                           CThreadProfileStats* pThreadStats) override;
    void DeleteProfileStats();
    CProfileStats* GetProfileStats() const override { return m_pProfileStats.get(); }
    CThreadProfileStats* GetThreadProfileStats() const override { return m_pThreadStats.get(); }

    // ---- Link channels and input connections. Inline: every pin call of a block asks one of them.
    CChannel* GetOutputChannel(int nOutput) const override {
        return nOutput >= 0 && static_cast<std::size_t>(nOutput) < m_outputChannels.size()
                   ? m_outputChannels[nOutput]
                   : nullptr;
    }
    // The connection feeding the input, or NULL.
    CChannelConsumer* GetInputConnection(int nInput) const override {
        return nInput >= 0 && static_cast<std::size_t>(nInput) < m_inputConnections.size()
                   ? m_inputConnections[nInput]
                   : nullptr;
    }
    // The channels keep the input table: a new connection enters it, a removed one leaves it.
    // Nothing outside the table.
    void SetInputConnection(int nInput, CChannelConsumer* pConnection) override;
    // A link from the output into an input (kind CHANNEL_INPUT_LINK) or a parameter
    // (CHANNEL_PARAM_LINK) of the consumer; NULL when refused.
    CChannelConsumer* ConnectOutput(int nOutput, CBlockInstance* pConsumer, int nKind,
                                    INT_PTR nIndex);
    // The link leaves its channel and is deleted.
    static void DisconnectOutput(CChannelConsumer* pConnection);
    // The new-data flag of every connection of every output.
    void ClearNewData();
    void ClearConsumersNewData() override { ClearNewData(); }
    bool BindPublications(const std::atomic<ULONGLONG>* pPassWord) override;
    void ResetOutputStamps() override;
    void SetOutputTimeStamps(DWORD dwTimeStamp) override;

    // ---- The scheduler interface's pin operations (ISchedulerBlock).
    HRESULT SetInputCallback(int ID, ZTR_InputCallback pNotifyFn, DWORD_PTR dwUserData) override;
    HRESULT GetInputInitData(int ID, void** ppInitData) override;
    HRESULT GetInputInitDataSize(int ID, DWORD* pdwSize) override;
    HRESULT GetInputCLSID(int ID, CLSID* pclsid) override;
    HRESULT SetOutputCLSID(int ID, REFCLSID clsid) override;
    HRESULT SetOutputIID(int ID, REFIID iid) override;
    HRESULT SetOutputInitData(int ID, void* pInitData) override;
    void* LockInput(int ID) override;
    void UnlockInput(int ID) override;
    void* LockOutput(int ID) override;
    HRESULT UnlockOutput(int ID, DWORD dwCurrentTime) override;
    void SetOutputTimeStamp(int ID, DWORD dwTimeStamp) override;
    void SetOutputCounter(int ID, DWORD dwCounter) override;
    DWORD GetInputTimeStamp(int ID) const override;
    DWORD GetInputCounter(int ID) const override;
    // The same pins, for the block's SDK: its entries follow the input table and the channels.
    ZtrPinTable* GetPinTable() override { return &m_pinTable; }
    // The same pins once more, laid out in the scheduler's hot records while it runs the block.
    DWORD GetHotInputCount() const override {
        return static_cast<DWORD>(m_inputConnections.size());
    }
    DWORD GetHotOutputCount() const override { return static_cast<DWORD>(m_outputChannels.size()); }
    void DescribeHotPins(ZtrHotPin* pPins) const override;
    void ShowHotPins(const ZtrHotPins* pHot) override;
    void SetHotPinsSlot(std::atomic<const ZtrHotPins*>* pSlot) override;

    // ---- What the link channels need besides (IChannelBlock).
    CDatatypeType* FindDatatype(REFCLSID clsid) const override;
    void Message(const char* pszText, int nLevel) const override { Report(pszText, nLevel, TRUE); }
    void PostParamChanged(int nParamID) const override;
    // To the scheduler's queue, where a newer value replaces a pending one; nothing while the
    // instance has no scheduler.
    void QueueParamChange(int nParamID, const CParamValue& value) override;

    // A report through the manager that the block type's catalog belongs to; with the block's
    // cookie when bForBlock.
    void Report(const char* pszText, int nLevel, BOOL bForBlock) const;

private:
    BOOL IsDeclared(int ID) const { return ID >= 0 && ID < GetNumParams(); }
    BOOL IsValidID(int ID) const { return ID >= 0 && ID < GetNumParams() + kNumSystemParams; }
    // The block's GetParam with the cast of the parameter's type; FALSE when the block refuses.
    BOOL ReadBlockParam(int ID, ZTR_PARAM_TYPE type, CParamValue* pValue);
    HRESULT SetDeclaredParam(int ID, const CParamValue& value);
    void SetSystemParam(int nOffset, const CParamValue& value);
    void ToggleActivation();
    void PostToView(UINT nMessage, int ID) const;
    void SetRateValues();
    void MakeChannels(int nOutputs);
    void DeleteChannels();
    // The pin table's entries and counts after the input table or the channels changed.
    void SyncPinTable();

    // What every pass and every pin call of the block reads, together: the pass gates, the pin
    // table and the block.
    std::atomic<bool> m_bActivated{true};
    std::atomic<int> m_nMaxDataRate{0};
    // Records whose count is not 0: a pass skips the sampler lock while there are none.
    std::atomic<int> m_nActiveSampled{0};
    ZtrPinTable m_pinTable;
    // Where the block's SDK reads its hot pins; NULL when it asked for none. Written on the
    // scheduler thread, which connects and runs the block.
    std::atomic<std::atomic<const ZtrHotPins*>*> m_pHotPinsSlot{nullptr};

    // The other members in the order of the instance's record.
    CBlockType* m_pBlockType;
    IZontaraBlock* m_pBlock = nullptr;
    IZontaraBlockEx* m_pBlockEx = nullptr;
    CPatchData* m_pPatchKey;
    CEngineBlockView* m_pBlockView = nullptr;
    std::string m_strName;
    std::unique_ptr<CBlockInfoCopy> m_pInfo;
    ZTR_BLOCK_INFO* m_pBlockInfo = nullptr;

    BYTE m_bConnectedToManager = 0;
    BYTE m_bConnectedToScheduler = 0;
    BYTE m_bInitCalled = 0;
    std::atomic<bool> m_bStarted{false};
    BYTE m_bHasCustomDialog = 0;
    BYTE m_bHasAboutDialog = 0;

    std::vector<CChannelConsumer*> m_inputConnections;
    std::vector<CChannel*> m_outputChannels;
    // The same, as pins (see SyncPinTable).
    std::vector<ZtrPinSlot> m_pinSlots;
    std::vector<BYTE> m_enabled;
    std::string m_strLabel;
    DWORD m_dwLastExecutionTime = 0;
    std::atomic<int> m_nPriorityIndex{kDefaultPriorityIndex};
    std::atomic<int> m_nShowInList{1};
    // Every ID's shown value; the block values of the declared parameters only.
    std::vector<CParamValue> m_shownValues;
    std::vector<CParamValue> m_blockValues;
    mutable CCritSecSynchronizer m_valueLock;

    std::unique_ptr<CProfileStats> m_pProfileStats;
    std::unique_ptr<CThreadProfileStats> m_pThreadStats;

    std::vector<std::unique_ptr<CSampledParamRecord>> m_sampled;
    CCritSecSynchronizer m_samplerLock;

    CScheduler* m_pScheduler = nullptr;
    CManager* m_pManager = nullptr;
};
