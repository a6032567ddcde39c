// CSchedulerItf: the scheduler interfaces a block receives, a tear-off of its CScheduler. Every
// operation takes the block's cookie (its ISchedulerBlock) and works on that instance's pins. The
// engine's own SDK also asks it for the instance's pin table, which it then reads directly.
#pragma once

#include "zontara/scheduler.h"
#include "zontara/scheduler_outcome.h"
#include "zontara/scheduler_pins.h"

class CScheduler;

class CSchedulerItf : public IZontaraScheduler,
                      public IZontaraSchedulerEx,
                      public IZontaraSchedulerPins,
                      public IZontaraSchedulerOutcome {
public:
    explicit CSchedulerItf(CScheduler* pScheduler) : m_pScheduler(pScheduler) {}
    virtual ~CSchedulerItf() = default;
    CSchedulerItf(const CSchedulerItf&) = delete;
    CSchedulerItf& operator=(const CSchedulerItf&) = delete;

    // ---- IUnknown (both sides): IUnknown is the scheduler's own.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // ---- IZontaraScheduler
    STDMETHOD(SetWakeEvent)(DWORD_PTR dwCookie, HANDLE hEvent) override;
    STDMETHOD(SetPollingTime)(DWORD_PTR dwCookie, DWORD dwMsecs) override;
    STDMETHOD(SetMultimediaTimer)
    (DWORD_PTR dwCookie, UINT uDelay, UINT uResolution, ZTR_TimerCallback lpTimerCallback,
     DWORD_PTR dwUser, UINT fuEvent, UINT uInitialDelay, UINT* puTimerId) override;
    STDMETHOD(ChangeMultimediaTimer)
    (DWORD_PTR dwCookie, UINT uTimerId, UINT uDelay, UINT uInitialDelay) override;
    STDMETHOD(KillMultimediaTimer)(DWORD_PTR dwCookie, UINT uTimerId) override;
    STDMETHOD(SetInputCallback)
    (DWORD_PTR dwCookie, int ID, ZTR_InputCallback pNotifyFn, DWORD_PTR dwUserData) override;
    STDMETHOD(GetInputInitData)(DWORD_PTR dwCookie, int ID, void** ppInitData) override;
    STDMETHOD(GetInputInitDataSize)(DWORD_PTR dwCookie, int ID, DWORD* dwInitDataSize) override;
    STDMETHOD(GetInputCLSID)(DWORD_PTR dwCookie, int ID, CLSID* pclsid) override;
    STDMETHOD(SetOutputCLSID)(DWORD_PTR dwCookie, int ID, CLSID clsid) override;
    STDMETHOD(SetOutputIID)(DWORD_PTR dwCookie, int ID, IID iid) override;
    STDMETHOD(SetOutputInitData)(DWORD_PTR dwCookie, int ID, void* pInitData) override;
    STDMETHOD(LockInput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockInput)(DWORD_PTR dwCookie, int ID) override;
    STDMETHOD(LockOutput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockOutput)(DWORD_PTR dwCookie, int ID) override;
    STDMETHOD(SetOutputTimeStamp)(DWORD_PTR dwCookie, int ID, DWORD dwTimeStamp) override;
    STDMETHOD(GetInputTimeStamp)(DWORD_PTR dwCookie, int ID, DWORD* dwTimeStamp) override;
    STDMETHOD(SetOutputCounter)(DWORD_PTR dwCookie, int ID, DWORD dwCounter) override;
    STDMETHOD(GetInputCounter)(DWORD_PTR dwCookie, int ID, DWORD* dwCounter) override;
    STDMETHOD(GetSystemTimeStamp)(DWORD_PTR dwCookie, DWORD* dwTimeStamp) override;
    // dwFlags bit 0: returns once the call-back has run on the GUI thread (at once when called on
    // that thread), or E_FAIL when the view window went away before running it.
    STDMETHOD(InvokeGUICallback)
    (DWORD_PTR dwCookie, ZTR_GUICallback pCB, DWORD_PTR dwUserData, DWORD dwFlags) override;
    STDMETHOD(InvokeSchedulerCallback)
    (DWORD_PTR dwCookie, ZTR_SchedulerCallback pCB, DWORD_PTR dwUserData, DWORD dwFlags) override;
    STDMETHOD(Stop)(DWORD_PTR dwCookie) override;

    // ---- IZontaraSchedulerEx
    STDMETHOD(IsBlockStarted)(DWORD_PTR dwCookie, BOOL* pb) override;
    STDMETHOD(SetSampledParamInfo)
    (DWORD_PTR dwCookie, DWORD dwParamID, DWORD dw1, DWORD dw2, DWORD dw3, DWORD dw4,
     DWORD dw5) override;
    STDMETHOD(GetSampledParamValue)
    (DWORD_PTR dwCookie, DWORD dwParamID, DWORD_PTR* pValue) override;

    // ---- IZontaraSchedulerPins: the instance's table, with this scheduler's pass time.
    STDMETHOD(GetPinTable)(DWORD_PTR dwCookie, const ZtrPinTable** ppTable) override;
    STDMETHOD(SetHotPinsSlot)(DWORD_PTR dwCookie, std::atomic<const ZtrHotPins*>* pSlot) override;

    // ---- IZontaraSchedulerOutcome: counted as a block that failed while the patch ran.
    STDMETHOD(NoteOutputLost)(DWORD_PTR dwCookie) override;

private:
    CScheduler* m_pScheduler;
};
