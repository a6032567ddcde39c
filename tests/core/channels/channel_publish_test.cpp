// A publication: the stamps an unlock puts on the output, the new-data flags and input call-backs
// it raises, and the lock that keeps a consumer on another scheduler out while the producer
// writes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "channel_test_block.h"
#include "platform/ipl.h"
#include "zontara/core/message_levels.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"

namespace chtest {
namespace {

struct TwoBlocks {
    TestPatch patch;
    TestBlock& producer = patch.Add("producer", SchedulerA());
    TestBlock& consumer = patch.Add("consumer", SchedulerB());

    TwoBlocks() {
        producer.AddOutput(CLSID_DTScalar, IID_IDTScalar);
        consumer.AddInput(CLSID_DTScalar, IID_IDTScalar);
        consumer.AddInput(CLSID_DTScalar, IID_IDTScalar);
        patch.Link(producer, 0, consumer, 1);
        EXPECT_TRUE(producer.Out(0).Init(RealScalarInit()));
    }
};

TEST(ChannelPublish, StampsWhatTheBlockDidNotSet) {
    TwoBlocks blocks;
    CChannel& channel = blocks.producer.Out(0);
    channel.ResetCounter();
    ASSERT_EQ(PublishScalar(channel, 1.0, 500), S_OK);
    ASSERT_EQ(PublishScalar(channel, 2.0, 520), S_OK);
    EXPECT_EQ(channel.GetCounter(), 2u);
    EXPECT_EQ(channel.GetTimeStamp(), 520u);

    // The block's own stamps win for that publication only.
    channel.LockOutput();
    channel.SetOutputTimeStamp(77);
    channel.SetOutputCounter(100);
    ASSERT_EQ(channel.UnlockOutput(540), S_OK);
    EXPECT_EQ(channel.GetTimeStamp(), 77u);
    EXPECT_EQ(channel.GetCounter(), 100u);
    channel.LockOutput();
    channel.SetOutputTimeStamp(90);
    ASSERT_EQ(channel.UnlockOutput(560), S_OK);
    EXPECT_EQ(channel.GetTimeStamp(), 90u);
    EXPECT_EQ(channel.GetCounter(), 101u);
    ASSERT_EQ(PublishScalar(channel, 3.0, 580), S_OK);
    EXPECT_EQ(channel.GetTimeStamp(), 580u);
    EXPECT_EQ(channel.GetCounter(), 102u);

    channel.ResetCounter();
    EXPECT_EQ(channel.GetCounter(), 0u);
    EXPECT_EQ(channel.GetTimeStamp(), 0u);
}

TEST(ChannelPublish, RaisesNewDataUntilCleared) {
    TwoBlocks blocks;
    const CChannelConsumer* pConnection = blocks.consumer.In(1);
    EXPECT_FALSE(pConnection->HasNewData());
    ASSERT_EQ(PublishScalar(blocks.producer.Out(0), 1.0), S_OK);
    EXPECT_TRUE(pConnection->HasNewData());
    blocks.producer.Out(0).ClearNewData();
    EXPECT_FALSE(pConnection->HasNewData());
    ASSERT_EQ(PublishScalar(blocks.producer.Out(0), 1.0), S_OK);
    EXPECT_TRUE(pConnection->HasNewData());
    blocks.producer.Out(0).Release();
    EXPECT_FALSE(pConnection->HasNewData());
}

TEST(ChannelPublish, FailedCopyIsReportedAndTheOthersAreStillServed) {
    TestPatch patch;
    TestBlock& producer = patch.Add("resizer", SchedulerA());
    TestBlock& inPlace = patch.Add("in place", SchedulerA());
    TestBlock& copy = patch.Add("copy", SchedulerA());
    TestBlock& last = patch.Add("last", SchedulerA());
    producer.AddOutput(CLSID_DTImage, IID_IDTImage);
    inPlace.AddInput(CLSID_DTImage, IID_IDTImage);
    inPlace.AddOutput(CLSID_NULL, IID_IDTImage, 0);
    copy.AddInput(CLSID_DTImage, IID_IDTImage);
    last.AddInput(CLSID_DTImage, IID_IDTImage);
    patch.Link(producer, 0, inPlace, 0);
    patch.Link(producer, 0, copy, 0);
    patch.Link(producer, 0, last, 0);
    ASSERT_TRUE(producer.Out(0).Init(SmallImageInit()));
    ASSERT_TRUE(copy.In(0)->HasOwnCopy());

    // The block changes its frame's size; a copy of the old size cannot take it.
    auto* pImage = static_cast<IDTImage*>(producer.Out(0).LockOutput());
    BYTE larger[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes({128, 96, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, 0, 0, 1, 0}, larger);
    ASSERT_EQ(pImage->Init(larger), S_OK);
    EXPECT_EQ(producer.Out(0).UnlockOutput(1000), S_OK);
    // Both copies (every input after the in-place one reads a copy) fail alike.
    const std::pair<std::string, int> failed{
        "CChannel::Refresh(): CopyFrom() failed for channel #0, block resizer, datatype "
        "Imaging.Image.\n",
        MESSAGE_LEVEL_WARNING};
    EXPECT_EQ(producer.Messages(), (std::vector<std::pair<std::string, int>>{failed, failed}));
    EXPECT_TRUE(copy.In(0)->HasNewData());
    EXPECT_TRUE(last.In(0)->HasNewData());
    EXPECT_FALSE(copy.In(0)->IsBusy());
}

struct CallbackLog {
    std::vector<std::pair<int, std::thread::id>> calls;
};

void RecordCall(int ID, DWORD_PTR dwUserData) {
    reinterpret_cast<CallbackLog*>(dwUserData)->calls.emplace_back(ID, std::this_thread::get_id());
}

TEST(ChannelPublish, CallsTheInputCallbackOnTheProducersThread) {
    TwoBlocks blocks;
    CallbackLog log;
    blocks.consumer.In(1)->SetInputCallback(RecordCall, reinterpret_cast<DWORD_PTR>(&log));

    std::thread::id producerThread;
    std::thread producer([&] {
        producerThread = std::this_thread::get_id();
        EXPECT_EQ(PublishScalar(blocks.producer.Out(0), 1.0), S_OK);
        EXPECT_EQ(PublishScalar(blocks.producer.Out(0), 2.0), S_OK);
    });
    producer.join();
    ASSERT_EQ(log.calls.size(), 2u);
    for (const auto& [ID, thread] : log.calls) {
        EXPECT_EQ(ID, 1);
        EXPECT_EQ(thread, producerThread);
    }

    // A producer outside a running patch calls no one.
    blocks.producer.SetSchedulerTo(nullptr);
    ASSERT_EQ(PublishScalar(blocks.producer.Out(0), 3.0), S_OK);
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST(ChannelPublish, ConsumerOnAnotherSchedulerWaitsForTheProducer) {
    TwoBlocks blocks;
    CChannel& channel = blocks.producer.Out(0);
    CChannelConsumer* pConnection = blocks.consumer.In(1);

    channel.LockOutput();
    std::atomic<bool> bConsumerIn{false};
    std::thread consumer([&] {
        pConnection->Lock();
        bConsumerIn = true;
        EXPECT_TRUE(pConnection->IsBusy());
        pConnection->Unlock();
    });
    // However long the producer takes, the consumer stays out until the unlock.
    for (int i = 0; i < 50 && !bConsumerIn; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(bConsumerIn) << "the consumer read while the producer wrote";
    ASSERT_EQ(channel.UnlockOutput(1000), S_OK);
    consumer.join();
    EXPECT_TRUE(bConsumerIn);
    EXPECT_FALSE(pConnection->IsBusy());
}

// Whole frames: every byte holds the frame's number.
void WriteFrame(void* pImage, int nFrame) {
    void* pIpl = nullptr;
    static_cast<IDTImage*>(pImage)->GetIplImage(&pIpl);
    auto* pFrame = static_cast<IplImage*>(pIpl);
    std::memset(pFrame->imageData, nFrame, pFrame->imageSize);
}

// The frame's number, or -1 when its bytes disagree.
int ReadFrame(void* pImage) {
    void* pIpl = nullptr;
    static_cast<IDTImage*>(pImage)->GetIplImage(&pIpl);
    const auto* pFrame = static_cast<const IplImage*>(pIpl);
    const auto* pBytes = reinterpret_cast<const unsigned char*>(pFrame->imageData);
    for (int i = 1; i < pFrame->imageSize; ++i) {
        if (pBytes[i] != pBytes[0])
            return -1;
    }
    return pBytes[0];
}

// An in-place block on another scheduler than its source publishes the copy its input gets; the
// source refreshes that copy from its own thread. Readers of the block's output, on the block's
// scheduler and on a third one, must never see the source's copy half done.
TEST(ChannelPublish, InPlaceChainAcrossThreeSchedulersPublishesWholeFrames) {
    TestPatch patch;
    TestBlock& source = patch.Add("camera", SchedulerA());
    TestBlock& filter = patch.Add("in-place filter", SchedulerB());
    TestBlock& near = patch.Add("reader on the filter's scheduler", SchedulerB());
    TestBlock& far = patch.Add("reader on a third scheduler", SchedulerC());
    source.AddOutput(CLSID_DTImage, IID_IDTImage);
    filter.AddInput(CLSID_DTImage, IID_IDTImage);
    filter.AddOutput(CLSID_NULL, IID_IDTImage, 0);
    near.AddInput(CLSID_DTImage, IID_IDTImage);
    far.AddInput(CLSID_DTImage, IID_IDTImage);
    patch.Link(source, 0, filter, 0);
    patch.Link(filter, 0, near, 0);
    patch.Link(filter, 0, far, 0);
    ASSERT_TRUE(source.Out(0).Init(SmallImageInit()));
    ASSERT_TRUE(filter.Out(0).Init(SmallImageInit()));
    ASSERT_TRUE(filter.In(0)->HasOwnCopyForOtherScheduler());
    ASSERT_EQ(near.In(0)->GetDatatypeObject(), filter.In(0)->GetDatatypeObject());
    ASSERT_TRUE(far.In(0)->HasOwnCopy());

    constexpr int kFrames = 150;
    std::atomic<bool> bSourceDone{false};
    std::atomic<bool> bFilterDone{false};
    std::thread sourceThread([&] {
        for (int frame = 1; frame <= kFrames; ++frame) {
            WriteFrame(source.Out(0).LockOutput(), frame);
            EXPECT_EQ(source.Out(0).UnlockOutput(frame), S_OK);
        }
        bSourceDone = true;
    });
    // The filter's scheduler: the filter passes its input on in place, then its reader reads.
    std::thread filterThread([&] {
        int nNear = 0;
        for (bool bLast = false; !bLast;) {
            bLast = bSourceDone;
            filter.In(0)->Lock();
            filter.Out(0).LockOutput();
            EXPECT_EQ(filter.Out(0).UnlockOutput(1), S_OK);
            filter.In(0)->Unlock();
            near.In(0)->Lock();
            nNear = ReadFrame(near.In(0)->GetInputInterface());
            near.In(0)->Unlock();
            EXPECT_NE(nNear, -1);
            if (nNear == -1)
                break;
        }
        EXPECT_EQ(nNear, kFrames);
        bFilterDone = true;
    });
    std::thread farThread([&] {
        int nFar = 0;
        for (bool bLast = false; !bLast;) {
            bLast = bFilterDone;
            far.In(0)->Lock();
            nFar = ReadFrame(far.In(0)->GetInputInterface());
            far.In(0)->Unlock();
            EXPECT_NE(nFar, -1);
            if (nFar == -1)
                break;
        }
        EXPECT_EQ(nFar, kFrames);
    });
    sourceThread.join();
    filterThread.join();
    farThread.join();
}

// Every byte of a published frame is the frame's number, so a reader that sees two numbers in
// one frame read it while it was written.
TEST(ChannelPublish, ReadersOnOtherSchedulersNeverSeeAHalfWrittenImage) {
    TestPatch patch;
    TestBlock& producer = patch.Add("camera", SchedulerA());
    TestBlock& shared = patch.Add("shared reader", SchedulerB());
    TestBlock& inPlace = patch.Add("in-place reader", SchedulerB());
    producer.AddOutput(CLSID_DTImage, IID_IDTImage);
    shared.AddInput(CLSID_DTImage, IID_IDTImage);
    inPlace.AddInput(CLSID_DTImage, IID_IDTImage);
    inPlace.AddOutput(CLSID_NULL, IID_IDTImage, 0);
    patch.Link(producer, 0, shared, 0);
    patch.Link(producer, 0, inPlace, 0);

    ASSERT_TRUE(producer.Out(0).Init(SmallImageInit()));
    ASSERT_TRUE(inPlace.In(0)->HasOwnCopyForOtherScheduler());

    constexpr int kFrames = 200;
    std::atomic<bool> bDone{false};
    std::thread writer([&] {
        for (int frame = 1; frame <= kFrames; ++frame) {
            auto* pImage = static_cast<IDTImage*>(producer.Out(0).LockOutput());
            void* pIpl = nullptr;
            pImage->GetIplImage(&pIpl);
            auto* pFrame = static_cast<IplImage*>(pIpl);
            std::memset(pFrame->imageData, frame, pFrame->imageSize);
            EXPECT_EQ(producer.Out(0).UnlockOutput(frame), S_OK);
        }
        bDone = true;
    });
    auto readFrames = [&](CChannelConsumer* pConnection) {
        int nLast = 0;
        for (bool bLastRead = false; !bLastRead;) {
            bLastRead = bDone;
            pConnection->Lock();
            void* pIpl = nullptr;
            static_cast<IDTImage*>(pConnection->GetInputInterface())->GetIplImage(&pIpl);
            const auto* pFrame = static_cast<const IplImage*>(pIpl);
            const auto* pBytes = reinterpret_cast<const unsigned char*>(pFrame->imageData);
            const int nFirst = pBytes[0];
            bool bWhole = true;
            for (int i = 1; i < pFrame->imageSize; ++i)
                bWhole = bWhole && pBytes[i] == nFirst;
            pConnection->Unlock();
            EXPECT_TRUE(bWhole) << "frame " << nFirst;
            EXPECT_GE(nFirst, nLast);
            nLast = nFirst;
            if (!bWhole)
                return;
        }
        // After the writer's last frame every reader has it.
        EXPECT_EQ(nLast, kFrames);
    };
    std::thread sharedReader(readFrames, shared.In(0));
    std::thread inPlaceReader(readFrames, inPlace.In(0));
    writer.join();
    sharedReader.join();
    inPlaceReader.join();
}

}  // namespace
}  // namespace chtest
