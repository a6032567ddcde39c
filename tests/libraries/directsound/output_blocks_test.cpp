// DSoundOutput and DSoundOutputEx on the loopback pair: what they play is what DSoundInput
// records; playing starts once the parts are full (or at once); volume, pan and rate change what
// is heard while playing; a device that stops playing no longer holds the block for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dsound_clsids.h"
#include "generic_host.h"
#include "loopback_drain.h"
#include "platform/audio/audio_device.h"
#include "platform/sync.h"
#include "sound_test_support.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;
using namespace std::chrono_literals;

constexpr int kLoopback = 1;
constexpr DWORD kSamples = 441;  // 10 ms at 44100 Hz

ztr::audio::OpenParams StereoCapture() {
    ztr::audio::OpenParams params;
    params.direction = ztr::audio::Direction::Capture;
    params.format = {2, 44100, 16};
    params.periodFrames = kSamples;
    return params;
}

// The capture side of the pair, both channels interleaved.
struct PairRecorder {
    std::mutex lock;
    std::vector<std::int16_t> samples;
    std::unique_ptr<ztr::audio::Device> device = ztr::audio::OpenDevice(
        "loopback", StereoCapture(),
        [this](std::uint8_t* data, std::size_t n) {
            const auto* s = reinterpret_cast<const std::int16_t*>(data);
            std::lock_guard<std::mutex> guard(lock);
            samples.insert(samples.end(), s, s + 2 * n);
        },
        nullptr);
    void Clear() {
        std::lock_guard<std::mutex> guard(lock);
        samples.clear();
    }
    // What is heard once `done` holds for it or two seconds have passed: a loaded machine delays
    // what is heard, and what an earlier step played may still be arriving.
    template <class Done>
    std::vector<std::int16_t> Until(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (done(samples) || std::chrono::steady_clock::now() > deadline) {
                    return samples;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
    }
    // The frames heard from the first whose two samples are `left` and `right`, once at least
    // `frames` of them are there (or two seconds have passed).
    std::vector<std::int16_t> HeardFrom(std::int16_t left, std::int16_t right, std::size_t frames) {
        const auto start = [left, right](const std::vector<std::int16_t>& heard) {
            std::size_t at = 0;
            while (at + 1 < heard.size() && (heard[at] != left || heard[at + 1] != right)) {
                at += 2;
            }
            return std::min(at, heard.size());
        };
        const auto heard = Until([&](const std::vector<std::int16_t>& sofar) {
            return sofar.size() >= start(sofar) + 2 * frames;
        });
        return {heard.begin() + static_cast<long>(start(heard)), heard.end()};
    }
    bool Silent() {
        std::lock_guard<std::mutex> guard(lock);
        return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
    }
};

// Buffer b, channel c, sample i: a value no other sample of a test has, exact in 16 bits.
std::int16_t Value(int b, DWORD c, DWORD i) {
    return static_cast<std::int16_t>(b * 2000 + static_cast<int>(c) * 700 +
                                     static_cast<int>(i % 600) + 1);
}

class OutputTest : public ::testing::Test {
protected:
    void Open(const CLSID& clsid, DWORD channels = 2) {
        soundtest::DrainLoopback();
        block = std::make_unique<GenericHost>(clsid);
        block->Connect();
        ASSERT_EQ(block->SetInt(0, kLoopback), S_OK);
        IZontaraDatatype* object = block->scheduler.SetInput(
            0, CLSID_DTSoundBuffer, soundtest::SoundInitData(channels, kSamples, 44100));
        ASSERT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&input)),
                  S_OK);
        input->Release();
        m_channels = channels;
    }
    void StartPlaying() {
        ASSERT_EQ(block->Init(), S_OK);
        ASSERT_TRUE(recorder.device->Start());
        ASSERT_EQ(block->Start(), S_OK);
    }
    void TearDown() override {
        if (block != nullptr) {
            block->Stop();
            block->Done();
        }
        recorder.device->Stop();
    }
    HRESULT Play(int b) {
        for (DWORD c = 0; c < m_channels; ++c) {
            for (DWORD i = 0; i < kSamples; ++i) {
                input->SetSample(c, i, Value(b, c, i) / 32768.0f);
            }
        }
        return block->Execute();
    }

    std::unique_ptr<GenericHost> block;
    IDTSoundBuffer* input = nullptr;
    PairRecorder recorder;
    DWORD m_channels = 2;
};

bool HoldsBuffer(const std::vector<std::int16_t>& heard, std::size_t frame, int b) {
    for (DWORD i = 0; i < kSamples; ++i) {
        if (frame + i >= heard.size() / 2 || heard[2 * (frame + i)] != Value(b, 0, i) ||
            heard[2 * (frame + i) + 1] != Value(b, 1, i)) {
            return false;
        }
    }
    return true;
}

// The frame where buffer b starts, searched from `from`; the end of `heard` when it is not there.
std::size_t FindBuffer(const std::vector<std::int16_t>& heard, std::size_t from, int b) {
    std::size_t frame = from;
    while (2 * frame + 1 < heard.size() &&
           (heard[2 * frame] != Value(b, 0, 0) || heard[2 * frame + 1] != Value(b, 1, 0))) {
        ++frame;
    }
    return frame;
}

// With two parts nothing is heard before the second buffer is written; then the buffers follow
// one another, each whole. (A loaded machine can make the writer late for a part, and the ring
// then plays that part again before the next buffer: that is how the device behaves.)
TEST_F(OutputTest, PlaysOnceThePartsAreFullAndEveryBufferWhole) {
    Open(CLSID_DSoundOutput);
    StartPlaying();
    ASSERT_EQ(Play(1), S_OK);
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(recorder.Silent()) << "one part of two written: not playing yet";
    for (int b = 2; b <= 6; ++b) {
        ASSERT_EQ(Play(b), S_OK);
    }
    // Buffer b whole after buffer b - 1, for each, from the first frame of buffer 1.
    const auto inOrder = [](const std::vector<std::int16_t>& heard, int last) {
        std::size_t frame = FindBuffer(heard, 0, 1);
        for (int b = 1; b <= last; ++b) {
            frame = FindBuffer(heard, frame, b);
            if (!HoldsBuffer(heard, frame, b)) {
                return b;
            }
            frame += kSamples;
        }
        return 0;
    };
    const auto heard = recorder.Until(
        [&](const std::vector<std::int16_t>& sofar) { return inOrder(sofar, 6) == 0; });
    EXPECT_EQ(inOrder(heard, 6), 0) << "the first buffer not heard whole after the one before it";
}

TEST_F(OutputTest, StartsAtOnceWhenAskedTo) {
    Open(CLSID_DSoundOutput);
    ASSERT_EQ(block->SetInt(12, 1), S_OK);
    StartPlaying();
    ASSERT_EQ(Play(1), S_OK);
    EXPECT_TRUE(HoldsBuffer(recorder.HeardFrom(Value(1, 0, 0), Value(1, 1, 0), kSamples), 0, 1));
}

// Volume -600 (half the amplitude, near enough), then the pan at the far right, then the input's
// rate halved: each heard while the block plays.
TEST_F(OutputTest, VolumePanAndRateChangeWhileItPlays) {
    Open(CLSID_DSoundOutput);
    ASSERT_EQ(block->SetInt(12, 1), S_OK);
    StartPlaying();
    const double half = std::pow(10.0, -0.3);
    const auto halved = [half](std::int16_t v) {
        return static_cast<std::int16_t>(std::lround(v * half));
    };
    ASSERT_EQ(block->SetInt(8, -600), S_OK);
    ASSERT_EQ(Play(1), S_OK);
    auto heard = recorder.HeardFrom(halved(Value(1, 0, 0)), halved(Value(1, 1, 0)), kSamples);
    ASSERT_GE(heard.size(), 2u * kSamples);
    for (DWORD i = 0; i < kSamples; ++i) {
        ASSERT_EQ(heard[2 * i], halved(Value(1, 0, i))) << i;
        ASSERT_EQ(heard[2 * i + 1], halved(Value(1, 1, i))) << i;
    }
    ASSERT_EQ(block->SetInt(8, 0), S_OK);
    ASSERT_EQ(block->SetInt(9, 10000), S_OK);  // left silent
    block->Command(13);                        // back to the start, every part free
    recorder.Clear();
    ASSERT_EQ(Play(2), S_OK);
    heard = recorder.HeardFrom(0, Value(2, 1, 0), kSamples);
    ASSERT_GE(heard.size(), 2u * kSamples);
    for (DWORD i = 0; i < kSamples; ++i) {
        ASSERT_EQ(heard[2 * i], 0) << i;
        ASSERT_EQ(heard[2 * i + 1], Value(2, 1, i)) << i;
    }
    ASSERT_EQ(block->SetInt(9, 0), S_OK);
    ASSERT_EQ(block->SetInt(11, 22050), S_OK);
    ASSERT_EQ(block->SetInt(10, 0), S_OK);  // the frequency parameter, not the input's
    block->Command(13);
    recorder.Clear();
    ASSERT_EQ(Play(3), S_OK);
    heard = recorder.HeardFrom(Value(3, 0, 0), Value(3, 1, 0), 2 * kSamples);
    ASSERT_GE(heard.size(), 4u * kSamples);
    for (DWORD i = 0; i < 2 * kSamples; ++i) {
        ASSERT_EQ(heard[2 * i], Value(3, 0, i / 2)) << i;
    }
}

// The device stops (the patch is stopped) with a part still waiting to be played: the next pass
// gives up after its bound and says so instead of holding the scheduler thread.
TEST_F(OutputTest, GivesUpWaitingForADeviceThatNoLongerPlays) {
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer slows the test's thread enough that the device plays the waiting part
    // before it is stopped, and then nothing is left to wait for.
    GTEST_SKIP() << "needs the device stopped before it plays the waiting part";
#endif
    Open(CLSID_DSoundOutput);
    // Played at a twentieth of the input's rate a part lasts 200 ms, so that a loaded machine
    // cannot let the device finish it between the second buffer and the stop.
    ASSERT_EQ(block->SetInt(10, 0), S_OK);
    ASSERT_EQ(block->SetInt(11, 2205), S_OK);
    StartPlaying();
    ASSERT_EQ(Play(1), S_OK);
    ASSERT_EQ(Play(2), S_OK);
    ASSERT_EQ(block->Stop(), S_OK);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Play(3), E_FAIL);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    EXPECT_EQ(block->manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"CDSoundOutput::Execute -- The device has not played its "
                                       "buffer in time: the input buffer is dropped\n"});
}

// Cooperative level Normal plays 8 bits; a mono input on stereo plays its channel on both sides
// with a warning; DSoundOutputEx bangs once per buffer written.
TEST_F(OutputTest, FitsItsFormatToTheInputAndBangsAfterEachBuffer) {
    Open(CLSID_DSoundOutputEx, 1);
    ASSERT_EQ(block->SetInt(1, 0), S_OK);  // Normal
    ASSERT_EQ(block->SetInt(12, 1), S_OK);
    ASSERT_EQ(block->Init(), S_OK);
    EXPECT_EQ(block->manager.Texts(ZTRM_WARNING_LEVEL),
              (std::vector<std::string>{
                  "Cooperative Level Normal: using 8 bits per sample instead of 16.\n",
                  "The index of the right channel is bigger or equal than the number of input "
                  "channels\n"}));
    EXPECT_EQ(block->GetInt(7), 0);
    ASSERT_EQ(block->Start(), S_OK);
    for (int b = 1; b <= 3; ++b) {
        ASSERT_EQ(Play(b), S_OK);
        EXPECT_EQ(block->scheduler.Published(0).size(), static_cast<std::size_t>(b));
    }
}

// DSoundOutput plays into the loopback pair and DSoundInput records it back: the same samples.
TEST(DirectSoundLoop, WhatIsPlayedIsWhatIsRecorded) {
    soundtest::DrainLoopback();
    GenericHost capture(CLSID_DSoundInput);
    capture.Connect();
    ASSERT_EQ(capture.SetInt(0, kLoopback), S_OK);
    ASSERT_EQ(capture.SetInt(3, 50), S_OK);  // holds half a second
    ASSERT_EQ(capture.SetInt(6, 2), S_OK);   // custom size
    ASSERT_EQ(capture.SetInt(7, static_cast<int>(kSamples)), S_OK);
    ASSERT_EQ(capture.Init(), S_OK);

    GenericHost player(CLSID_DSoundOutput);
    player.Connect();
    ASSERT_EQ(player.SetInt(0, kLoopback), S_OK);
    constexpr int kBuffers = 8;
    // One part per buffer: all are written before it plays, so a writer late on a loaded machine
    // cannot make the ring play a part again.
    ASSERT_EQ(player.SetInt(3, kBuffers), S_OK);
    IZontaraDatatype* object = player.scheduler.SetInput(
        0, CLSID_DTSoundBuffer, soundtest::SoundInitData(2, kSamples, 44100));
    IDTSoundBuffer* in = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&in)), S_OK);
    in->Release();
    ASSERT_EQ(player.Init(), S_OK);

    ASSERT_EQ(capture.Start(), S_OK);
    ASSERT_EQ(player.Start(), S_OK);
    for (int b = 1; b <= kBuffers; ++b) {
        for (DWORD c = 0; c < 2; ++c) {
            for (DWORD i = 0; i < kSamples; ++i) {
                in->SetSample(c, i, Value(b, c, i) / 32768.0f);
            }
        }
        ASSERT_EQ(player.Execute(), S_OK);
    }
    // What the capture block publishes is taken as it comes, until all eight buffers are there
    // (or two seconds have passed). A player late on a loaded machine leaves the pair silent for a
    // while, as a device that runs dry does: the recording then holds silent frames between the
    // played ones, and since no played sample is 0, the frames that carry sound are the ones
    // played, which must all be there, in order and unchanged.
    std::vector<long> left, right;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline) {
        while (WaitForSingleObject(capture.scheduler.WakeEvent(), 0) == WAIT_OBJECT_0) {
            ASSERT_EQ(capture.Execute(), S_OK);
        }
        left.clear();
        right.clear();
        for (const auto& p : capture.scheduler.Published(0)) {
            const std::vector<float> l = soundtest::ChannelOf(p.serialized, kSamples, 0);
            const std::vector<float> r = soundtest::ChannelOf(p.serialized, kSamples, 1);
            for (std::size_t i = 0; i < l.size() && i < r.size(); ++i) {
                const long sl = std::lround(l[i] * 32768.0f);
                const long sr = std::lround(r[i] * 32768.0f);
                if (sl != 0 || sr != 0) {
                    left.push_back(sl);
                    right.push_back(sr);
                }
            }
        }
        if (left.size() >= kBuffers * kSamples) {
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    player.Stop();
    capture.Stop();
    ASSERT_GE(left.size(), kBuffers * kSamples);
    for (int b = 1; b <= kBuffers; ++b) {
        for (DWORD i = 0; i < kSamples; ++i) {
            const std::size_t k = (b - 1) * kSamples + i;
            ASSERT_EQ(left[k], Value(b, 0, i)) << b << " " << i;
            ASSERT_EQ(right[k], Value(b, 1, i)) << b << " " << i;
        }
    }
    capture.Done();
    player.Done();
}

}  // namespace
