// The older generation's client of the engine's scheduler interface: each wrapper calls the
// operation of the same name with the block's cookie first and returns the engine's HRESULT; a
// value the engine delivers comes back through the caller's out argument. There is no range check,
// no per-thread error code, no shortcut for a GUI call-back asked for on the GUI thread, and no
// wrapper for the multimedia timers, SetOutputIID, SetOutputCounter or InvokeSchedulerCallback. A
// wrapper called while the scheduler is not connected returns E_FAIL without calling anything.
//
// The pin wrappers' common case makes no call: while the engine's scheduler runs the block it shows
// the block its pins (zontara/scheduler_pins.h), and a pin with no lock to take is locked, unlocked
// or published inline, with the engine's results. A block locks and unlocks its pins several times
// per pass, and each call through the interface costs more than the work it reaches.
#pragma once

#include <atomic>

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/callbacks.h"
#include "zontara/scheduler.h"
#include "zontara/scheduler_pins.h"

class CZtrOldSchedulerClient {
public:
    CZtrOldSchedulerClient() = default;
    CZtrOldSchedulerClient(const CZtrOldSchedulerClient&) = delete;
    CZtrOldSchedulerClient& operator=(const CZtrOldSchedulerClient&) = delete;
    // Forgets the scheduler without releasing it.
    virtual ~CZtrOldSchedulerClient();

    HRESULT SetWakeEvent(HANDLE hEvent);
    HRESULT SetPollingTime(DWORD dwMsecs);
    HRESULT SetInputCallback(int ID, ZTR_InputCallback pfn, DWORD_PTR dwUserData);
    HRESULT GetInputInitData(int ID, void** ppInitData);
    HRESULT GetInputInitDataSize(int ID, DWORD* pdwSize);
    HRESULT GetInputCLSID(int ID, CLSID* pclsid);
    HRESULT SetOutputCLSID(int ID, CLSID clsid);
    HRESULT SetOutputInitData(int ID, void* pInitData);
    // The datatype pointers are borrowed until the matching unlock.
    HRESULT LockInput(int ID, void** ppDatatype);
    HRESULT UnlockInput(int ID);
    HRESULT LockOutput(int ID, void** ppDatatype);
    HRESULT UnlockOutput(int ID);
    HRESULT SetOutputTimeStamp(int ID, DWORD dwTimeStamp);
    HRESULT GetInputTimeStamp(int ID, DWORD* pdwTimeStamp);
    HRESULT GetInputCounter(int ID, DWORD* pdwCounter);
    HRESULT GetSystemTimeStamp(DWORD* pdwTimeStamp);
    // Always handed to the engine, whatever the calling thread.
    HRESULT InvokeGUICallback(ZTR_GUICallback pfn, DWORD_PTR dwUserData, DWORD dwFlags);
    // Stops the block's scheduler. A block class's own Stop (the life-cycle operation) hides this
    // name: call it there as CZtrOldSchedulerClient::Stop().
    HRESULT Stop();

protected:
    // NULL until ConnectToScheduler. A block's constructor sets it to NULL as well.
    IZontaraScheduler* m_pScheduler = nullptr;
    DWORD_PTR m_dwSchedulerCookie = 0;
    // Where the engine shows the block its pins while its scheduler runs it; NULL otherwise.
    std::atomic<const ZtrHotPins*> m_hotPins{nullptr};

private:
    // The pin wrappers through the interface.
    HRESULT LockInputByCall(int ID, void** ppDatatype);
    HRESULT UnlockInputByCall(int ID);
    HRESULT LockOutputByCall(int ID, void** ppDatatype);
    HRESULT UnlockOutputByCall(int ID);
};

inline HRESULT CZtrOldSchedulerClient::LockInput(int ID, void** ppDatatype) {
    if (const ZtrHotPins* pHot = m_hotPins.load(std::memory_order_acquire)) {
        if (const ZtrHotPin* pPin = pHot->FreeInput(ID)) {
            ZtrHotPins::MarkInput(*pPin, true);
            if (ppDatatype != nullptr)
                *ppDatatype = pPin->pInterface;
            return S_OK;
        }
    }
    return LockInputByCall(ID, ppDatatype);
}

inline HRESULT CZtrOldSchedulerClient::UnlockInput(int ID) {
    if (const ZtrHotPins* pHot = m_hotPins.load(std::memory_order_acquire)) {
        if (const ZtrHotPin* pPin = pHot->FreeInput(ID)) {
            ZtrHotPins::MarkInput(*pPin, false);
            return S_OK;
        }
    }
    return UnlockInputByCall(ID);
}

inline HRESULT CZtrOldSchedulerClient::LockOutput(int ID, void** ppDatatype) {
    if (const ZtrHotPins* pHot = m_hotPins.load(std::memory_order_acquire)) {
        if (const ZtrHotPin* pPin = pHot->LockFreeOutput(ID)) {
            if (ppDatatype != nullptr)
                *ppDatatype = pPin->pInterface;
            return S_OK;
        }
    }
    return LockOutputByCall(ID, ppDatatype);
}

inline HRESULT CZtrOldSchedulerClient::UnlockOutput(int ID) {
    const ZtrHotPins* pHot = m_hotPins.load(std::memory_order_acquire);
    if (pHot != nullptr && pHot->PublishAtOnce(ID))
        return S_OK;
    return UnlockOutputByCall(ID);
}
