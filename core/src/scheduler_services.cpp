#include "zontara/core/scheduler_services.h"

#include "zontara/core/engine_clock.h"
#include "zontara/core/manager.h"
#include "zontara/core/mm_timer_service.h"
#include "zontara/core/patch_data.h"

DWORD CSchedulerServices::GetTimeStamp() {
    return GetSystemTimeStamp();
}

void CEngineSchedulerServices::Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) {
    if (m_pManager != nullptr) {
        m_pManager->Message(dwCookie, pszText, nLevel);
    }
}

void CEngineSchedulerServices::OnExecuteFailed() {
    if (m_pPatch != nullptr) {
        m_pPatch->NoteExecuteFailure();
    }
}

UINT CEngineSchedulerServices::SetTimer(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc,
                                        DWORD_PTR dwUser, UINT fuEvent, UINT uInitialDelay,
                                        DWORD_PTR dwOwner) {
    return timeSetEventEx(uDelay, uResolution, lpTimeProc, dwUser, fuEvent, uInitialDelay, dwOwner,
                          m_pPatch);
}

UINT CEngineSchedulerServices::ChangeTimer(UINT uTimerId, UINT uDelay, UINT uInitialDelay) {
    return timeChangeEventEx(uTimerId, uDelay, uInitialDelay);
}

UINT CEngineSchedulerServices::KillTimer(UINT uTimerId) {
    return timeKillEventEx(uTimerId);
}

CSchedulerServices* GetDefaultSchedulerServices() {
    static CEngineSchedulerServices services(nullptr, nullptr);
    return &services;
}
