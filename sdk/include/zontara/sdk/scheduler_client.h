// The block's side of the engine's scheduler interfaces: pins, time stamps, wake-ups, timers and
// call-backs.
//
// Every wrapper supplies the block's cookie and keeps the engine's HRESULT as the calling thread's
// error code (ZtrGetErrorCode) instead of returning it; a wrapper returns only the useful value.
// A wrapper called while the scheduler is not connected, or with a pin or parameter ID outside the
// block's tables, is reported as a block assertion (debug builds), does not reach the engine,
// returns the empty value and leaves E_FAIL as the error code.
#pragma once

#include <atomic>

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/block_info.h"
#include "zontara/callbacks.h"
#include "zontara/scheduler.h"
#include "zontara/sdk/sdk_object.h"

class CZtrBlock;
struct ZtrHotPins;
struct ZtrPinTable;

class CZtrSchedulerClient : public virtual CZtrSdkObject {
public:
    // Records the constructing thread as the block's GUI thread (see gui_thread.h).
    CZtrSchedulerClient();
    ~CZtrSchedulerClient() override;

    // The datatype object the engine owns for the pin, as the pin's interface; borrowed until the
    // matching unlock. NULL on failure. Their common case is inline (zontara/sdk/pin_fast_path.h).
    void* LockInput(int ID);
    void* LockOutput(int ID);
    void UnlockInput(int ID);
    // Publishes the output to its consumers.
    void UnlockOutput(int ID);

    void SetOutputTimeStamp(int ID, DWORD dwTimeStamp);
    void SetOutputCounter(int ID, DWORD dwCounter);
    DWORD GetInputTimeStamp(int ID);
    DWORD GetInputCounter(int ID);
    DWORD GetSystemTimeStamp();

    void SetWakeEvent(HANDLE hEvent);
    void SetPollingTime(DWORD dwMsecs);
    void SetInputCallback(int ID, ZTR_InputCallback pfn, DWORD_PTR dwUserData);

    void* GetInputInitData(int ID);
    DWORD GetInputInitDataSize(int ID);
    CLSID GetInputCLSID(int ID);
    void SetOutputCLSID(int ID, CLSID clsid);
    void SetOutputIID(int ID, IID iid);
    void SetOutputInitData(int ID, void* pInitData);

    void StopScheduler();

    // The timer id, 0 on failure.
    UINT SetMultimediaTimer(UINT uDelay, UINT uResolution, ZTR_TimerCallback pfn, DWORD_PTR dwUser,
                            UINT fuEvent, UINT uInitialDelay);
    void ChangeMultimediaTimer(UINT uTimerId, UINT uDelay, UINT uInitialDelay);
    void KillMultimediaTimer(UINT uTimerId);

    // On the GUI thread the call-back runs at once, whatever the flags, and the error code is
    // S_OK; from any other thread the scheduler hands it to the GUI thread (dwFlags bit 0: and
    // waits for it).
    void InvokeGUICallback(ZTR_GUICallback pfn, DWORD_PTR dwUserData, DWORD dwFlags);
    // Has no effect and leaves the error code as it was: a block that needs a scheduler call-back
    // calls the scheduler interface itself.
    void InvokeSchedulerCallback(ZTR_SchedulerCallback pfn, DWORD_PTR dwUserData, DWORD dwFlags);

    bool IsConnectedToScheduler();
    // Whether the engine answers the extended scheduler interface.
    bool IsBlockStartedSupported();
    bool IsSampledParamSupported();

    // Without the extension: false, with S_OK.
    virtual bool IsBlockStarted();
    // Asks the engine to sample parameter dwParamID; the five values pass through unchanged (the
    // second: samples per pass; the third and fourth: low and high half of a double, the largest
    // change between consecutive samples). Needs the extension (IsSampledParamSupported).
    virtual void SetSampledParamInfo(DWORD dwParamID, DWORD dw1, DWORD dw2, DWORD dw3, DWORD dw4,
                                     DWORD dw5);
    // The address of the parameter's samples for the current pass (pointer-sized); 0 when the call
    // fails or the extension is missing.
    virtual DWORD_PTR GetSampledParamValue(DWORD dwParamID);

private:
    friend class CZtrBlock;

    // True when the scheduler is connected; otherwise reports the block and stores E_FAIL.
    bool CheckConnected();
    // True for 0 <= ID < the block's count of inputs (outputs); otherwise reports `text` and
    // stores E_FAIL.
    bool CheckInput(int ID, LPCSTR text);
    bool CheckOutput(int ID, LPCSTR text);
    bool CheckParam(DWORD dwParamID, LPCSTR text);
    // The engine's pin table holds the pin, and the ID is inside the block's own table: the pin
    // call reads the table instead of calling the interface.
    bool IsDirectInput(int ID) const;
    bool IsDirectOutput(int ID) const;
    // The ID is inside the block's own table, which the block may have made smaller than the
    // engine's: the inline pin calls serve only those, as the pin table does.
    bool IsInsideOwnInputs(int ID) const {
        return static_cast<unsigned>(ID) < static_cast<unsigned>(m_pSchedulerInfo->iNumInputs);
    }
    bool IsInsideOwnOutputs(int ID) const {
        return static_cast<unsigned>(ID) < static_cast<unsigned>(m_pSchedulerInfo->iNumOutputs);
    }
    // The pin calls beyond their inline case: over the engine's pin table, else in full (see
    // scheduler_client.cpp).
    void* LockInputByTable(int ID);
    void* LockOutputByTable(int ID);
    void UnlockInputByTable(int ID);
    void UnlockOutputByTable(int ID);
    void* LockInputInFull(int ID);
    void* LockOutputInFull(int ID);
    void UnlockInputInFull(int ID);
    void UnlockOutputInFull(int ID);

    // The pin calls' state first, together. The hot pins are shown by the engine's scheduler
    // while it runs the block.
    std::atomic<const ZtrHotPins*> m_hotPins{nullptr};
    const ZtrPinTable* m_pPins = nullptr;        // while connected to an engine that offers it
    ZTR_BLOCK_INFO* m_pSchedulerInfo = nullptr;  // the owning block's record, for range guards
    IZontaraScheduler* m_pScheduler = nullptr;
    IZontaraSchedulerEx* m_pSchedulerEx = nullptr;  // NULL when the engine refuses the extension
    DWORD_PTR m_dwSchedulerCookie = 0;
    DWORD m_dwGuiThreadId = 0;        // the constructing thread
    DWORD m_dwSchedulerThreadId = 0;  // the thread of ConnectToScheduler; 0 when disconnected
};

#include "zontara/sdk/pin_fast_path.h"
