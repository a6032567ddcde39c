#include "platform/audio/stepped_pace.h"

#include <set>

#include "period_clock.h"

namespace ztr::audio {

namespace {

struct SteppedPace {
    std::mutex lock;
    std::condition_variable advanced;
    std::condition_variable settled;
    bool on = false;
    PaceClock::time_point now;
    // Started clocks that may follow the stepped pace, and the periods those waiting for it wait
    // to end: the pace has settled when every clock waits for a period still to come.
    int clocks = 0;
    std::multiset<PaceClock::time_point> waits;

    bool Settled() const {
        return static_cast<int>(waits.size()) >= clocks && (waits.empty() || *waits.begin() > now);
    }
};

SteppedPace& ThePace() {
    static SteppedPace pace;
    return pace;
}

}  // namespace

void UseSteppedPace(bool on) {
    SteppedPace& pace = ThePace();
    {
        std::lock_guard<std::mutex> guard(pace.lock);
        pace.on = on;
        pace.now = PaceClock::now();
    }
    // Waits that followed the stepped clock go back to real time.
    pace.advanced.notify_all();
}

bool AdvanceSteppedPace(std::chrono::nanoseconds by) {
    SteppedPace& pace = ThePace();
    std::unique_lock<std::mutex> guard(pace.lock);
    pace.now += std::chrono::duration_cast<PaceClock::duration>(by);
    pace.advanced.notify_all();
    // Generous: a device thread held up by a loaded machine still comes back long before.
    return pace.settled.wait_for(guard, std::chrono::seconds(30), [&] { return pace.Settled(); });
}

bool SteppedPaceNow(PaceClock::time_point* now) {
    SteppedPace& pace = ThePace();
    std::lock_guard<std::mutex> guard(pace.lock);
    if (pace.on)
        *now = pace.now;
    return pace.on;
}

void JoinSteppedPace() {
    SteppedPace& pace = ThePace();
    std::lock_guard<std::mutex> guard(pace.lock);
    ++pace.clocks;
}

void LeaveSteppedPace() {
    SteppedPace& pace = ThePace();
    {
        std::lock_guard<std::mutex> guard(pace.lock);
        --pace.clocks;
    }
    pace.advanced.notify_all();
    pace.settled.notify_all();
}

bool WaitForSteppedPace(PaceClock::time_point until, const std::atomic<bool>& stop) {
    SteppedPace& pace = ThePace();
    std::unique_lock<std::mutex> guard(pace.lock);
    if (!pace.on)
        return false;
    const auto wait = pace.waits.insert(until);
    if (pace.Settled())
        pace.settled.notify_all();
    pace.advanced.wait(guard, [&] { return !pace.on || pace.now >= until || stop.load(); });
    pace.waits.erase(wait);
    return true;
}

}  // namespace ztr::audio
