#include "zontara/core/mm_timer_service.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "platform/thread_scheduling.h"
#include "zontara/core/engine_clock.h"
#include "zontara/core/mm_timer_service_hooks.h"
#include "zontara/synchronizer.h"

namespace {

constexpr UINT kKeepAliveDelay = 30000;
constexpr UINT kKeepAliveResolution = 10000;
// The catch-up window: 15 / 100000 of a second of the performance counter (150 us).
constexpr LONGLONG kCatchUpNumerator = 15;
constexpr LONGLONG kCatchUpDenominator = 100000;

struct TimerEntry {
    UINT id = 0;
    UINT delay = 0;
    UINT resolution = 0;
    LPTIMECALLBACK procedure = nullptr;  // or the event HANDLE of the event kinds
    DWORD_PTR user = 0;
    UINT flags = 0;
    DWORD_PTR owner = 0;
    CPatchData* patch = nullptr;
    ULONGLONG period = 0;
    ULONGLONG last = 0;
    ULONGLONG due = 0;
    ULONGLONG lateness = 0;
    // A one-shot entry that fired in the running sweep; it leaves the list when the sweep ends.
    bool fired = false;
};
using EntryList = std::vector<std::unique_ptr<TimerEntry>>;

LONGLONG ReadPerformanceCounter() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

void KeepAliveProc(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

void Fire(UINT id, LPTIMECALLBACK procedure, DWORD_PTR user, UINT flags) {
    if (flags & TIME_CALLBACK_EVENT_SET) {
        SetEvent(reinterpret_cast<HANDLE>(procedure));
    } else if (flags & TIME_CALLBACK_EVENT_PULSE) {
        PulseEvent(reinterpret_cast<HANDLE>(procedure));
    } else {
        procedure(id, 0, user, 0, 0);
    }
}

// The timer thread runs at time-critical priority. The platform's timer thread may already run
// above what this layer calls time-critical (real-time scheduling of its own); it is left there.
void RaiseTimerThread() {
    if (ztr::IsCurrentThreadTimeShared()) {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    }
}

// Raises the calling thread to time-critical priority before it takes the lock and restores its
// priority after giving the lock back, so that a low-priority holder cannot hold the timer thread
// up. A thread that is already time-critical (a nested use) changes nothing.
class CTimeCriticalLock {
public:
    explicit CTimeCriticalLock(CSynchronizer& lock)
        : m_lock(lock), m_nPriority(GetThreadPriority(GetCurrentThread())) {
        m_bRaised = m_nPriority != THREAD_PRIORITY_TIME_CRITICAL &&
                    m_nPriority != THREAD_PRIORITY_ERROR_RETURN;
        if (m_bRaised) {
            SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
        }
        m_lock.Lock();
    }
    CTimeCriticalLock(const CTimeCriticalLock&) = delete;
    CTimeCriticalLock& operator=(const CTimeCriticalLock&) = delete;
    ~CTimeCriticalLock() {
        m_lock.Unlock();
        if (m_bRaised) {
            SetThreadPriority(GetCurrentThread(), m_nPriority);
        }
    }

private:
    CSynchronizer& m_lock;
    int m_nPriority;
    bool m_bRaised = false;
};

class CTimerService {
public:
    CTimerService() { StoreHooks(GetDefaultMMTimerServiceHooks()); }

    UINT Create(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                UINT fuEvent, UINT uInitialDelay, DWORD_PTR dwOwner, CPatchData* pPatch) {
        if (lpTimeProc == nullptr) {
            return 0;
        }
        std::unique_ptr<TimerEntry> entry(new (std::nothrow) TimerEntry);
        if (!entry) {
            return 0;
        }
        entry->delay = uDelay;
        entry->resolution = uResolution;
        entry->procedure = lpTimeProc;
        entry->user = dwUser;
        entry->flags = fuEvent;
        entry->owner = dwOwner;
        entry->patch = pPatch;
        entry->period = uDelay;
        entry->last = Now();
        entry->due = entry->last + uInitialDelay;

        CTimeCriticalLock lock(m_listLock);
        entry->id = NextIdLocked();
        try {
            // Room for every entry to expire without the timer thread allocating.
            const std::size_t needed = m_expired.size() + m_timers.size() + 1;
            if (m_expired.capacity() < needed) {
                m_expired.reserve(std::max(needed, 2 * m_expired.capacity()));
            }
            m_timers.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            return 0;
        }
        const UINT id = m_timers.back()->id;
        if (m_uSystemTimer == 0 && !StartSystemTimerLocked()) {
            m_timers.pop_back();
            return 0;
        }
        PullWakeLocked(m_timers.back()->due);
        return id;
    }

    UINT Kill(UINT uTimerID) {
        std::unique_ptr<TimerEntry> killed;
        UINT uStopped = 0;
        {
            CTimeCriticalLock lock(m_listLock);
            const auto it = FindLocked(uTimerID);
            if (it == m_timers.end()) {
                return MMSYSERR_INVALPARAM;
            }
            killed = std::move(*it);
            m_timers.erase(it);
            uStopped = TakeSystemTimerIfIdleLocked();
        }
        // Outside the lock: the platform waits for a tick that is running, and that tick may be
        // waiting for the lock.
        StopSystemTimer(uStopped);
        return TIMERR_NOERROR;
    }

    UINT Change(UINT uTimerID, UINT uDelay, UINT uInitialDelay) {
        CTimeCriticalLock lock(m_listLock);
        const auto it = FindLocked(uTimerID);
        if (it == m_timers.end()) {
            return MMSYSERR_INVALPARAM;
        }
        TimerEntry& entry = **it;
        entry.delay = uDelay;
        entry.period = uDelay;
        entry.due = entry.last + uInitialDelay;
        entry.lateness = 0;
        PullWakeLocked(entry.due);
        return TIMERR_NOERROR;
    }

    void Tick() {
        const LONGLONG llStart = m_pfnPerformanceCounter.load(std::memory_order_relaxed)();
        CAutoSync lock(&m_listLock);
        if (m_bFirstTick) {
            m_bFirstTick = false;
            RaiseTimerThread();
        }
        for (;;) {
            const bool bDueAgain = SweepLocked();
            RetireFiredLocked();
            if (!bDueAgain || !m_bCatchUp ||
                m_pfnPerformanceCounter.load(std::memory_order_relaxed)() - llStart >=
                    m_llCatchUpLimit) {
                break;
            }
        }
        PlanWakeLocked();
        if (m_timers.empty() && m_uSystemTimer != 0) {
            // On the timer thread the platform does not wait for the running tick: this one.
            m_pfnKillSystemTimer.load(std::memory_order_relaxed)(m_uSystemTimer);
            m_uSystemTimer = 0;
        }
    }

    void KeepAlive(CPatchData* pPatch) {
        const LONGLONG llFrequency = GetPerformanceFrequency();
        CTimeCriticalLock lock(m_listLock);
        m_bCatchUp = llFrequency > 0;
        m_llCatchUpLimit = m_bCatchUp ? llFrequency * kCatchUpNumerator / kCatchUpDenominator : 0;
        if (CountLocked(pPatch) == 0) {
            Create(kKeepAliveDelay, kKeepAliveResolution, KeepAliveProc, 0, TIME_PERIODIC,
                   kKeepAliveDelay, 0, pPatch);
        }
    }

    void KillAll(CPatchData* pPatch) {
        EntryList doomed;
        UINT uStopped = 0;
        {
            CTimeCriticalLock lock(m_listLock);
            MoveOutLocked(m_expired, pPatch, doomed);
            MoveOutLocked(m_timers, pPatch, doomed);
            uStopped = TakeSystemTimerIfIdleLocked();
        }
        StopSystemTimer(uStopped);
    }

    BOOL SetHooks(const MMTimerServiceHooks& hooks) {
        if (!hooks.pfnTimeStamp || !hooks.pfnPerformanceCounter || !hooks.pfnGetDevCaps ||
            !hooks.pfnSetSystemTimer || !hooks.pfnKillSystemTimer) {
            return FALSE;
        }
        CAutoSync listLock(&m_listLock);
        CAutoSync timeLock(&m_timeLock);
        if (!m_timers.empty() || !m_expired.empty() || m_uSystemTimer != 0) {
            return FALSE;
        }
        StoreHooks(hooks);
        // Another clock starts anywhere; with no timer left, time may start afresh.
        m_ullWidenedTime = 0;
        return TRUE;
    }

    UINT Count(CPatchData* pPatch) {
        CTimeCriticalLock lock(m_listLock);
        return CountLocked(pPatch);
    }

private:
    // The time stamp widened to 64 bits: the high half counts the wrap-arounds of the low half.
    ULONGLONG Now() {
        CAutoSync lock(&m_timeLock);
        const DWORD dwStamp = m_pfnTimeStamp.load(std::memory_order_relaxed)();
        ULONGLONG ullHigh = m_ullWidenedTime >> 32;
        if (dwStamp < static_cast<DWORD>(m_ullWidenedTime)) {
            ++ullHigh;
        }
        m_ullWidenedTime = (ullHigh << 32) | dwStamp;
        return m_ullWidenedTime;
    }

    // One pass over the timers in list order. Returns whether the last timer fired is already due
    // again (it was late by more than its period).
    bool SweepLocked() {
        bool bLastDueAgain = false;
        for (const auto& pEntry : m_timers) {
            TimerEntry& entry = *pEntry;
            if (entry.fired) {
                continue;
            }
            const ULONGLONG now = Now();
            if (now < entry.due) {
                continue;
            }
            entry.lateness += now - entry.due;
            const ULONGLONG pay = std::min(entry.period, entry.lateness);
            entry.due = now + entry.period - pay;
            entry.lateness -= pay;
            entry.last = now;
            if (!(entry.flags & TIME_PERIODIC)) {
                entry.fired = true;
            }
            bLastDueAgain = now >= entry.due;
            Fire(entry.id, entry.procedure, entry.user, entry.flags);
        }
        return bLastDueAgain;
    }

    // The system timer sleeps until the first entry is due instead of ticking every period, so
    // that a patch with no fast timer costs no wake-ups in between. Without the reschedule hook
    // it ticks every period.
    void PlanWakeLocked() {
        const auto pfnReschedule = m_pfnReschedule.load(std::memory_order_relaxed);
        if (pfnReschedule == nullptr || m_uSystemTimer == 0) {
            return;
        }
        ULONGLONG first = ~ULONGLONG{0};
        for (const auto& pEntry : m_timers) {
            if (!pEntry->fired) {
                first = std::min(first, pEntry->due);
            }
        }
        const ULONGLONG now = Now();
        const ULONGLONG period = m_caps.wPeriodMin;
        if (first <= now + period) {
            m_ullWakeAt = now + period;  // the next tick of the period comes in time
            return;
        }
        const auto delay = static_cast<UINT>(std::min<ULONGLONG>(first - now, m_caps.wPeriodMax));
        if (pfnReschedule(m_uSystemTimer, delay) == TIMERR_NOERROR) {
            m_ullWakeAt = now + delay;
        }
    }

    // An entry due before the system timer's next tick brings that tick forward.
    void PullWakeLocked(ULONGLONG due) {
        const auto pfnReschedule = m_pfnReschedule.load(std::memory_order_relaxed);
        if (pfnReschedule == nullptr || m_uSystemTimer == 0 || due >= m_ullWakeAt) {
            return;
        }
        const ULONGLONG now = Now();
        const auto delay =
            static_cast<UINT>(due > now ? std::min<ULONGLONG>(due - now, m_caps.wPeriodMax) : 0);
        if (pfnReschedule(m_uSystemTimer, delay) == TIMERR_NOERROR) {
            m_ullWakeAt = now + delay;
        }
    }

    // Fired one-shot entries move to the expired list (room reserved at creation), keeping the
    // order of the others.
    void RetireFiredLocked() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_timers.size(); ++i) {
            if (m_timers[i]->fired) {
                m_expired.push_back(std::move(m_timers[i]));
            } else {
                if (kept != i) {
                    m_timers[kept] = std::move(m_timers[i]);
                }
                ++kept;
            }
        }
        m_timers.erase(m_timers.begin() + static_cast<std::ptrdiff_t>(kept), m_timers.end());
    }

    EntryList::iterator FindLocked(UINT uTimerID) {
        if (uTimerID == 0) {
            return m_timers.end();
        }
        return std::find_if(m_timers.begin(), m_timers.end(), [&](const auto& pEntry) {
            return pEntry->id == uTimerID && !pEntry->fired;
        });
    }

    UINT CountLocked(CPatchData* pPatch) const {
        return static_cast<UINT>(std::count_if(
            m_timers.begin(), m_timers.end(),
            [&](const auto& pEntry) { return pEntry->patch == pPatch && !pEntry->fired; }));
    }

    // Not 0 and not the identifier of any entry, live or expired, that a holder may still keep.
    // The search is needed only once the count has wrapped.
    UINT NextIdLocked() {
        for (;;) {
            if (++m_uLastId == 0) {
                m_bIdsWrapped = true;
                continue;
            }
            if (!m_bIdsWrapped || !IsIdTakenLocked(m_uLastId)) {
                return m_uLastId;
            }
        }
    }

    bool IsIdTakenLocked(UINT uTimerID) const {
        const auto has = [&](const auto& pEntry) { return pEntry->id == uTimerID; };
        return std::any_of(m_timers.begin(), m_timers.end(), has) ||
               std::any_of(m_expired.begin(), m_expired.end(), has);
    }

    bool StartSystemTimerLocked() {
        m_bFirstTick = true;
        if (m_pfnGetDevCaps.load(std::memory_order_relaxed)(&m_caps, sizeof(m_caps)) !=
            MMSYSERR_NOERROR) {
            return false;
        }
        m_uSystemTimer = m_pfnSetSystemTimer.load(std::memory_order_relaxed)(
            m_caps.wPeriodMin, 0, mmTimerExMasterProc, 0, TIME_PERIODIC);
        m_ullWakeAt = Now() + m_caps.wPeriodMin;
        return m_uSystemTimer != 0;
    }

    // With no timer left, the system timer's identifier is taken out of the state under the lock
    // and the timer is killed after the lock is given back.
    UINT TakeSystemTimerIfIdleLocked() {
        return m_timers.empty() ? std::exchange(m_uSystemTimer, 0) : 0;
    }

    void StopSystemTimer(UINT uSystemTimer) {
        if (uSystemTimer != 0) {
            m_pfnKillSystemTimer.load(std::memory_order_relaxed)(uSystemTimer);
        }
    }

    static void MoveOutLocked(EntryList& from, CPatchData* pPatch, EntryList& to) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (from[i]->patch == pPatch) {
                to.push_back(std::move(from[i]));
            } else {
                if (kept != i) {
                    from[kept] = std::move(from[i]);
                }
                ++kept;
            }
        }
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(kept), from.end());
    }

    void StoreHooks(const MMTimerServiceHooks& hooks) {
        m_pfnTimeStamp.store(hooks.pfnTimeStamp, std::memory_order_relaxed);
        m_pfnPerformanceCounter.store(hooks.pfnPerformanceCounter, std::memory_order_relaxed);
        m_pfnGetDevCaps.store(hooks.pfnGetDevCaps, std::memory_order_relaxed);
        m_pfnSetSystemTimer.store(hooks.pfnSetSystemTimer, std::memory_order_relaxed);
        m_pfnKillSystemTimer.store(hooks.pfnKillSystemTimer, std::memory_order_relaxed);
        m_pfnReschedule.store(hooks.pfnRescheduleSystemTimer, std::memory_order_relaxed);
    }

    // Atomic so that a tick of a system timer that is being killed reads them safely; they
    // change only while no timer exists.
    std::atomic<DWORD (*)()> m_pfnTimeStamp{nullptr};
    std::atomic<LONGLONG (*)()> m_pfnPerformanceCounter{nullptr};
    std::atomic<MMRESULT (*)(LPTIMECAPS, UINT)> m_pfnGetDevCaps{nullptr};
    std::atomic<MMTimeSetEventProc> m_pfnSetSystemTimer{nullptr};
    std::atomic<MMRESULT (*)(UINT)> m_pfnKillSystemTimer{nullptr};
    std::atomic<MMRESULT (*)(UINT, UINT)> m_pfnReschedule{nullptr};

    // Guards everything below but the widened time. Taken before the time lock, never after.
    CCritSecSynchronizer m_listLock;
    EntryList m_timers;   // in creation order; the order of the sweep
    EntryList m_expired;  // fired one-shots, deleted by their patch's release
    TIMECAPS m_caps{};
    UINT m_uSystemTimer = 0;
    ULONGLONG m_ullWakeAt = 0;  // when the system timer ticks next, as far as this side knows
    bool m_bFirstTick = false;
    bool m_bCatchUp = false;
    LONGLONG m_llCatchUpLimit = 0;
    UINT m_uLastId = 0;
    bool m_bIdsWrapped = false;

    CCritSecSynchronizer m_timeLock;
    ULONGLONG m_ullWidenedTime = 0;
};

// Never destroyed: a tick of the platform's timer thread, or a release at exit, must still find
// it however static objects are torn down.
CTimerService& Service() {
    static CTimerService* const service = new CTimerService;
    return *service;
}

}  // namespace

UINT timeSetEventEx(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                    UINT fuEvent, UINT uInitialDelay, DWORD_PTR dwOwner, CPatchData* pPatch) {
    return Service().Create(uDelay, uResolution, lpTimeProc, dwUser, fuEvent, uInitialDelay,
                            dwOwner, pPatch);
}

UINT timeKillEventEx(UINT uTimerID) {
    return Service().Kill(uTimerID);
}

UINT timeChangeEventEx(UINT uTimerID, UINT uDelay, UINT uInitialDelay) {
    return Service().Change(uTimerID, uDelay, uInitialDelay);
}

void mmTimerExMasterProc(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    Service().Tick();
}

void timeKeepAliveEx(CPatchData* pPatch) {
    Service().KeepAlive(pPatch);
}

void timeKillAllEventsEx(CPatchData* pPatch) {
    Service().KillAll(pPatch);
}

MMTimerServiceHooks GetDefaultMMTimerServiceHooks() {
    return MMTimerServiceHooks{GetSystemTimeStamp, ReadPerformanceCounter, timeGetDevCaps,
                               timeSetEvent,       timeKillEvent,          timeRescheduleEvent};
}

BOOL SetMMTimerServiceHooks(const MMTimerServiceHooks& hooks) {
    return Service().SetHooks(hooks);
}

UINT GetMMTimerCount(CPatchData* pPatch) {
    return Service().Count(pPatch);
}
