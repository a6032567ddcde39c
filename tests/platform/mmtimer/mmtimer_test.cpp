#include "platform/mmtimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/sync.h"

namespace {

using namespace std::chrono_literals;

// Long enough for any firing on a loaded machine; a passing run never waits this long.
constexpr auto kPatience = 20s;
// A pause after which a timer that should be silent would very likely have fired.
constexpr auto kSettle = 50ms;

// What call-backs saw: the identifiers in firing order and the threads they ran on.
class Firings {
public:
    // Notifies under the lock: a waiter may destroy this object as soon as it sees the firing.
    void Record(UINT id) {
        std::lock_guard lock(mutex_);
        ids_.push_back(id);
        threads_.insert(std::this_thread::get_id());
        changed_.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return ids_.size() >= count; });
    }
    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return ids_.size();
    }
    std::size_t CountOf(UINT id) {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(ids_.begin(), ids_.end(), id));
    }
    std::vector<UINT> Ids() {
        std::lock_guard lock(mutex_);
        return ids_;
    }
    std::set<std::thread::id> Threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<UINT> ids_;
    std::set<std::thread::id> threads_;
};

void RecordFiring(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<Firings*>(user)->Record(id);
}

DWORD_PTR UserOf(Firings& firings) {
    return reinterpret_cast<DWORD_PTR>(&firings);
}

TEST(MmTimer, DeviceCapsAndPeriodRequests) {
    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_GE(caps.wPeriodMax, 1000000u);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
    EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps - 1), TIMERR_NOCANDO);

    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(5), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(5), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO) << "one end more than begins";
}

TEST(MmTimer, RefusesTimersItCannotServe) {
    Firings firings;
    EXPECT_EQ(timeSetEvent(0, 0, RecordFiring, UserOf(firings), TIME_ONESHOT), 0u);
    EXPECT_EQ(timeSetEvent(1000001, 0, RecordFiring, UserOf(firings), TIME_ONESHOT), 0u);
    EXPECT_EQ(timeSetEvent(1, 0, nullptr, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
    std::this_thread::sleep_for(kSettle);
    EXPECT_EQ(firings.Count(), 0u);
}

TEST(MmTimer, PeriodicTimerFiresUntilKilledAndNeverAfter) {
    Firings firings;
    const UINT id = timeSetEvent(1, 1, RecordFiring, UserOf(firings), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(firings.WaitFor(20));
    ASSERT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    const std::size_t atKill = firings.Count();
    std::this_thread::sleep_for(kSettle);
    EXPECT_EQ(firings.Count(), atKill);
    EXPECT_EQ(firings.CountOf(id), atKill);
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST(MmTimer, OneShotTimerFiresOnceAndIsGone) {
    Firings firings;
    const UINT id = timeSetEvent(2, 0, RecordFiring, UserOf(firings), TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(firings.WaitFor(1));
    std::this_thread::sleep_for(kSettle);
    EXPECT_EQ(firings.Ids(), std::vector<UINT>{id});
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

// Whatever the thread's lateness, it serves deadlines in order.
TEST(MmTimer, FiresInDeadlineOrderOnOneThreadOfItsOwn) {
    Firings firings;
    const UINT late = timeSetEvent(400, 0, RecordFiring, UserOf(firings), TIME_ONESHOT);
    const UINT middle = timeSetEvent(150, 0, RecordFiring, UserOf(firings), TIME_ONESHOT);
    const UINT early = timeSetEvent(3, 0, RecordFiring, UserOf(firings), TIME_ONESHOT);
    ASSERT_TRUE(firings.WaitFor(3));
    EXPECT_EQ(firings.Ids(), (std::vector<UINT>{early, middle, late}));
    const auto threads = firings.Threads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

// A rescheduled timer fires at its new time and keeps its period from there: brought forward from
// a period far beyond the test's patience, and pushed back behind a timer that was due later.
TEST(MmTimer, ARescheduledTimerFiresAtItsNewTime) {
    Firings firings;
    const UINT slow = timeSetEvent(1000000, 0, RecordFiring, UserOf(firings), TIME_PERIODIC);
    ASSERT_NE(slow, 0u);
    std::this_thread::sleep_for(kSettle);  // the timer thread sleeps to the far deadline
    ASSERT_EQ(timeRescheduleEvent(slow, 0), TIMERR_NOERROR);
    ASSERT_TRUE(firings.WaitFor(1));
    const UINT pushed = timeSetEvent(2, 0, RecordFiring, UserOf(firings), TIME_ONESHOT);
    const UINT next = timeSetEvent(100, 0, RecordFiring, UserOf(firings), TIME_ONESHOT);
    ASSERT_EQ(timeRescheduleEvent(pushed, 300), TIMERR_NOERROR);
    ASSERT_TRUE(firings.WaitFor(3));
    EXPECT_EQ(firings.Ids(), (std::vector<UINT>{slow, next, pushed}));
    EXPECT_EQ(timeKillEvent(slow), TIMERR_NOERROR);
    EXPECT_EQ(timeRescheduleEvent(slow, 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeRescheduleEvent(0, 1), MMSYSERR_INVALPARAM);
}

struct EventModeCase {
    const char* name;
    UINT callbackKind;
    BOOL manualReset;
};

TEST(MmTimer, EventModesWakeAWaiter) {
    const EventModeCase cases[] = {{"set, auto-reset", TIME_CALLBACK_EVENT_SET, FALSE},
                                   {"set, manual-reset", TIME_CALLBACK_EVENT_SET, TRUE},
                                   {"pulse, auto-reset", TIME_CALLBACK_EVENT_PULSE, FALSE},
                                   {"pulse, manual-reset", TIME_CALLBACK_EVENT_PULSE, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE event = CreateEvent(nullptr, c.manualReset, FALSE, nullptr);
        ASSERT_NE(event, nullptr);
        const UINT id = timeSetEvent(2, 0, reinterpret_cast<LPTIMECALLBACK>(event), 0,
                                     TIME_PERIODIC | c.callbackKind);
        ASSERT_NE(id, 0u);
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(WaitForSingleObject(event, 20000), WAIT_OBJECT_0) << "wake-up " << i;
            if (c.manualReset) {
                ResetEvent(event);
            }
        }
        EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
        EXPECT_TRUE(CloseHandle(event));
    }
}

// A call-back that kills timers (its own one included) and starts another, as real programs do
// from the timer thread.
struct SelfKiller {
    Firings firings;
    UINT victim = 0;
    std::atomic<MMRESULT> killVictim{~0u};
    std::atomic<MMRESULT> killSelf{~0u};
    std::atomic<UINT> started{0};
};

void KillFromCallBack(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* self = reinterpret_cast<SelfKiller*>(user);
    if (self->firings.CountOf(id) == 0) {
        self->killVictim = timeKillEvent(self->victim);
        self->killSelf = timeKillEvent(id);
        self->started = timeSetEvent(1, 0, RecordFiring, UserOf(self->firings), TIME_ONESHOT);
    }
    self->firings.Record(id);
}

TEST(MmTimer, CallBackMayKillAndStartTimers) {
    SelfKiller self;
    self.victim = timeSetEvent(300, 0, RecordFiring, UserOf(self.firings), TIME_PERIODIC);
    ASSERT_NE(self.victim, 0u);
    const UINT killer =
        timeSetEvent(1, 0, KillFromCallBack, reinterpret_cast<DWORD_PTR>(&self), TIME_PERIODIC);
    ASSERT_NE(killer, 0u);
    ASSERT_TRUE(self.firings.WaitFor(2));  // the killer once, then the timer it started
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // past the victim's deadline

    EXPECT_EQ(self.killVictim, TIMERR_NOERROR);
    EXPECT_EQ(self.killSelf, TIMERR_NOERROR);
    ASSERT_NE(self.started, 0u);
    EXPECT_EQ(self.firings.Ids(), (std::vector<UINT>{killer, self.started}));
    EXPECT_EQ(timeKillEvent(killer), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeKillEvent(self.victim), MMSYSERR_INVALPARAM);
}

struct SlowCallBack {
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
};

void BlockUntilReleased(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* slow = reinterpret_cast<SlowCallBack*>(user);
    if (slow->finished) {
        return;
    }
    slow->entered = true;
    while (!slow->release) {
        std::this_thread::sleep_for(1ms);
    }
    slow->finished = true;
}

TEST(MmTimer, KillWaitsForTheRunningCallBack) {
    for (const UINT kind : {TIME_ONESHOT, TIME_PERIODIC}) {
        SCOPED_TRACE(kind == TIME_ONESHOT ? "one-shot" : "periodic");
        SlowCallBack slow;
        const UINT id =
            timeSetEvent(1, 0, BlockUntilReleased, reinterpret_cast<DWORD_PTR>(&slow), kind);
        ASSERT_NE(id, 0u);
        while (!slow.entered) {
            std::this_thread::sleep_for(1ms);
        }
        std::atomic<bool> finishedWhenKillReturned{false};
        std::atomic<MMRESULT> killed{~0u};
        std::thread killer([&] {
            killed = timeKillEvent(id);
            finishedWhenKillReturned = slow.finished.load();
        });
        std::this_thread::sleep_for(kSettle);  // let the kill start waiting
        slow.release = true;
        killer.join();
        // A one-shot timer is live until its call-back returns, so the kill finds it.
        EXPECT_EQ(killed, TIMERR_NOERROR);
        EXPECT_TRUE(finishedWhenKillReturned);
    }
}

TEST(MmTimer, ManyTimersShareOneThread) {
    Firings firings;
    std::vector<UINT> periodic;
    std::vector<UINT> oneShot;
    for (UINT i = 0; i < 200; ++i) {
        const bool isPeriodic = i % 2 == 0;
        const UINT id = timeSetEvent(1 + i % 37, 0, RecordFiring, UserOf(firings),
                                     isPeriodic ? TIME_PERIODIC : TIME_ONESHOT);
        ASSERT_NE(id, 0u);
        (isPeriodic ? periodic : oneShot).push_back(id);
    }
    auto allFired = [&] {
        const auto ids = firings.Ids();
        const std::set<UINT> seen(ids.begin(), ids.end());
        return seen.size() == periodic.size() + oneShot.size();
    };
    for (int round = 0; !allFired() && round < 1000; ++round) {
        firings.WaitFor(firings.Count() + 1);
    }
    ASSERT_TRUE(allFired());
    for (const UINT id : periodic) {
        EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    }
    for (const UINT id : oneShot) {
        EXPECT_EQ(firings.CountOf(id), 1u);
        EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
    }
    EXPECT_EQ(firings.Threads().size(), 1u);
}

TEST(MmTimer, IdentifiersAreNeverZeroNorThoseOfLiveTimers) {
    Firings firings;
    auto start = [&] {
        return timeSetEvent(1000000, 0, RecordFiring, UserOf(firings), TIME_ONESHOT);
    };
    std::set<UINT> live;
    for (int i = 0; i < 500; ++i) {
        const UINT id = start();
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(live.insert(id).second) << "identifier handed out twice: " << id;
    }
    int i = 0;
    for (auto it = live.begin(); it != live.end(); ++i) {
        if (i % 2 == 0) {
            ASSERT_EQ(timeKillEvent(*it), TIMERR_NOERROR);
            it = live.erase(it);
        } else {
            ++it;
        }
    }
    for (int j = 0; j < 500; ++j) {
        const UINT id = start();
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(live.insert(id).second) << "identifier of a live timer reused: " << id;
    }
    for (const UINT id : live) {
        EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    }
    EXPECT_EQ(firings.Count(), 0u);
}

void DoNothing(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

void ExitFromCallBack(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    std::exit(0);
}

// The process ends cleanly with timers still running (the sanitizers' exit checks run in the
// child, so a crash, a hang or a leak at exit fails it), also when a call-back ends it.
TEST(MmTimerDeathTest, ProcessEndsCleanlyWithLiveTimers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            timeSetEvent(1, 0, DoNothing, 0, TIME_PERIODIC);
            timeSetEvent(1000, 0, DoNothing, 0, TIME_ONESHOT);
            std::this_thread::sleep_for(20ms);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            timeSetEvent(1, 0, DoNothing, 0, TIME_PERIODIC);
            timeSetEvent(5, 0, ExitFromCallBack, 0, TIME_ONESHOT);
            for (;;) {
                std::this_thread::sleep_for(1s);
            }
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
