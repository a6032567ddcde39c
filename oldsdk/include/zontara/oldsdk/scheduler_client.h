// The older generation's client of the engine's scheduler interface: each wrapper calls the
// operation of the same name with the block's cookie first and returns the engine's HRESULT; a
// value the engine delivers comes back through the caller's out argument. There is no range check,
// no per-thread error code, no shortcut for a GUI call-back asked for on the GUI thread, and no
// wrapper for the multimedia timers, SetOutputIID, SetOutputCounter or InvokeSchedulerCallback. A
// wrapper called while the scheduler is not connected returns E_FAIL without calling anything.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/callbacks.h"
#include "zontara/scheduler.h"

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
};
