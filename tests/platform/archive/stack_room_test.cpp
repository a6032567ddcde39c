// The stack that a deep recursion touched goes back to the system once the recursion has returned,
// and serves the next recursion as before.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/stack_room.h"

namespace {

// Takes about 4 KB of stack a level and sums what every level wrote.
__attribute__((noinline)) long Recurse(int nLevels) {
    volatile char frame[4000];
    for (std::size_t i = 0; i < sizeof frame; i += 512)
        frame[i] = static_cast<char>(nLevels);
    const long nBelow = nLevels > 1 ? Recurse(nLevels - 1) : 0;
    return nBelow + frame[0];
}

// Resident pages of the calling thread's stack from its lowest address up to `limit` bytes below
// this function's frame.
long ResidentStackPages(std::uintptr_t limit) {
    pthread_attr_t attr;
    void* pLow = nullptr;
    std::size_t nSize = 0;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return -1;
    pthread_attr_getstack(&attr, &pLow, &nSize);
    pthread_attr_destroy(&attr);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto low = reinterpret_cast<std::uintptr_t>(pLow);
    const auto high =
        (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - limit) & ~(page - 1);
    std::vector<unsigned char> pages((high - low) / page);
    if (mincore(reinterpret_cast<void*>(low), high - low, pages.data()) != 0)
        return -1;
    long nResident = 0;
    for (unsigned char flags : pages)
        nResident += flags & 1;
    return nResident;
}

TEST(StackRoomTest, ADeepRecursionsStackIsGivenBackAndServesAgain) {
    constexpr int kLevels = 400;  // about 1.6 MB
    constexpr long kExpectedSum = static_cast<long>(kLevels) * (kLevels + 1) / 2 % 256;
    long nTouched = 0;
    long nAfterRelease = 0;
    long nSum = 0;
    long nSumAgain = 0;
    // A thread of its own, with a stack as large as the recursion needs, mapped in full.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 8 * 1024 * 1024);
    pthread_t thread;
    struct Results {
        long* pTouched;
        long* pAfterRelease;
        long* pSum;
        long* pSumAgain;
    } results{&nTouched, &nAfterRelease, &nSum, &nSumAgain};
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* p) -> void* {
                      auto& r = *static_cast<Results*>(p);
                      *r.pSum = Recurse(kLevels) % 256;
                      // 128 KB: clear of what the release keeps below its own frame.
                      *r.pTouched = ResidentStackPages(128 * 1024);
                      ztr::ReleaseUnusedStack();
                      *r.pAfterRelease = ResidentStackPages(128 * 1024);
                      *r.pSumAgain = Recurse(kLevels) % 256;
                      return nullptr;
                  },
                  &results),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);

    EXPECT_GT(nTouched, 300);
    EXPECT_EQ(nAfterRelease, 0);
    EXPECT_EQ(nSum, kExpectedSum);
    EXPECT_EQ(nSumAgain, kExpectedSum);
}

}  // namespace
