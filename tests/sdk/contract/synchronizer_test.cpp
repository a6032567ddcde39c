#include "zontara/synchronizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class CountingSynchronizer : public CSynchronizer {
public:
    void Lock() override { ++locks; }
    void Unlock() override { ++unlocks; }
    int locks = 0;
    int unlocks = 0;
};

TEST(AutoSync, ReleasesTheLockWhenTheScopeIsLeftByAnException) {
    CountingSynchronizer sync;
    try {
        CAutoSync guard(&sync);
        EXPECT_EQ(sync.locks, 1);
        EXPECT_EQ(sync.unlocks, 0);
        throw std::runtime_error("leave the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(sync.locks, 1);
    EXPECT_EQ(sync.unlocks, 1);
}

TEST(CritSecSynchronizer, IsRecursiveOnTheHoldingThreadAndFreeAfterTheLastUnlock) {
    CCritSecSynchronizer sync;
    {
        CAutoSync outer(&sync);
        CAutoSync inner(&sync);  // would deadlock on a non-recursive lock
    }
    // Another thread can take it now; a lock still held would hang here.
    std::thread other([&] { CAutoSync guard(&sync); });
    other.join();
}

TEST(CritSecSynchronizer, ExcludesOtherThreads) {
    CCritSecSynchronizer sync;
    long counter = 0;  // unprotected except by the lock under test
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                CAutoSync guard(&sync);
                ++counter;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 4 * 20000);
}

TEST(AutoSync, NullTakesTheOneProcessWideDefault) {
    CSynchronizer* const def = CSynchronizer::GetDefault();
    ASSERT_NE(def, nullptr);
    std::atomic<bool> entered{false};
    std::thread other;
    {
        CAutoSync held(nullptr);
        CAutoSync again(def);  // the same lock, so this recursion succeeds
        other = std::thread([&] {
            CAutoSync guard(nullptr);
            entered = true;
        });
        // Give the other thread a chance to get past the lock if it (wrongly) could.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(entered.load());
    }
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_EQ(CSynchronizer::GetDefault(), def);
}

}  // namespace
