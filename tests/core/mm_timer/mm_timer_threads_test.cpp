// The timer service on the platform's real system timer, used from several threads at once the
// way schedulers and run-control threads use it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/sync.h"
#include "zontara/core/engine_clock.h"
#include "zontara/core/mm_timer_service.h"
#include "zontara/core/mm_timer_service_hooks.h"

namespace {

constexpr DWORD kWaitMs = 10000;  // only a hung service reaches this

CPatchData* Patch(std::uintptr_t n) {
    return reinterpret_cast<CPatchData*>(n * 0x1000);
}

void CountFiring(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<std::atomic<int>*>(dwUser)->fetch_add(1);
}

// Each "scheduler" locks its patch, wakes 20 times on a 1 ms polling timer (an event timer, as
// the schedulers use), kills it and releases its patch; meanwhile a block timer of its own
// counts. Patches come and go while the others' timers run, and the last kill of each round races
// the system timer's tick.
TEST(MMTimerThreadsTest, PatchesLockRunAndReleaseConcurrently) {
    ASSERT_TRUE(SetMMTimerServiceHooks(GetDefaultMMTimerServiceHooks()));
    SetPerformanceFrequency(10000000);
    constexpr int kSchedulers = 4;
    constexpr int kRounds = 5;
    constexpr int kWakes = 20;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int s = 0; s < kSchedulers; ++s) {
        threads.emplace_back([s, &failures] {
            CPatchData* const patch = Patch(static_cast<std::uintptr_t>(s) + 1);
            const HANDLE wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
            for (int round = 0; round < kRounds; ++round) {
                timeKeepAliveEx(patch);
                std::atomic<int> blockFirings{0};
                const UINT polling =
                    timeSetEventEx(1, 1, reinterpret_cast<LPTIMECALLBACK>(wake), 0,
                                   TIME_PERIODIC | TIME_CALLBACK_EVENT_SET, 0, 0, patch);
                const UINT block =
                    timeSetEventEx(2, 1, CountFiring, reinterpret_cast<DWORD_PTR>(&blockFirings),
                                   TIME_PERIODIC, 2, 0, patch);
                if (polling == 0 || block == 0) {
                    failures.fetch_add(1);
                    break;
                }
                for (int w = 0; w < kWakes; ++w) {
                    if (WaitForSingleObject(wake, kWaitMs) != WAIT_OBJECT_0) {
                        failures.fetch_add(1);
                        break;
                    }
                    if (w == kWakes / 2) {
                        timeChangeEventEx(polling, 2, 1);
                    }
                }
                if (timeKillEventEx(polling) != TIMERR_NOERROR) {
                    failures.fetch_add(1);
                }
                // The block timer goes with the release, as a block that never killed it.
                timeKillAllEventsEx(patch);
                if (GetMMTimerCount(patch) != 0 || timeKillEventEx(block) != MMSYSERR_INVALPARAM) {
                    failures.fetch_add(1);
                }
            }
            CloseHandle(wake);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    // Nothing is left, so the service lets its clocks be replaced again.
    EXPECT_TRUE(SetMMTimerServiceHooks(GetDefaultMMTimerServiceHooks()));
    SetPerformanceFrequency(0);
}

}  // namespace
