// What a scheduler asks of the block instances in its list. The block instance implements it; the
// scheduler never sees the instance's other state. The block's scheduler cookie (the dwCookie of
// every scheduler-interface call) is the address of this interface: an instance hands
// reinterpret_cast<DWORD_PTR>(static_cast<ISchedulerBlock*>(this)) to its block when it connects.
//
// Every operation runs on the scheduler thread unless it says otherwise. The pin operations are
// those of the scheduler interface, called on whatever thread the block calls from.
#pragma once

#include <atomic>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/callbacks.h"

class CEngineBlockView;
class CParamValue;
struct ZtrHotPin;
struct ZtrHotPins;
struct ZtrOutputPin;
struct ZtrPinTable;
struct IZontaraBlock;
class CProfileStats;
class CThreadProfileStats;

// What a pass reads of one block, at addresses the pass reads without asking the block: taken when
// the scheduler starts its blocks. The addresses stay valid while the patch is locked, since its
// links and the blocks' information do not change then.
struct SchedulerPassState {
    // dwExecutionFlags of the block information (ZTREF_*).
    DWORD dwExecutionFlags = 0;
    // The activation system parameter.
    const std::atomic<bool>* pActivated = nullptr;
    // "MaxDataRate": the least time between two executions, in ms (0 = none).
    const std::atomic<int>* pMinInterval = nullptr;
    // Input 0's new data and the time stamp of the channel feeding it; NULL while input 0 is not
    // connected. The new data is the channel's publication (its pin, and the pass in which the
    // input alone was served), or else a flag that ClearConsumersNewData clears.
    const ZtrOutputPin* pMainInputPin = nullptr;
    const std::atomic<ULONGLONG>* pMainInputServedPass = nullptr;
    const std::atomic<bool>* pMainInputNewData = nullptr;
    const std::atomic<DWORD>* pMainInputTimeStamp = nullptr;
    // Nonzero while some parameter is sampled (NULL: none ever is); the pass then brings the
    // samples to its time before the Execute.
    const std::atomic<int>* pSampledParams = nullptr;
    // The block's execution-time record while profiling, else NULL.
    CProfileStats* pProfileStats = nullptr;
    // The block itself, when the instance's Execute is only the block's: the pass calls it
    // directly. NULL: through the instance.
    IZontaraBlock* pBlock = nullptr;
};

// An input, other than the main one, that the block needs written before it may execute (an input
// flagged required, fed from another scheduler), as a pass reads it: written once its channel
// published to all its consumers at once, or to it alone. Both words hold ZTR_NEVER_PUBLISHED until
// then, from the patch's lock.
struct SchedulerRequiredInput {
    const ZtrOutputPin* pPin = nullptr;
    const std::atomic<ULONGLONG>* pServedPass = nullptr;
};

class ISchedulerBlock {
public:
    virtual ~ISchedulerBlock() = default;

    // ---- The block's life, each carried out through the block's contract.
    // Connects the block with the scheduler's IUnknown and this instance's cookie.
    virtual HRESULT ConnectToScheduler(IUnknown* pScheduler) = 0;
    // E_FAIL for a block that was never connected.
    virtual HRESULT DisconnectFromScheduler() = 0;
    virtual HRESULT Init() = 0;
    virtual HRESULT Check() = 0;
    // Marks the block started on success.
    virtual HRESULT Start() = 0;
    // Calls the block's Stop only when it was started; clears the mark and returns its result.
    virtual HRESULT Stop() = 0;
    virtual HRESULT Done() = 0;
    virtual HRESULT Execute(DWORD dwFlags, DWORD dwParams) = 0;
    // Brings the sampled parameters to the pass time before an Execute.
    virtual void SampleParams(DWORD dwPassTime) = 0;
    // Any thread.
    virtual BOOL IsStarted() const = 0;

    // ---- What the pass needs. Read on the scheduler thread.
    // dwExecutionFlags of the block information (ZTREF_*).
    virtual DWORD GetExecutionFlags() const = 0;
    virtual void DescribeForPass(SchedulerPassState& state) const = 0;
    // Appends the linked inputs that must have been written before the block executes; none by
    // default.
    virtual void DescribeRequiredInputs(std::vector<SchedulerRequiredInput>& /*inputs*/) const {}
    // The "Priority" system parameter of an active block, as an index 0..6; and its follow-up
    // setting when the thread runs at another priority.
    virtual int GetPriorityIndex() const = 0;
    virtual void SetPriorityIndex(int nIndex) = 0;
    virtual HRESULT SetParam(int nParamID, const CParamValue& value) = 0;
    // NULL while the instance has no block view.
    virtual CEngineBlockView* GetBlockView() const = 0;

    // ---- Profiling records, owned by the instance. Deletes the old records; when bProfiling,
    // makes a block record adding to pThreadStats, and, for the active block (pThreadStats NULL),
    // first a thread record of its own. Returns the instance's thread record (NULL for others).
    virtual CThreadProfileStats* RenewProfileStats(BOOL bProfiling,
                                                   CThreadProfileStats* pThreadStats) = 0;
    virtual CProfileStats* GetProfileStats() const = 0;
    virtual CThreadProfileStats* GetThreadProfileStats() const = 0;

    // ---- The output channels of the instance.
    // Time stamp, counter and both set-by-the-block marks to 0.
    virtual void ResetOutputStamps() = 0;
    virtual void SetOutputTimeStamps(DWORD dwTimeStamp) = 0;
    // Clears the new-data flag of every consumer of every output, on any scheduler.
    virtual void ClearConsumersNewData() = 0;
    // Ties the publications of every output to the scheduler's pass number (NULL: to none), so
    // that the end of each pass clears their consumers' new data without a call; false when the
    // instance clears them only through the call above.
    virtual bool BindPublications(const std::atomic<ULONGLONG>* /*pPassWord*/) { return false; }

    // ---- The scheduler's hot records (scheduler_hot_records.h). The pins the instance lays out
    // for the passes, inputs then outputs, resolved as LockPin reads them; none by default.
    virtual DWORD GetHotInputCount() const { return 0; }
    virtual DWORD GetHotOutputCount() const { return 0; }
    virtual void DescribeHotPins(ZtrHotPin* /*pPins*/) const {}
    // Shows the block its laid-out pins (NULL hides them), where its SDK asked for them.
    virtual void ShowHotPins(const ZtrHotPins* /*pHot*/) {}
    // The block's SDK asks for its hot pins there (any thread that connects it; NULL forgets).
    virtual void SetHotPinsSlot(std::atomic<const ZtrHotPins*>* /*pSlot*/) {}

    // ---- Pins, as the scheduler interface offers them. "Not connected" inputs give E_FAIL where
    // the interface says so.
    virtual HRESULT SetInputCallback(int ID, ZTR_InputCallback pNotifyFn, DWORD_PTR dwUserData) = 0;
    virtual HRESULT GetInputInitData(int ID, void** ppInitData) = 0;
    virtual HRESULT GetInputInitDataSize(int ID, DWORD* pdwSize) = 0;
    virtual HRESULT GetInputCLSID(int ID, CLSID* pclsid) = 0;
    virtual HRESULT SetOutputCLSID(int ID, REFCLSID clsid) = 0;
    virtual HRESULT SetOutputIID(int ID, REFIID iid) = 0;
    virtual HRESULT SetOutputInitData(int ID, void* pInitData) = 0;
    // Takes the connection's lock and returns the object the input reads; NULL (and no lock)
    // when the input is not connected.
    virtual void* LockInput(int ID) = 0;
    virtual void UnlockInput(int ID) = 0;
    // Takes the channel's lock, clears both set-by-the-block marks, returns the object.
    virtual void* LockOutput(int ID) = 0;
    // Stamps what the block did not set (time stamp := dwCurrentTime, counter + 1), refreshes the
    // consumers and releases the lock; E_FAIL when the refresh failed.
    virtual HRESULT UnlockOutput(int ID, DWORD dwCurrentTime) = 0;
    virtual void SetOutputTimeStamp(int ID, DWORD dwTimeStamp) = 0;
    virtual void SetOutputCounter(int ID, DWORD dwCounter) = 0;
    // The producing channel's values; 0 when the input is not connected.
    virtual DWORD GetInputTimeStamp(int ID) const = 0;
    virtual DWORD GetInputCounter(int ID) const = 0;
    virtual HRESULT SetSampledParamInfo(DWORD dwParamID, DWORD dw1, DWORD dw2, DWORD dw3, DWORD dw4,
                                        DWORD dw5) = 0;
    virtual HRESULT GetSampledParamValue(DWORD dwParamID, DWORD_PTR* pValue) = 0;

    // The pins as the block's SDK may read them directly (see zontara/scheduler_pins.h); NULL when
    // the instance offers no table, and the block goes through the pin operations above.
    virtual ZtrPinTable* GetPinTable() { return nullptr; }
};
