// The engine's software timers: any number of them share one periodic system timer at the
// device's finest period. The schedulers' polling wake-ups and the blocks' own timers are timers
// of this service. Each timer sets an event, pulses an event or calls a function, on the system
// timer's thread at time-critical priority.
//
// Time is the engine's millisecond time stamp widened to 64 bits, so it never wraps. A timer that
// fires late pays the lateness back on its following periods, so its mean period stays exact; a
// timer late by more than a whole period is due again at once and is served by a catch-up sweep
// within 150 us of the tick (once timeKeepAliveEx has switched the catch-up on).
//
// Every timer belongs to a patch (or to none): timeKillAllEventsEx withdraws only the timers of
// the patch it is given, so releasing one patch leaves the timers of the other locked patches
// running. Identifiers stand for entries and are looked up on every call: an identifier that is
// not live is refused with MMSYSERR_INVALPARAM and never reaches memory, and an identifier is not
// handed out again until the 32-bit count wraps (and even then not while its timer, live or
// fired, is kept).
//
// Call-backs run with the service's list lock held: a call-back must not create, change or kill
// timers of this service from the timer thread. Every other caller is raised to time-critical
// priority while it holds that lock, so that it cannot hold the timer thread up.
#pragma once

#include "platform/mmtimer.h"
#include "platform/types.h"

class CPatchData;

// Creates a timer, first due uInitialDelay ms from now, then every uDelay ms when fuEvent has
// TIME_PERIODIC. With TIME_CALLBACK_EVENT_SET or TIME_CALLBACK_EVENT_PULSE, lpTimeProc is an
// event HANDLE (cast); otherwise it is called with the identifier, 0, dwUser, 0 and 0. uResolution
// and dwOwner (the block instance for blocks' timers, else 0) are kept and not used. pPatch is
// the patch whose release withdraws the timer; NULL for a timer of no patch. Returns the
// identifier, never 0; 0 when lpTimeProc is NULL, memory runs out or the system timer cannot
// start.
UINT timeSetEventEx(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                    UINT fuEvent, UINT uInitialDelay, DWORD_PTR dwOwner,
                    CPatchData* pPatch = nullptr);

// TIMERR_NOERROR when the timer was live and is now deleted; MMSYSERR_INVALPARAM otherwise (also
// for a one-shot timer that has fired). Killing the last timer stops the system timer.
UINT timeKillEventEx(UINT uTimerID);

// Period := uDelay; next due := the last firing (or the creation) + uInitialDelay; lateness
// forgotten. TIMERR_NOERROR, or MMSYSERR_INVALPARAM for an identifier that is not live.
UINT timeChangeEventEx(UINT uTimerID, UINT uDelay, UINT uInitialDelay);

// The system timer's call-back: one sweep over the timers per tick, plus catch-up sweeps.
void mmTimerExMasterProc(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

// After a patch has been initialised: switches the catch-up sweep on when the engine has a
// performance counter (off without one), and gives the patch a keep-alive timer (every 30 s, does
// nothing) when it has no timer, so that the system timer keeps running while the patch is
// locked.
void timeKeepAliveEx(CPatchData* pPatch = nullptr);

// At a patch's release: deletes the timers of that patch, live and fired one-shots alike, and
// stops the system timer when no timer is left. Timers of other patches are not touched.
void timeKillAllEventsEx(CPatchData* pPatch = nullptr);
