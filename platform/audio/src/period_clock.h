// The layer's clock for a device thread: period n of a device is due one period after period
// n - 1. A device may run ahead of it by what it buffers (a sound card takes the first periods of
// a playback at once), never more, so a device that delivers as fast as it is asked (ALSA's
// "null" PCM, a driver without a clock) still runs in real time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace ztr::audio {

using PaceClock = std::chrono::steady_clock;

// The stepped pace of tests (stepped_pace.h): false when it is off; else *now is its time.
bool SteppedPaceNow(PaceClock::time_point* now);
// Waits while the stepped pace is on, until its time reaches `until` or `stop` is set; false at
// once when it is off.
bool WaitForSteppedPace(PaceClock::time_point until, const std::atomic<bool>& stop);
// A clock that may follow the stepped pace has started / has been interrupted: the pace counts
// it among those it waits for when it advances.
void JoinSteppedPace();
void LeaveSteppedPace();

class PeriodClock {
public:
    using Clock = PaceClock;
    // Whether a test's stepped pace may stand in for real time (the layer's own devices only).
    enum class Pace { Real, SteppedInTests };

    // `ahead`: how many periods the device may be ahead of the clock.
    PeriodClock(Clock::duration period, unsigned ahead, Pace pace = Pace::Real)
        : m_period(period), m_ahead(ahead), m_pace(pace) {}

    // The clock starts now.
    void Begin() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_next = Now();
        m_interrupted = false;
        if (m_pace == Pace::SteppedInTests && !m_joined) {
            m_joined = true;
            JoinSteppedPace();
        }
    }
    // After a period: waits while the device is more than `ahead` periods early, or until
    // Interrupt. A device far behind (a stopped debugger, a slow card) counts again from now
    // rather than running fast to catch up; one far ahead (a stepped pace that was turned off)
    // counts from now too.
    void PeriodDone() {
        std::unique_lock<std::mutex> guard(m_lock);
        m_next += m_period;
        const auto now = Now();
        if (m_next + 4 * m_period < now || m_next > now + (m_ahead + 4) * m_period) {
            m_next = now;
        }
        const auto due = m_next - m_ahead * m_period;
        if (m_pace == Pace::SteppedInTests) {
            guard.unlock();
            if (WaitForSteppedPace(due, m_interrupted))
                return;
            guard.lock();
        }
        m_woken.wait_until(guard, due, [this] { return m_interrupted.load(); });
    }
    // Ends the current wait and any later one until the next Begin.
    void Interrupt() {
        bool leave = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_interrupted = true;
            leave = std::exchange(m_joined, false);
        }
        m_woken.notify_all();
        if (leave)
            LeaveSteppedPace();
    }
    ~PeriodClock() {
        if (m_joined)
            LeaveSteppedPace();
    }

private:
    Clock::time_point Now() const {
        Clock::time_point stepped;
        return m_pace == Pace::SteppedInTests && SteppedPaceNow(&stepped) ? stepped : Clock::now();
    }

    const Clock::duration m_period;
    const unsigned m_ahead;
    const Pace m_pace;
    std::mutex m_lock;
    std::condition_variable m_woken;
    Clock::time_point m_next;
    std::atomic<bool> m_interrupted{false};
    bool m_joined = false;
};

}  // namespace ztr::audio
