// The instance's wrappers of the block's life cycle: each reaches the block only when the
// instance's state allows it, and Init makes the outputs the block did not make itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "instance_test_support.h"
#include "zontara/core/channel.h"
#include "zontara/core/datatype_object.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/scheduler.h"
#include "zontara/datatypes/math.h"

namespace insttest {
namespace {

using Calls = std::vector<std::string>;
using InstanceLifeTest = InstanceTest;

TEST_F(InstanceLifeTest, WrappersFollowTheBlocksState) {
    CBlockInstance* pInstance = Make(BlockRecipe{});
    ASSERT_NE(pInstance, nullptr);
    CRecipeBlock* pBlock = BlockOf(*pInstance);

    // Neither Stop before a Start nor Done before an Init reaches the block.
    EXPECT_EQ(pInstance->Stop(), S_OK);
    EXPECT_EQ(pInstance->Done(), S_OK);
    EXPECT_EQ(pBlock->calls, Calls{});

    // An Init that fails still counts as called: Done follows it.
    pBlock->initResult = E_FAIL;
    EXPECT_EQ(pInstance->Init(), E_FAIL);
    EXPECT_TRUE(pInstance->IsInitCalled());
    pBlock->initResult = S_OK;

    // A failed Start leaves the block stopped, so Stop does not reach it.
    pBlock->startResult = E_FAIL;
    EXPECT_EQ(pInstance->Start(), E_FAIL);
    EXPECT_FALSE(pInstance->IsStarted());
    EXPECT_EQ(pInstance->Stop(), S_OK);
    pBlock->startResult = S_OK;
    pInstance->SetLastExecutionTime(1234);
    EXPECT_EQ(pInstance->Start(), S_OK);
    EXPECT_TRUE(pInstance->IsStarted());
    EXPECT_EQ(pInstance->GetLastExecutionTime(), 0u);
    EXPECT_EQ(pInstance->Stop(), S_OK);
    EXPECT_FALSE(pInstance->IsStarted());
    EXPECT_EQ(pInstance->Done(), S_OK);
    EXPECT_FALSE(pInstance->IsInitCalled());
    EXPECT_EQ(pInstance->Done(), S_OK);
    EXPECT_EQ(pBlock->calls, (Calls{"Init", "Start", "Start", "Stop", "Done"}));
    Delete(pInstance);
}

TEST_F(InstanceLifeTest, SchedulerConnectionIsRefusedUntilMade) {
    CBlockInstance* pInstance = Make(BlockRecipe{});
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->DisconnectFromScheduler(), E_FAIL);
    CScheduler scheduler;
    EXPECT_EQ(pInstance->ConnectToScheduler(&scheduler), S_OK);
    EXPECT_TRUE(pInstance->IsConnectedToScheduler());
    EXPECT_EQ(pInstance->DisconnectFromScheduler(), S_OK);
    EXPECT_FALSE(pInstance->IsConnectedToScheduler());
    EXPECT_EQ(pInstance->DisconnectFromScheduler(), E_FAIL);
    Delete(pInstance);
}

TEST_F(InstanceLifeTest, InitMakesTheOutputsTheBlockLeft) {
    // {5E1B7A44-0C0D-4E2F-8A3B-9C8D7E6F5A4B}: a class nothing registered.
    constexpr CLSID kMissing = {
        0x5E1B7A44, 0x0C0D, 0x4E2F, {0x8A, 0x3B, 0x9C, 0x8D, 0x7E, 0x6F, 0x5A, 0x4B}};
    BlockRecipe recipe;
    recipe.outputs = {OutputSpec{CLSID_DTScalar}, OutputSpec{kMissing}};
    FakeBlockView view;
    CBlockInstance* pInstance = Make(recipe, &view);
    ASSERT_NE(pInstance, nullptr);

    EXPECT_EQ(pInstance->Init(), E_FAIL);
    const CChannel* pMade = pInstance->GetOutputChannel(0);
    ASSERT_NE(pMade, nullptr);
    EXPECT_TRUE(pMade->IsCreated());
    ASSERT_NE(pMade->GetDatatypeObject(), nullptr);
    EXPECT_TRUE(pMade->GetDatatypeObject()->IsInitialized());
    const std::vector<Report> reports = host.Take();
    const Report failed{reinterpret_cast<DWORD_PTR>(&view),
                        "Can't initialize the datatype on the output #1.\n", MESSAGE_LEVEL_WARNING};
    EXPECT_NE(std::find(reports.begin(), reports.end(), failed), reports.end());

    // Done gives the outputs' objects back; the next Init makes them again.
    EXPECT_EQ(pInstance->Done(), S_OK);
    EXPECT_FALSE(pMade->IsCreated());
    EXPECT_EQ(tree.GetInUseCount(), 1);  // the instance alone
    Delete(pInstance);
    EXPECT_EQ(tree.GetInUseCount(), 0);
}

}  // namespace
}  // namespace insttest
