#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "sync_test_support.h"

namespace {

using ztr::test::Events;
using ztr::test::JoinThread;
using ztr::test::StartThread;

class CriticalSection : public ::testing::Test {
protected:
    void SetUp() override { InitializeCriticalSection(&cs_); }
    void TearDown() override { DeleteCriticalSection(&cs_); }
    CRITICAL_SECTION cs_{};
};

TEST_F(CriticalSection, IsRecursiveForItsOwnerAndClosedToOthersUntilFullyLeft) {
    EnterCriticalSection(&cs_);
    EXPECT_TRUE(TryEnterCriticalSection(&cs_));
    auto othersMayEnter = [this] {
        return JoinThread(StartThread([this]() -> DWORD {
            if (!TryEnterCriticalSection(&cs_)) {
                return 0;
            }
            LeaveCriticalSection(&cs_);
            return 1;
        }));
    };
    EXPECT_EQ(othersMayEnter(), 0u);
    LeaveCriticalSection(&cs_);
    EXPECT_EQ(othersMayEnter(), 0u);
    LeaveCriticalSection(&cs_);
    EXPECT_EQ(othersMayEnter(), 1u);
}

TEST_F(CriticalSection, GuardsPlainDataAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    long counter = 0;
    std::vector<HANDLE> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.push_back(StartThread([&] {
            for (int round = 0; round < kRounds; ++round) {
                EnterCriticalSection(&cs_);
                EnterCriticalSection(&cs_);
                ++counter;
                LeaveCriticalSection(&cs_);
                LeaveCriticalSection(&cs_);
            }
            return DWORD{0};
        }));
    }
    for (HANDLE thread : threads) {
        JoinThread(thread);
    }
    EXPECT_EQ(counter, long{kThreads} * kRounds);
}

TEST(Tls, EachThreadSeesOnlyItsOwnValue) {
    const DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 0;
    ASSERT_TRUE(TlsSetValue(slot, &mine));
    constexpr int kThreads = 4;
    Events stored(kThreads, TRUE);
    int values[kThreads] = {};
    std::vector<HANDLE> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.push_back(StartThread([&, i]() -> DWORD {
            SetLastError(1);
            if (TlsGetValue(slot) != nullptr || GetLastError() != 0) {
                return 1;  // a new thread starts with NULL, and NULL read is a success
            }
            TlsSetValue(slot, &values[i]);
            SetEvent(stored[i]);
            // Every thread has stored its own before any reads back.
            WaitForMultipleObjects(kThreads, stored.data(), TRUE, INFINITE);
            return TlsGetValue(slot) == &values[i] ? 0 : 2;
        }));
    }
    for (HANDLE thread : threads) {
        EXPECT_EQ(JoinThread(thread), 0u);
    }
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_TRUE(TlsFree(slot));
}

TEST(Tls, ReportsExhaustionAndRefusesBadIndexes) {
    std::vector<DWORD> slots;
    for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES; slot = TlsAlloc()) {
        slots.push_back(slot);
        ASSERT_LT(slots.size(), 100000u);
    }
    EXPECT_FALSE(slots.empty());
    for (DWORD slot : slots) {
        EXPECT_TRUE(TlsFree(slot));
    }
    const DWORD again = TlsAlloc();
    EXPECT_NE(again, TLS_OUT_OF_INDEXES);
    TlsFree(again);

    SetLastError(0);
    EXPECT_FALSE(TlsSetValue(TLS_OUT_OF_INDEXES, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(TlsGetValue(TLS_OUT_OF_INDEXES), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(TlsFree(TLS_OUT_OF_INDEXES));
}

TEST(Interlocked, ReturnValuesFollowWin32) {
    LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 10), 5);
    EXPECT_EQ(InterlockedExchange(&value, 1), 15);
    EXPECT_EQ(InterlockedCompareExchange(&value, 9, 2), 1);  // no match: unchanged
    EXPECT_EQ(value, 1);
    EXPECT_EQ(InterlockedCompareExchange(&value, 9, 1), 1);
    EXPECT_EQ(value, 9);
    int a = 0, b = 0;
    void* pointer = &a;
    EXPECT_EQ(InterlockedExchangePointer(&pointer, &b), &a);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &a), &b);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &b), &b);
    EXPECT_EQ(pointer, &a);
}

TEST(Interlocked, IncrementsFromManyThreadsAreNotLost) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 50000;
    LONG volatile counter = 0;
    std::vector<HANDLE> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.push_back(StartThread([&] {
            for (int round = 0; round < kRounds; ++round) {
                InterlockedIncrement(&counter);
            }
            return DWORD{0};
        }));
    }
    for (HANDLE thread : threads) {
        JoinThread(thread);
    }
    EXPECT_EQ(counter, kThreads * kRounds);
}

TEST(Clock, CountersAreMonotonicAndTheTickCountIsTheLowHalf) {
    LARGE_INTEGER frequency{}, first{}, second{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10000000LL);
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    const ULONGLONG before = GetTickCount64();
    const DWORD ticks = GetTickCount();
    const DWORD time = timeGetTime();
    const ULONGLONG after = GetTickCount64();
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    EXPECT_LE(first.QuadPart, second.QuadPart);
    EXPECT_LE(before, after);
    // The 32-bit counters are the low half of the 64-bit one (they wrap with it).
    for (DWORD low : {ticks, time}) {
        EXPECT_LE(static_cast<DWORD>(low - static_cast<DWORD>(before)),
                  static_cast<DWORD>(after - before));
    }
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

}  // namespace
