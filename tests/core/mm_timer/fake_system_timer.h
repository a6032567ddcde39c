// A hand-driven clock and system timer for the timer service: time moves only when a test sets
// it, and the service's sweep runs only when a test ticks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "zontara/core/mm_timer_service.h"
#include "zontara/core/mm_timer_service_hooks.h"

struct FakeSystemTimer {
    DWORD now = 0;
    LONGLONG counter = 0;
    bool refuseStart = false;
    int starts = 0;
    int kills = 0;
    int badKills = 0;  // of an identifier that is not the running system timer
    UINT running = 0;  // the running system timer's identifier; 0 = stopped
    UINT period = 0;
    bool startedAsMasterProc = false;
    // Kill as the platform does: wait for a tick that runs on the timer thread at that moment.
    // Here a tick is started on another thread; when it cannot finish, the kill was made under
    // the service's lock (a deadlock on the real timer).
    bool tickDuringKill = false;
    bool tickWasBlocked = false;
    // The moves of the system timer's next tick, once UseReschedule() is on: when, and how far.
    std::vector<std::pair<DWORD, UINT>> reschedules;
};

extern FakeSystemTimer g_fake;

// Every timer firing the tests record: which timer, at what time of the fake clock.
struct Firing {
    UINT id;
    DWORD at;
    bool operator==(const Firing&) const = default;
};

struct FiringLog {
    std::vector<Firing> firings;
    LONGLONG counterPerFiring = 0;  // performance counts that pass during each call-back

    std::vector<DWORD> Times() const;
};

// A TIMECALLBACK that appends to the FiringLog passed as dwUser.
void RecordFiring(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

inline CPatchData* FakePatch(std::uintptr_t n) {
    return reinterpret_cast<CPatchData*>(n * 0x1000);
}

class FakeTimerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the clock and runs one tick of the system timer.
    static void Tick(DWORD now);
    // The service told how to move the system timer's next tick (as the real timer is).
    static void UseReschedule();
    // Catch-up sweeps on (with a 10 MHz counter, so the window is 1500 counts) or off.
    static void SetCatchUp(bool on);
};
