// The system multimedia timer with Win32's names and results.
//
// One timer thread serves every timer of the process. It sleeps to the earliest absolute deadline
// on CLOCK_MONOTONIC and asks for real-time scheduling where the process may use it (a refusal is
// quiet: the thread runs at normal priority). Delays are whole milliseconds; a periodic timer keeps
// absolute deadlines (each one period after the previous deadline, never after the previous
// firing), so its mean period is exact however late single firings are. Firings that fell behind
// are made up at once, in deadline order.
//
// Call-backs and event signals run on the timer thread, one at a time. A call-back may create and
// kill timers, its own included. timeKillEvent called on any other thread waits for a call-back of
// that timer that is running at that moment; after it returns, the timer never fires again.
#pragma once

#include "platform/types.h"

using MMRESULT = UINT;

inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;

// fuEvent of timeSetEvent: one of the first two, or-ed with one of the call-back kinds.
inline constexpr UINT TIME_ONESHOT = 0x0000;
inline constexpr UINT TIME_PERIODIC = 0x0001;
inline constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;
inline constexpr UINT TIME_CALLBACK_EVENT_SET = 0x0010;
inline constexpr UINT TIME_CALLBACK_EVENT_PULSE = 0x0020;

// uMsg is always 0, dw1 and dw2 are always 0.
using LPTIMECALLBACK = void (*)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                DWORD_PTR dw2);
using TIMECALLBACK = void(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

struct TIMECAPS {
    UINT wPeriodMin;  // ms
    UINT wPeriodMax;  // ms
};
using LPTIMECAPS = TIMECAPS*;

// TIMERR_NOCANDO when ptc is NULL or cbtc is smaller than TIMECAPS.
MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);

// The timer always runs at its finest resolution; these only check the period and keep the count
// of requests. TIMERR_NOCANDO for a period outside the device's range, and for timeEndPeriod
// without a matching timeBeginPeriod.
MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);

// Starts a timer first due uDelay ms from now. With TIME_CALLBACK_EVENT_SET or
// TIME_CALLBACK_EVENT_PULSE, lpTimeProc is an event HANDLE (cast), on which the timer calls
// SetEvent or PulseEvent. uResolution is accepted and not used. Returns the timer's identifier,
// never 0 and never that of another live timer; 0 when uDelay is outside the device's range,
// lpTimeProc is NULL or the timer thread cannot run.
MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                      UINT fuEvent);

// TIMERR_NOERROR when the timer was live (a one-shot timer stays live until its call-back has
// returned), MMSYSERR_INVALPARAM otherwise.
MMRESULT timeKillEvent(UINT uTimerID);

// Moves the next firing of a live timer to uDelay ms from now (0: at once); a periodic timer
// keeps its period from there. For a timer that serves other timers and knows when the next of
// them is due, so that it sleeps until then instead of waking every period. TIMERR_NOERROR when
// the timer was live, MMSYSERR_INVALPARAM otherwise.
MMRESULT timeRescheduleEvent(UINT uTimerID, UINT uDelay);
