#include "platform/mmtimer.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/sync.h"

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
constexpr std::int64_t kNanosPerMilli = 1000000;
// The highest real-time priority the layer gives any thread (time-critical in the real-time
// class, see SetThreadPriority), so that no thread the timer wakes can hold the timer up.
constexpr int kRealTimePriority = 17;
// The nice value of a time-critical thread that may not use real-time scheduling.
constexpr int kFallbackNice = -20;

std::int64_t MonotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// Real-time scheduling where the process may use it (as much of it as RLIMIT_RTPRIO grants),
// else a raised nice value, else nothing: the timer still works, only with more jitter.
void RaiseTimerThreadPriority() {
    // A sleep asked of a time-shared thread may end up to 50 us late on purpose (timer slack).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    sched_param param{};
    param.sched_priority = std::min(kRealTimePriority, sched_get_priority_max(SCHED_RR));
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0) {
        return;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0 &&
        limit.rlim_cur < static_cast<rlim_t>(param.sched_priority)) {
        param.sched_priority = static_cast<int>(limit.rlim_cur);
        if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0) {
            return;
        }
    }
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kFallbackNice);
}

struct Timer {
    LPTIMECALLBACK proc;
    DWORD_PTR user;
    UINT flags;
    std::int64_t periodNanos;  // 0 for a one-shot timer
    std::int64_t due;          // absolute, CLOCK_MONOTONIC
    std::uint64_t serial;      // unique for the life of the process; identifiers can come back
};

void Fire(UINT id, const Timer& timer) {
    if (timer.flags & TIME_CALLBACK_EVENT_SET) {
        SetEvent(reinterpret_cast<HANDLE>(timer.proc));
    } else if (timer.flags & TIME_CALLBACK_EVENT_PULSE) {
        PulseEvent(reinterpret_cast<HANDLE>(timer.proc));
    } else {
        timer.proc(id, 0, timer.user, 0, 0);
    }
}

class TimerService {
public:
    UINT Create(UINT delay, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags) {
        const std::int64_t now = MonotonicNanos();
        std::lock_guard lock(mutex_);
        if (state_ == State::Stopped || (state_ == State::Idle && !StartThreadLocked())) {
            return 0;
        }
        const UINT id = NextIdLocked();
        const bool periodic = (flags & TIME_PERIODIC) != 0;
        const std::int64_t delayNanos = std::int64_t{delay} * kNanosPerMilli;
        const Timer& timer = timers_
                                 .emplace(id, Timer{proc, user, flags, periodic ? delayNanos : 0,
                                                    now + delayNanos, ++lastSerial_})
                                 .first->second;
        const auto queued = queue_.emplace(timer.due, timer.serial, id).first;
        if (queued == queue_.begin()) {
            wake_.notify_one();  // the thread sleeps to a later deadline, or has none
        }
        return id;
    }

    MMRESULT Kill(UINT id) {
        std::unique_lock lock(mutex_);
        const auto it = timers_.find(id);
        if (it == timers_.end()) {
            return MMSYSERR_INVALPARAM;
        }
        const std::uint64_t serial = it->second.serial;
        queue_.erase(QueueKey{it->second.due, serial, id});
        timers_.erase(it);
        // The timer thread itself must not wait: the running call-back is its caller.
        if (std::this_thread::get_id() != threadId_) {
            callbackDone_.wait(lock, [&] { return firingSerial_ != serial; });
        }
        return TIMERR_NOERROR;
    }

    MMRESULT Reschedule(UINT id, UINT delay) {
        const std::int64_t now = MonotonicNanos();
        std::lock_guard lock(mutex_);
        const auto it = timers_.find(id);
        if (it == timers_.end()) {
            return MMSYSERR_INVALPARAM;
        }
        Timer& timer = it->second;
        auto node = queue_.extract(QueueKey{timer.due, timer.serial, id});
        timer.due = now + std::int64_t{delay} * kNanosPerMilli;
        if (node.empty()) {
            // A one-shot timer whose call-back runs: it has left the queue and fires no more.
            return TIMERR_NOERROR;
        }
        std::get<0>(node.value()) = timer.due;
        const auto queued = queue_.insert(std::move(node)).position;
        if (queued == queue_.begin()) {
            wake_.notify_one();
        }
        return TIMERR_NOERROR;
    }

    // Stops the timer thread after the call-back that is running (if any); later timeSetEvent
    // calls fail and later timeKillEvent calls find nothing.
    void Shutdown() {
        std::unique_lock lock(mutex_);
        if (state_ != State::Running) {
            state_ = State::Stopped;
            return;
        }
        state_ = State::Stopped;
        wake_.notify_one();
        const bool onTimerThread = std::this_thread::get_id() == threadId_;
        lock.unlock();
        if (onTimerThread) {
            thread_.detach();  // exit() called from a call-back: the thread ends with the process
        } else {
            thread_.join();
        }
        lock.lock();
        timers_.clear();
        queue_.clear();
    }

private:
    enum class State { Idle, Running, Stopped };
    using QueueKey = std::tuple<std::int64_t, std::uint64_t, UINT>;  // due, serial, id

    bool StartThreadLocked() {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false;
        }
        threadId_ = thread_.get_id();
        state_ = State::Running;
        return true;
    }

    UINT NextIdLocked() {
        do {
            ++lastId_;
        } while (lastId_ == 0 || timers_.count(lastId_) != 0);
        return lastId_;
    }

    void Run() {
        RaiseTimerThreadPriority();
        std::unique_lock lock(mutex_);
        while (state_ == State::Running) {
            if (queue_.empty()) {
                wake_.wait(lock);
                continue;
            }
            const auto [due, serial, id] = *queue_.begin();
            if (due > MonotonicNanos()) {
                // An absolute CLOCK_MONOTONIC deadline (pthread_cond_clockwait), so that a timer
                // created with an earlier deadline, or the shutdown, can end the sleep.
                wake_.wait_until(
                    lock, std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)));
                continue;
            }
            auto node = queue_.extract(queue_.begin());
            Timer& timer = timers_.at(id);
            if (timer.periodNanos != 0) {
                // Back in the queue without a trip through the allocator on every firing.
                timer.due += timer.periodNanos;
                std::get<0>(node.value()) = timer.due;
                queue_.insert(std::move(node));
            }
            const Timer firing = timer;
            firingSerial_ = serial;
            lock.unlock();
            Fire(id, firing);
            lock.lock();
            firingSerial_ = 0;
            if (firing.periodNanos == 0) {
                // A one-shot timer lives until its call-back returns, unless that killed it.
                const auto it = timers_.find(id);
                if (it != timers_.end() && it->second.serial == serial) {
                    timers_.erase(it);
                }
            }
            callbackDone_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;          // the timer thread: earlier deadline, or shutdown
    std::condition_variable callbackDone_;  // killers waiting for the running call-back
    std::unordered_map<UINT, Timer> timers_;
    std::set<QueueKey> queue_;
    std::thread thread_;
    std::thread::id threadId_;
    State state_ = State::Idle;
    UINT lastId_ = 0;
    std::uint64_t lastSerial_ = 0;
    std::uint64_t firingSerial_ = 0;  // the timer whose call-back runs now; 0 = none
};

// The service is never destroyed, so that a timer killed from a static destructor anywhere still
// finds it; only its thread is stopped, when this library's static objects are destroyed, which
// comes after those of every module that depends on it.
std::atomic<TimerService*> g_service{nullptr};

TimerService& Service() {
    static TimerService* const service = [] {
        auto* created = new TimerService();
        g_service.store(created);
        return created;
    }();
    return *service;
}

struct StopTimerThreadAtExit {
    ~StopTimerThreadAtExit() {
        if (TimerService* service = g_service.load()) {
            service->Shutdown();
        }
    }
} g_stopTimerThreadAtExit;

std::atomic<int> g_periodRequests{0};

}  // namespace

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
    if (ptc == nullptr || cbtc < sizeof(TIMECAPS)) {
        return TIMERR_NOCANDO;
    }
    ptc->wPeriodMin = kPeriodMin;
    ptc->wPeriodMax = kPeriodMax;
    return MMSYSERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT uPeriod) {
    if (uPeriod < kPeriodMin || uPeriod > kPeriodMax) {
        return TIMERR_NOCANDO;
    }
    g_periodRequests.fetch_add(1);
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT uPeriod) {
    if (uPeriod < kPeriodMin || uPeriod > kPeriodMax) {
        return TIMERR_NOCANDO;
    }
    int count = g_periodRequests.load();
    do {
        if (count == 0) {
            return TIMERR_NOCANDO;
        }
    } while (!g_periodRequests.compare_exchange_weak(count, count - 1));
    return TIMERR_NOERROR;
}

MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                      UINT fuEvent) {
    if (uDelay < kPeriodMin || uDelay > kPeriodMax || lpTimeProc == nullptr) {
        return 0;
    }
    return Service().Create(uDelay, lpTimeProc, dwUser, fuEvent);
}

MMRESULT timeKillEvent(UINT uTimerID) {
    if (uTimerID == 0) {
        return MMSYSERR_INVALPARAM;
    }
    return Service().Kill(uTimerID);
}

MMRESULT timeRescheduleEvent(UINT uTimerID, UINT uDelay) {
    if (uTimerID == 0 || uDelay > kPeriodMax) {
        return MMSYSERR_INVALPARAM;
    }
    return Service().Reschedule(uTimerID, uDelay);
}
