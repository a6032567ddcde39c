// Synchronize on the flow host: buffers delivered by producers (on their own threads in the last
// test) come out in pairs, in order, with silence on the side that stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "flow_host.h"
#include "sound_clsids.h"
#include "sound_pins.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

using gentest::FlowHost;
using soundtest::ChannelsOf;

constexpr DWORD kSamples = 8;

// Every sample of the buffer holds `mark`.
void Deliver(FlowHost& host, int input, float mark) {
    host.scheduler.Deliver(input, [mark](IZontaraDatatype* object) {
        IDTSoundBuffer* sound = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&sound)),
                  S_OK);
        sound->Release();
        sound->SetInterval(0, kSamples, mark);
    });
}

// The mark of each buffer output ID published (0 for silence); -1 for a buffer of mixed samples.
std::vector<float> Marks(FlowHost& host, int ID) {
    std::vector<float> marks;
    for (const auto& p : host.scheduler.Published(ID)) {
        const auto samples = ChannelsOf(p.serialized, 1, kSamples)[0];
        bool same = true;
        for (float s : samples) {
            same = same && s == samples[0];
        }
        marks.push_back(same ? samples[0] : -1.0f);
    }
    return marks;
}

class SynchronizeTest : public ::testing::Test {
protected:
    void Begin(int buffers, int flush, DWORD samples1 = kSamples) {
        host.Connect();
        ASSERT_EQ(host.SetInt(0, buffers), S_OK);
        ASSERT_EQ(host.SetInt(1, flush), S_OK);
        host.scheduler.SetInput(0, CLSID_DTSoundBuffer,
                                soundtest::SoundInitData(1, kSamples, 44100));
        host.scheduler.SetInput(1, CLSID_DTSoundBuffer,
                                soundtest::SoundInitData(1, samples1, 44100));
    }
    void TearDown() override {
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
    FlowHost host{CLSID_SoundSynchronize};
};

TEST_F(SynchronizeTest, RefusesInputsOfDifferentSizes) {
    Begin(3, 0, kSamples / 2);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Input buffers must all have the same size\n"});
}

TEST_F(SynchronizeTest, PairsTheBuffersOfBothInputs) {
    Begin(3, 0);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_TRUE(host.scheduler.HasCallback(0) && host.scheduler.HasCallback(1));
    Deliver(host, 0, 1.0f);
    Deliver(host, 0, 2.0f);
    EXPECT_EQ(host.RunWoken(), 1);
    EXPECT_TRUE(host.scheduler.Published(0).empty());  // input 1 has nothing yet
    Deliver(host, 1, 10.0f);
    Deliver(host, 1, 20.0f);
    host.RunWoken();  // re-signalled while a pair waits
    EXPECT_EQ(Marks(host, 0), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(Marks(host, 1), (std::vector<float>{10.0f, 20.0f}));
}

// M = 3, F = 0: with input 1 stopped, three buffers of input 0 wait; then each arrival sends
// input 0's oldest with silence beside it.
TEST_F(SynchronizeTest, FlushesAFullRingWithSilenceOnTheOtherOutput) {
    Begin(3, 0);
    ASSERT_EQ(host.Init(), S_OK);
    for (int k = 1; k <= 5; ++k) {
        Deliver(host, 0, static_cast<float>(k));
        host.RunWoken();
    }
    EXPECT_EQ(Marks(host, 0), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Marks(host, 1), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

// A stream that starts after the other forced a pair out begins at once on its output, in order:
// the silence sent for it used no slot of its ring.
TEST_F(SynchronizeTest, ALateStreamStartsInOrder) {
    Begin(3, 0);
    ASSERT_EQ(host.Init(), S_OK);
    for (float mark : {1.0f, 2.0f, 3.0f}) {
        Deliver(host, 0, mark);
    }
    host.RunWoken();
    for (float mark : {10.0f, 20.0f}) {
        Deliver(host, 1, mark);
        host.RunWoken();
    }
    EXPECT_EQ(Marks(host, 0), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Marks(host, 1), (std::vector<float>{0.0f, 10.0f, 20.0f}));
}

// A ring overwritten before it is sent drops its oldest buffer, keeps the order and says so.
TEST_F(SynchronizeTest, AFullRingDropsItsOldestBufferWithAWarning) {
    Begin(2, 1);  // M - F = 1: every buffer of input 0 is sent at the next pass
    ASSERT_EQ(host.Init(), S_OK);
    for (int k = 1; k <= 4; ++k) {
        Deliver(host, 0, static_cast<float>(k));
    }
    host.RunWoken();
    EXPECT_EQ(Marks(host, 0), (std::vector<float>{3.0f, 4.0f}));
    EXPECT_EQ(
        host.manager.Texts(ZTRM_WARNING_LEVEL),
        std::vector<std::string>{"CSynchronize::Execute -- 2 buffer(s) of input 0 overwritten "
                                 "before they were sent\n"});
}

TEST_F(SynchronizeTest, FewerBuffersLowerTheFlushCount) {
    Begin(3, 2);
    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    EXPECT_EQ(host.GetInt(1), 1);
    EXPECT_EQ(host.Info()->pParam[1].dMax, 1.0);
}

// Two producers on their own threads while the block's scheduler runs it: each output carries
// its input's buffers whole and in their order.
TEST_F(SynchronizeTest, TwoProducerThreadsKeepTheirOrder) {
    Begin(4, 0);
    ASSERT_EQ(host.Init(), S_OK);
    constexpr int kBuffers = 300;
    std::atomic<int> running{2};
    auto produce = [&](int input) {
        for (int k = 1; k <= kBuffers; ++k) {
            Deliver(host, input, static_cast<float>(k + 1000 * input));
            if (k % 16 == 0) {
                std::this_thread::yield();
            }
        }
        --running;
    };
    std::thread first(produce, 0);
    std::thread second(produce, 1);
    while (running.load() > 0) {
        host.RunWoken();
        std::this_thread::yield();
    }
    first.join();
    second.join();
    host.RunWoken();
    for (int ID = 0; ID < 2; ++ID) {
        float last = 0.0f;
        const auto marks = Marks(host, ID);
        EXPECT_FALSE(marks.empty());
        for (float mark : marks) {
            ASSERT_NE(mark, -1.0f) << "a buffer of mixed samples on output " << ID;
            if (mark != 0.0f) {
                ASSERT_GT(mark, last) << "output " << ID;
                last = mark;
            }
        }
    }
}

}  // namespace
