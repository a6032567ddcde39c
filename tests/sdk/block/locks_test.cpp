// The SDK's lock and its scoped holder.
#include <gtest/gtest.h>

#include "zontara/sdk/sdk_locks.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

TEST(SdkLocksTest, AHolderOnNoLockLeavesEFailAndTakesNothing) {
    ZtrSetErrorCode(S_OK);
    {
        CZtrSingleLock lock(nullptr);
        EXPECT_EQ(ZtrGetErrorCode(), E_FAIL);
        ZtrSetErrorCode(S_OK);
    }
    EXPECT_EQ(ZtrGetErrorCode(), E_FAIL);
}

// Records what the holder does with it.
class CountingLock : public CZtrSyncObject {
public:
    void Lock() override { ++depth; }
    void Unlock() override { --depth; }
    int depth = 0;
};

TEST(SdkLocksTest, HoldersPairLockAndUnlockAndNestOnOneThread) {
    CountingLock counting;
    {
        CZtrSingleLock outer(&counting);
        EXPECT_EQ(counting.depth, 1);
        EXPECT_EQ(ZtrGetErrorCode(), S_OK);
    }
    EXPECT_EQ(counting.depth, 0);

    // The critical section lets the thread that holds it take it again.
    CZtrCriticalSection section;
    {
        CZtrSingleLock outer(&section);
        CZtrSingleLock inner(&section);
        ZtrSetErrorCode(E_FAIL);
    }
    EXPECT_EQ(ZtrGetErrorCode(), S_OK);
}

}  // namespace
