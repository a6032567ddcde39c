// What the timer service reads and drives, replaceable so that tests can set the time and tick the
// service by hand (calling mmTimerExMasterProc themselves) instead of sleeping.
#pragma once

#include "platform/mmtimer.h"
#include "platform/types.h"

class CPatchData;

using MMTimeSetEventProc = MMRESULT (*)(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc,
                                        DWORD_PTR dwUser, UINT fuEvent);

struct MMTimerServiceHooks {
    DWORD (*pfnTimeStamp)();              // milliseconds, wrapping at 2^32
    LONGLONG (*pfnPerformanceCounter)();  // counts of GetPerformanceFrequency()
    MMRESULT (*pfnGetDevCaps)(LPTIMECAPS ptc, UINT cbtc);
    MMTimeSetEventProc pfnSetSystemTimer;
    MMRESULT (*pfnKillSystemTimer)(UINT uTimerID);
    // Moves the system timer's next tick (timeRescheduleEvent). Optional: without it the system
    // timer ticks every period, which tests that tick by hand rely on.
    MMRESULT (*pfnRescheduleSystemTimer)(UINT uTimerID, UINT uDelay) = nullptr;
};

// The engine's time stamp, the performance counter and the platform's system timer.
MMTimerServiceHooks GetDefaultMMTimerServiceHooks();

// Refused (FALSE) while the service holds any timer, live or fired, or runs a system timer. Every
// pointer but the reschedule must be set.
BOOL SetMMTimerServiceHooks(const MMTimerServiceHooks& hooks);

// The live timers of the patch (NULL: those of no patch).
UINT GetMMTimerCount(CPatchData* pPatch);
