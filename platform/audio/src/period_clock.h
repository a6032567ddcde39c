// The layer's clock for a device thread: period n of a device is due one period after period
// n - 1. A device may run ahead of it by what it buffers (a sound card takes the first periods of
// a playback at once), never more, so a device that delivers as fast as it is asked (ALSA's
// "null" PCM, a driver without a clock) still runs in real time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ztr::audio {

class PeriodClock {
public:
    using Clock = std::chrono::steady_clock;

    // `ahead`: how many periods the device may be ahead of the clock.
    PeriodClock(Clock::duration period, unsigned ahead) : m_period(period), m_ahead(ahead) {}

    // The clock starts now.
    void Begin() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_next = Clock::now();
        m_interrupted = false;
    }
    // After a period: waits while the device is more than `ahead` periods early, or until
    // Interrupt. A device far behind (a stopped debugger, a slow card) counts again from now
    // rather than running fast to catch up.
    void PeriodDone() {
        std::unique_lock<std::mutex> guard(m_lock);
        m_next += m_period;
        const auto now = Clock::now();
        if (m_next + 4 * m_period < now) {
            m_next = now;
        }
        m_woken.wait_until(guard, m_next - m_ahead * m_period, [this] { return m_interrupted; });
    }
    // Ends the current wait and any later one until the next Begin.
    void Interrupt() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_interrupted = true;
        }
        m_woken.notify_all();
    }

private:
    const Clock::duration m_period;
    const unsigned m_ahead;
    std::mutex m_lock;
    std::condition_variable m_woken;
    Clock::time_point m_next;
    bool m_interrupted = false;
};

}  // namespace ztr::audio
