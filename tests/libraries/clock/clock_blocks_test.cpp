// The clock blocks' tick arithmetic: the periods they declare, which input ticks the demultiplier
// passes, the multiplier's extra ticks on a timer the test fires by hand, and GeneratorSync's
// balance of input and output time.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "clock_clsids.h"
#include "generic_host.h"
#include "platform/sync.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::Bytes;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

Bytes ClockInitData(ULONGLONG period) {
    Bytes bytes;
    dttest::AppendU64(bytes, period);
    return bytes;
}

// The fake host's scheduler with a multimedia timer that fires only when the test says.
class TimerScheduler : public gentest::GenericScheduler {
public:
    STDMETHOD(SetMultimediaTimer)
    (DWORD_PTR, UINT uDelay, UINT, ZTR_TimerCallback pfn, DWORD_PTR dwUser, UINT fuEvent,
     UINT uInitialDelay, UINT* puTimerId) override {
        ++starts;
        delay = uDelay;
        initialDelay = uInitialDelay;
        periodic = fuEvent;
        callback = pfn;
        user = dwUser;
        running = ++lastId;
        *puTimerId = running;
        return S_OK;
    }
    // As the platform's kill: it waits for a call-back of the timer running at that moment. Here
    // one is started on another thread; when it cannot finish, the block killed the timer while
    // holding the lock its call-back takes (a deadlock on the real timer).
    STDMETHOD(KillMultimediaTimer)(DWORD_PTR, UINT uTimerId) override {
        if (uTimerId == running && callback != nullptr) {
            auto firing = std::async(std::launch::async,
                                     [this, uTimerId] { callback(uTimerId, 0, user, 0, 0); });
            if (firing.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
                callbackBlockedDuringKill = true;
            }
            // A blocked call-back finishes once the block lets its lock go, after the kill.
            m_firing = std::move(firing);
        }
        if (uTimerId == running) {
            running = 0;
        }
        ++kills;
        return S_OK;
    }
    // One firing of the running timer; false when none runs.
    bool Fire() {
        if (running == 0) {
            return false;
        }
        callback(running, 0, user, 0, 0);
        return true;
    }

    UINT running = 0;
    UINT lastId = 0;
    int starts = 0;
    int kills = 0;
    UINT delay = 0;
    UINT initialDelay = 0;
    UINT periodic = 0;
    ZTR_TimerCallback callback = nullptr;
    DWORD_PTR user = 0;
    bool callbackBlockedDuringKill = false;

private:
    std::future<void> m_firing;
};

// A clock block on the timer scheduler, its input (if any) a clock or a sound stream.
class ClockRun {
public:
    explicit ClockRun(REFCLSID clsid) : host(clsid) {
        host.ConnectManager();
        EXPECT_EQ(host.block()->ConnectToScheduler(&scheduler, 0x5343), S_OK);
        scheduler.SetBlock(host.block());
    }
    ~ClockRun() { host.block()->DisconnectFromScheduler(); }

    void ClockInput(ULONGLONG period) {
        scheduler.SetInput(0, CLSID_DTPeriodicClock, ClockInitData(period));
    }
    ULONGLONG OutputPeriod() {
        const Bytes data = scheduler.OutputInitData(0);
        ULONGLONG period = 0;
        if (data.size() == sizeof period) {
            std::memcpy(&period, data.data(), sizeof period);
        }
        return period;
    }
    int Ticks() { return static_cast<int>(scheduler.Published(0).size()); }
    bool Woken() { return WaitForSingleObject(scheduler.WakeEvent(), 0) == WAIT_OBJECT_0; }
    std::vector<std::string> Warnings() { return host.manager.Texts(ZTRM_WARNING_LEVEL); }
    std::vector<std::string> Errors() { return host.manager.Texts(ZTRM_ERROR_LEVEL); }

    gentest::GenericHost host;
    TimerScheduler scheduler;
};

// ---- Demultiplier ----

TEST(Demultiplier, TheIndexPicksWhichTickOfEachGroupPasses) {
    struct Case {
        int factor;
        int index;
        std::vector<int> passing;  // of input ticks 1..9
        bool warns;
    };
    const Case cases[] = {{1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
                          {4, 0, {4, 8}, false},
                          {4, 1, {1, 5, 9}, false},
                          {3, 5, {2, 5, 8}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor * 10 + c.index);
        ClockRun run(CLSID_ClockDemultiplier);
        ASSERT_EQ(run.host.SetInt(0, c.factor), S_OK);
        ASSERT_EQ(run.host.SetInt(1, c.index), S_OK);
        run.ClockInput(40000);
        ASSERT_EQ(run.host.Init(), S_OK);
        EXPECT_EQ(run.OutputPeriod(), 40000u * static_cast<ULONGLONG>(c.factor));
        EXPECT_EQ(run.Warnings().size(), c.warns ? 1u : 0u);
        ASSERT_EQ(run.host.Start(), S_OK);
        std::vector<int> passing;
        for (int tick = 1; tick <= 9; ++tick) {
            const int before = run.Ticks();
            ASSERT_EQ(run.host.Execute(), S_OK);
            if (run.Ticks() > before) {
                passing.push_back(tick);
            }
        }
        EXPECT_EQ(passing, c.passing);
        run.host.Stop();
        run.host.Done();
    }
}

TEST(Demultiplier, TheIndexIsBoundedOnlyWhileInitialised) {
    ClockRun run(CLSID_ClockDemultiplier);
    ASSERT_EQ(run.host.SetInt(0, 3), S_OK);
    ASSERT_EQ(run.host.SetInt(1, 5), S_OK);
    EXPECT_EQ(run.host.manager.Calls(),
              (std::vector<std::string>{"EnableParam 1 1", "NotifyParamChange 1"}));
    run.ClockInput(40000);
    ASSERT_EQ(run.host.Init(), S_OK);
    EXPECT_EQ(run.Warnings(),
              std::vector<std::string>{"Invalid index: must be less than 'Factor'\n"});
    EXPECT_EQ(run.host.GetInt(1), 2);
    ZTR_BLOCK_INFO* info = run.host.Info();
    EXPECT_NE(info->pParam[1].dwFlags & ZTRP_HASMAX_FLAG, 0u);
    EXPECT_EQ(info->pParam[1].dMax, 2.0);
    run.host.Done();
    EXPECT_EQ(info->pParam[1].dwFlags & ZTRP_HASMAX_FLAG, 0u);
}

TEST(Demultiplier, AnInputWithoutAClockFailsInit) {
    ClockRun run(CLSID_ClockDemultiplier);
    EXPECT_EQ(run.host.Init(), E_FAIL);
    EXPECT_EQ(run.Errors(),
              std::vector<std::string>{
                  "CDemultiplier::Init -- cannot access input initializatioon data\n"});
}

// ---- ExtractFromSoundStream and Generator ----

TEST(ExtractFromSoundStream, ThePeriodIsABuffersLengthAndEachBufferTicks) {
    ClockRun run(CLSID_ClockExtractFromSoundStream);
    Bytes format;
    for (DWORD value : {1u, 512u, 44100u}) {
        dttest::AppendU32(format, value);
    }
    run.scheduler.SetInput(0, CLSID_DTSoundBuffer, format);
    ASSERT_EQ(run.host.Init(), S_OK);
    EXPECT_EQ(run.OutputPeriod(), 11609u);
    ASSERT_EQ(run.host.Execute(), S_OK);
    ASSERT_EQ(run.host.Execute(), S_OK);
    EXPECT_EQ(run.Ticks(), 2);
}

TEST(Generator, ThePeriodChoiceGivesThePeriodAndThePolling) {
    struct Case {
        int choice;
        int custom;
        ULONGLONG period;
        DWORD polling;
    };
    for (const Case& c : {Case{0, 40, 40000, 40}, Case{1, 40, 33333, 33}, Case{2, 15, 15000, 15}}) {
        SCOPED_TRACE(c.choice);
        ClockRun run(CLSID_ClockGenerator);
        ASSERT_EQ(run.host.SetInt(0, c.choice), S_OK);
        ASSERT_EQ(run.host.SetInt(1, c.custom), S_OK);
        ASSERT_EQ(run.host.Init(), S_OK);
        EXPECT_EQ(run.OutputPeriod(), c.period);
        EXPECT_EQ(run.scheduler.PollingTimes(), std::vector<DWORD>{c.polling});
        ASSERT_EQ(run.host.Execute(), S_OK);
        EXPECT_EQ(run.Ticks(), 1);
    }
}

// ---- Multiplier ----

TEST(Multiplier, EachInputTickGivesFactorTicksTheLastOnesOnTheTimer) {
    ClockRun run(CLSID_ClockMultiplier);
    ASSERT_EQ(run.host.SetInt(0, 3), S_OK);
    run.ClockInput(40000);
    ASSERT_EQ(run.host.Init(), S_OK);
    EXPECT_EQ(run.OutputPeriod(), 13333u);
    ASSERT_EQ(run.Warnings().size(), 1u);
    ASSERT_EQ(run.host.Start(), S_OK);
    for (int period = 1; period <= 2; ++period) {
        SCOPED_TRACE(period);
        ASSERT_TRUE(run.scheduler.RunInputCallback(0));
        ASSERT_TRUE(run.Woken());
        ASSERT_EQ(run.host.Execute(), S_OK);
        EXPECT_EQ(run.scheduler.delay, 13u);
        EXPECT_EQ(run.scheduler.initialDelay, 13u);
        EXPECT_EQ(run.scheduler.periodic, 1u);
        // Factor-1 firings each wake the block for one more tick; the last one kills the timer.
        for (int firing = 0; firing < 2; ++firing) {
            ASSERT_TRUE(run.scheduler.Fire());
            ASSERT_TRUE(run.Woken());
            ASSERT_EQ(run.host.Execute(), S_OK);
        }
        EXPECT_EQ(run.scheduler.running, 0u);
        EXPECT_EQ(run.Ticks(), 3 * period);
    }
    EXPECT_EQ(run.scheduler.starts, 2);
    // Stop kills a running timer.
    ASSERT_TRUE(run.scheduler.RunInputCallback(0));
    ASSERT_EQ(run.host.Execute(), S_OK);
    EXPECT_NE(run.scheduler.running, 0u);
    run.host.Stop();
    EXPECT_EQ(run.scheduler.running, 0u);
    // Neither the last tick's kill nor Stop's held the lock the timer's call-back needs.
    EXPECT_EQ(run.scheduler.kills, 3);
    EXPECT_FALSE(run.scheduler.callbackBlockedDuringKill);
    run.host.Done();
}

TEST(Multiplier, APeriodBelowAMillisecondWarnsAndTimesAtOne) {
    ClockRun run(CLSID_ClockMultiplier);
    ASSERT_EQ(run.host.SetInt(0, 2), S_OK);
    run.ClockInput(1500);
    ASSERT_EQ(run.host.Init(), S_OK);
    EXPECT_EQ(run.OutputPeriod(), 750u);
    EXPECT_EQ(run.Warnings(),
              std::vector<std::string>{"CMultiplier::Init -- The resulting clock period is less "
                                       "than one millisecond. Correct behaviour is not "
                                       "guaranteed\n"});
    ASSERT_EQ(run.host.Start(), S_OK);
    ASSERT_EQ(run.host.Execute(), S_OK);
    EXPECT_EQ(run.scheduler.delay, 1u);
    run.host.Stop();
    run.host.Done();
}

// ---- GeneratorSync ----

TEST(GeneratorSync, TheModeGivesTheOutputPeriod) {
    struct Case {
        int mode;
        double factor;
        int period;
        ULONGLONG expected;  // 0: Init fails
    };
    for (const Case& c : {Case{0, 0.5, 40, 20000}, Case{1, 1.0, 15, 15000}, Case{0, 0.0, 40, 0}}) {
        SCOPED_TRACE(c.mode * 100 + c.period);
        ClockRun run(CLSID_ClockGeneratorSync);
        ASSERT_EQ(run.host.SetInt(0, c.mode), S_OK);
        ASSERT_EQ(run.host.SetDouble(1, c.factor), S_OK);
        ASSERT_EQ(run.host.SetInt(2, c.period), S_OK);
        run.ClockInput(40000);
        if (c.expected == 0) {
            EXPECT_EQ(run.host.Init(), E_FAIL);
            EXPECT_EQ(run.Errors(),
                      std::vector<std::string>{
                          "Clock.GeneratorSync -- Failed to compute output clock period\n"});
            continue;
        }
        ASSERT_EQ(run.host.Init(), S_OK);
        EXPECT_EQ(run.OutputPeriod(), c.expected);
        EXPECT_EQ(run.scheduler.PollingTimes(),
                  std::vector<DWORD>{static_cast<DWORD>(c.expected / 1000)});
    }
}

TEST(GeneratorSync, TicksWhenTheInputTimeAllowsAndCatchesUpAtOnce) {
    ClockRun run(CLSID_ClockGeneratorSync);
    ASSERT_EQ(run.host.SetDouble(1, 0.5), S_OK);
    run.ClockInput(40000);
    ASSERT_EQ(run.host.Init(), S_OK);
    ASSERT_EQ(run.host.Start(), S_OK);
    // The first poll after Start ticks at once: the balance goes to -20000.
    ASSERT_EQ(run.host.Execute(), S_OK);
    EXPECT_EQ(run.Ticks(), 1);
    ASSERT_EQ(run.host.Execute(), S_OK);
    EXPECT_EQ(run.Ticks(), 1);
    // One input tick (40000) allows one tick now (20000 -> 0) and another at the next poll.
    ASSERT_TRUE(run.scheduler.RunInputCallback(0));
    ASSERT_EQ(run.host.Execute(), S_OK);
    ASSERT_EQ(run.host.Execute(), S_OK);
    ASSERT_EQ(run.host.Execute(), S_OK);
    EXPECT_EQ(run.Ticks(), 3);
    // Three input ticks at once leave a balance above one period: polled again at once (0).
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(run.scheduler.RunInputCallback(0));
    }
    ASSERT_EQ(run.host.Execute(), S_OK);
    EXPECT_EQ(run.scheduler.PollingTimes().back(), 0u);
    EXPECT_EQ(run.Ticks(), 4);
    // A new start forgets the balance.
    run.host.Stop();
    ASSERT_EQ(run.host.Start(), S_OK);
    ASSERT_EQ(run.host.Execute(), S_OK);
    ASSERT_EQ(run.host.Execute(), S_OK);
    EXPECT_EQ(run.Ticks(), 5);
    EXPECT_EQ(run.scheduler.PollingTimes().back(), 20u);
}

}  // namespace
