// The host's scheduler interfaces, one object per scheduler. Every operation takes the block's
// cookie first (pointer-sized); blocks call them on their scheduler thread, from their own threads
// only where the host allows it.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/callbacks.h"

struct IZontaraScheduler : IUnknown {
    STDMETHOD(SetWakeEvent)(DWORD_PTR dwCookie, HANDLE hEvent) PURE;
    STDMETHOD(SetPollingTime)(DWORD_PTR dwCookie, DWORD dwMsecs) PURE;
    STDMETHOD(SetMultimediaTimer)
    (DWORD_PTR dwCookie, UINT uDelay, UINT uResolution, ZTR_TimerCallback lpTimerCallback,
     DWORD_PTR dwUser, UINT fuEvent, UINT uInitialDelay, UINT* puTimerId) PURE;
    STDMETHOD(ChangeMultimediaTimer)
    (DWORD_PTR dwCookie, UINT uTimerId, UINT uDelay, UINT uInitialDelay) PURE;
    STDMETHOD(KillMultimediaTimer)(DWORD_PTR dwCookie, UINT uTimerId) PURE;
    STDMETHOD(SetInputCallback)
    (DWORD_PTR dwCookie, int ID, ZTR_InputCallback pNotifyFn, DWORD_PTR dwUserData) PURE;
    STDMETHOD(GetInputInitData)(DWORD_PTR dwCookie, int ID, void** ppInitData) PURE;
    STDMETHOD(GetInputInitDataSize)(DWORD_PTR dwCookie, int ID, DWORD* dwInitDataSize) PURE;
    STDMETHOD(GetInputCLSID)(DWORD_PTR dwCookie, int ID, CLSID* pclsid) PURE;
    STDMETHOD(SetOutputCLSID)(DWORD_PTR dwCookie, int ID, CLSID clsid) PURE;
    STDMETHOD(SetOutputIID)(DWORD_PTR dwCookie, int ID, IID iid) PURE;
    STDMETHOD(SetOutputInitData)(DWORD_PTR dwCookie, int ID, void* pInitData) PURE;
    // The datatype pointers are borrowed: valid between the lock and the unlock, never released.
    STDMETHOD(LockInput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) PURE;
    STDMETHOD(UnlockInput)(DWORD_PTR dwCookie, int ID) PURE;
    STDMETHOD(LockOutput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) PURE;
    STDMETHOD(UnlockOutput)(DWORD_PTR dwCookie, int ID) PURE;
    // Time stamps are milliseconds of the engine's system clock; counters count publications.
    STDMETHOD(SetOutputTimeStamp)(DWORD_PTR dwCookie, int ID, DWORD dwTimeStamp) PURE;
    STDMETHOD(GetInputTimeStamp)(DWORD_PTR dwCookie, int ID, DWORD* dwTimeStamp) PURE;
    STDMETHOD(SetOutputCounter)(DWORD_PTR dwCookie, int ID, DWORD dwCounter) PURE;
    STDMETHOD(GetInputCounter)(DWORD_PTR dwCookie, int ID, DWORD* dwCounter) PURE;
    STDMETHOD(GetSystemTimeStamp)(DWORD_PTR dwCookie, DWORD* dwTimeStamp) PURE;
    // dwFlags bit 0: wait until the call-back has run on the GUI thread.
    STDMETHOD(InvokeGUICallback)
    (DWORD_PTR dwCookie, ZTR_GUICallback pCB, DWORD_PTR dwUserData, DWORD dwFlags) PURE;
    STDMETHOD(InvokeSchedulerCallback)
    (DWORD_PTR dwCookie, ZTR_SchedulerCallback pCB, DWORD_PTR dwUserData, DWORD dwFlags) PURE;
    STDMETHOD(Stop)(DWORD_PTR dwCookie) PURE;
};

// A separate interface of the same object (not derived from IZontaraScheduler).
struct IZontaraSchedulerEx : IUnknown {
    STDMETHOD(IsBlockStarted)(DWORD_PTR dwCookie, BOOL* pb) PURE;
    // dw2: samples per execution pass; dw3 and dw4: low and high half of a double, the largest
    // change allowed between two consecutive samples (0 = no limit); dw1 and dw5 are not read.
    STDMETHOD(SetSampledParamInfo)
    (DWORD_PTR dwCookie, DWORD dwParamID, DWORD dw1, DWORD dw2, DWORD dw3, DWORD dw4,
     DWORD dw5) PURE;
    // *pValue receives the address of the parameter's samples for the current pass, so the out
    // value is pointer-sized.
    STDMETHOD(GetSampledParamValue)(DWORD_PTR dwCookie, DWORD dwParamID, DWORD_PTR* pValue) PURE;
};
