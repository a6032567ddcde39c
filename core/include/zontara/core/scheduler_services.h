// The engine services a scheduler reaches beyond its blocks: the message output, through which it
// reports, and the multimedia timer service, which serves its polling wake-ups and the blocks'
// timers. The patch's run control hands each of its schedulers a CEngineSchedulerServices; without
// one a scheduler uses GetDefaultSchedulerServices.
#pragma once

#include "platform/mmtimer.h"
#include "platform/types.h"

class CManager;
class CPatchData;

class CSchedulerServices {
public:
    virtual ~CSchedulerServices() = default;

    // dwCookie is the reporting block's view (0: the host); nLevel a host message level.
    virtual void Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) = 0;

    // The multimedia timer service's three calls. A timer is first due uInitialDelay ms after its
    // creation, then every uDelay ms; dwOwner is the instance that owns a block's timer (0 for the
    // scheduler's own). Identifiers are never 0; SetTimer returns 0 on failure, Change and Kill
    // TIMERR_NOERROR or MMSYSERR_INVALPARAM. Change: the next firing uInitialDelay ms after the
    // last one.
    virtual UINT SetTimer(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc,
                          DWORD_PTR dwUser, UINT fuEvent, UINT uInitialDelay,
                          DWORD_PTR dwOwner) = 0;
    virtual UINT ChangeTimer(UINT uTimerId, UINT uDelay, UINT uInitialDelay) = 0;
    virtual UINT KillTimer(UINT uTimerId) = 0;

    // The system time stamp in ms of the passes and the time stamps (the engine clock).
    virtual DWORD GetTimeStamp();

    // A block's Execute failed and its scheduler stopped; on its scheduler thread.
    virtual void OnExecuteFailed() {}
};

// The services of a locked patch: reports through the manager (none without one), timers of the
// engine's timer service that the patch's release withdraws.
class CEngineSchedulerServices : public CSchedulerServices {
public:
    CEngineSchedulerServices(CManager* pManager, CPatchData* pPatch)
        : m_pManager(pManager), m_pPatch(pPatch) {}

    void Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) override;
    UINT SetTimer(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                  UINT fuEvent, UINT uInitialDelay, DWORD_PTR dwOwner) override;
    UINT ChangeTimer(UINT uTimerId, UINT uDelay, UINT uInitialDelay) override;
    UINT KillTimer(UINT uTimerId) override;
    void OnExecuteFailed() override;

private:
    CManager* m_pManager;
    CPatchData* m_pPatch;
};

// Reports nowhere; timers of the engine's timer service that belong to no patch.
CSchedulerServices* GetDefaultSchedulerServices();
