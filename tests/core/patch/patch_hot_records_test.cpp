// A started scheduler lays its blocks out in one array of hot records, in execution order, each
// with the block's pins resolved as the pin table gives them, and shows each block its pins only
// while it runs the block.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>

#include "patch_test_support.h"
#include "zontara/core/channel.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/core/scheduler.h"

namespace patchtest {
namespace {

constexpr DWORD kRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

class PatchHotRecordsTest : public PatchTest {};

TEST_F(PatchHotRecordsTest, TheRecordsHoldEveryBlockAndItsPinsInExecutionOrder) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pMiddle = Add({"middle", false, {kRequired, 0}});
    CBlockInstance* pLast = Add({"last", false, {kRequired}, false});
    Link(pSource, pMiddle, 0);
    Link(pMiddle, pLast, 0);
    ASSERT_TRUE(patch->Initialize(FALSE));
    ASSERT_TRUE(patch->Start());
    ASSERT_TRUE(WaitUntil([&] { return Block(pLast).CountExecutions() >= 2; }));

    const CScheduler* pScheduler = pSource->GetScheduler();
    const CSchedulerHotRecords& records = pScheduler->GetHotRecords();
    ASSERT_EQ(records.GetCount(), pScheduler->GetBlocks().size());
    SchedulerHotRecord* pRecord = records.First();
    for (ISchedulerBlock* pBlock : pScheduler->GetBlocks()) {
        auto* pInstance = static_cast<CBlockInstance*>(pBlock);
        SCOPED_TRACE(pInstance->GetName());
        EXPECT_EQ(pRecord->pInstance, pBlock);
        EXPECT_EQ(pRecord->state.pBlock, pInstance->GetBlock());
        const ZtrHotPins& pins = pRecord->pins;
        const ZtrPinTable* pTable = pInstance->GetPinTable();
        ASSERT_EQ(pins.nInputs, static_cast<DWORD>(pInstance->GetNumInputs()));
        ASSERT_EQ(pins.nOutputs, static_cast<DWORD>(pInstance->GetNumOutputs()));
        for (DWORD i = 0; i < pins.nInputs; ++i) {
            const CChannelConsumer* pLinked = pInstance->GetInputConnection(static_cast<int>(i));
            EXPECT_EQ(pins.Input(i).pPin, pTable->Input(static_cast<int>(i)));
            EXPECT_EQ(pins.Input(i).pInterface,
                      pLinked != nullptr ? pLinked->GetInputInterface() : nullptr);
            EXPECT_EQ(pins.Input(i).pLock, pLinked != nullptr ? pLinked->pLock : nullptr);
        }
        for (DWORD i = 0; i < pins.nOutputs; ++i) {
            const CChannel* pChannel = pInstance->GetOutputChannel(static_cast<int>(i));
            EXPECT_EQ(pins.Output(i).pPin, pTable->Output(static_cast<int>(i)));
            EXPECT_EQ(pins.Output(i).pInterface, pChannel->GetOutputInterface());
            // Every publication carries this scheduler's pass.
            EXPECT_EQ(pChannel->pPassWord.load(), &pScheduler->PassNumberWord());
        }
        pRecord = pRecord->Next();
    }
    const std::atomic<ULONGLONG>* pPassWord = &pScheduler->PassNumberWord();
    patch->Stop();
    ASSERT_TRUE(patch->Release());
    // The patch's release leaves no publication tied to a scheduler that is gone.
    EXPECT_NE(pSource->GetOutputChannel(0)->pPassWord.load(), pPassWord);
    EXPECT_NE(pMiddle->GetOutputChannel(0)->pPassWord.load(), pPassWord);
}

TEST_F(PatchHotRecordsTest, ABlockSeesItsPinsOnlyWhileItsSchedulerRunsIt) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pLast = Add({"last", false, {kRequired}, false});
    Link(pSource, pLast, 0);
    ASSERT_TRUE(patch->Initialize(FALSE));
    // Where the block's SDK would read them.
    std::atomic<const ZtrHotPins*> shown{nullptr};
    pLast->SetHotPinsSlot(&shown);
    EXPECT_EQ(shown.load(), nullptr) << "a locked patch that does not run shows nothing";

    for (int nStart = 1; nStart <= 2; ++nStart) {
        SCOPED_TRACE(nStart);
        const size_t nBefore = Block(pLast).CountExecutions();
        ASSERT_TRUE(patch->Start());
        ASSERT_TRUE(WaitUntil([&] { return Block(pLast).CountExecutions() > nBefore; }));
        SchedulerHotRecord* pRecord = pSource->GetScheduler()->GetHotRecords().First();
        EXPECT_EQ(shown.load(), &pRecord->Next()->pins);
        // Stopped, the channels may go at any time: the pins are read through the table again.
        patch->Stop();
        EXPECT_TRUE(WaitUntil([&] { return shown.load() == nullptr; }));
    }
    ASSERT_TRUE(patch->Release());
    EXPECT_EQ(shown.load(), nullptr);
}

// An installation may start and stop a locked patch for as long as it runs, and each start builds
// the records again: what the earlier starts built must not pile up.
TEST_F(PatchHotRecordsTest, RecordsBuiltAgainAndAgainKeepTheirMemoryFlat) {
    CBlockInstance* pSource = Add({"source", true, {}});
    CBlockInstance* pLast = Add({"last", false, {kRequired}, false});
    Link(pSource, pLast, 0);
    ASSERT_TRUE(patch->Initialize(FALSE));
    const std::vector<ISchedulerBlock*>& blocks = pSource->GetScheduler()->GetBlocks();
    const std::atomic<DWORD> currentTime{0};
    CSchedulerHotRecords records;
    // The first builds settle what stays for good (the lists' room).
    for (int i = 0; i < 10; ++i)
        records.Build(blocks, &currentTime);
    size_t nArrayBytes = 0;
    SchedulerHotRecord* pRecord = records.First();
    for (size_t i = 0; i < records.GetCount(); ++i, pRecord = pRecord->Next())
        nArrayBytes += pRecord->dwStride;
    ASSERT_GT(nArrayBytes, 0u);

    constexpr size_t kBuilds = 2000;
    const size_t nHeldBefore = mallinfo2().uordblks;
    for (size_t i = 0; i < kBuilds; ++i)
        records.Build(blocks, &currentTime);
    const size_t nHeldAfter = mallinfo2().uordblks;
    // Had each build kept its array, the heap would hold kBuilds of them more.
    EXPECT_LT(nHeldAfter, nHeldBefore + kBuilds * nArrayBytes / 8)
        << "held " << nHeldBefore << " then " << nHeldAfter << " bytes; an array is "
        << nArrayBytes;
    ASSERT_TRUE(patch->Release());
}

}  // namespace
}  // namespace patchtest
