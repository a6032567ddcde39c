// WaveOutput on the audio device layer: through the loopback pair, what the block plays is what
// the capture side records, with the channels the block maps; a device takes one block at a
// time; a started device with nothing to play plays silence.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device_items.h"
#include "generic_host.h"
#include "loopback_drain.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/stepped_pace.h"
#include "platform/sync.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;
using namespace std::chrono_literals;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr DWORD kSamples = 441;  // 10 ms at 44100 Hz
constexpr int kLeftIndex = 4;
constexpr int kRightIndex = 1;

// The blocks' "Device" item of the loopback pair.
int LoopbackDevice(bool capture = false) {
    return soundtest::DeviceItem("loopback", capture);
}

// Buffer b, channel c, sample i: a value no other sample of the test has, exact in 16 bits.
std::int16_t Value(int b, DWORD c, DWORD i) {
    return static_cast<std::int16_t>(b * 2000 + static_cast<int>(c) * 300 +
                                     static_cast<int>(i % 300));
}

// The capture side of the loopback pair, recording interleaved 16-bit stereo.
struct Capture {
    std::mutex lock;
    std::vector<std::int16_t> frames;
    std::unique_ptr<ztr::audio::Device> device;

    Capture() {
        ztr::audio::OpenParams params;
        params.direction = ztr::audio::Direction::Capture;
        params.format = {2, 44100, 16};
        params.periodFrames = kSamples;
        device = ztr::audio::OpenDevice(
            "loopback", params,
            [this](std::uint8_t* data, std::size_t n) {
                std::lock_guard<std::mutex> guard(lock);
                auto* s = reinterpret_cast<const std::int16_t*>(data);
                frames.insert(frames.end(), s, s + 2 * n);
            },
            nullptr);
    }
    std::vector<std::int16_t> Take() {
        std::lock_guard<std::mutex> guard(lock);
        return frames;
    }
};

class WaveOutputTest : public ::testing::Test {
protected:
    void Begin(GenericHost& block) {
        block.Connect();
        ASSERT_EQ(block.SetInt(0, LoopbackDevice()), S_OK);
        ASSERT_EQ(block.SetInt(3, kLeftIndex), S_OK);
        ASSERT_EQ(block.SetInt(4, kRightIndex), S_OK);
        IZontaraDatatype* object = block.scheduler.SetInput(
            0, CLSID_DTSoundBuffer, soundtest::SoundInitData(6, kSamples, 44100));
        ASSERT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&input)),
                  S_OK);
        input->Release();
    }
    void Fill(int b) {
        for (DWORD c = 0; c < 6; ++c) {
            for (DWORD i = 0; i < kSamples; ++i) {
                input->SetSample(c, i, Value(b, c, i) / 32768.0f);
            }
        }
    }
    // Advances the devices' clock by `periods` periods of 10 ms.
    static void Advance(int periods) {
        for (int k = 0; k < periods; ++k) {
            ASSERT_TRUE(ztr::audio::AdvanceSteppedPace(10ms));
        }
    }
    // The pair may still hold what an earlier test played; drained in real time, before ...
    const bool drained = (soundtest::DrainLoopback(), true);
    // ... the blocks' devices follow the clock the test advances (declared before the blocks, so
    // that it outlives them).
    const ztr::audio::SteppedPaceScope stepped;
    GenericHost host{CLSID_SoundWaveOutput};
    IDTSoundBuffer* input = nullptr;
};

TEST_F(WaveOutputTest, PlaysTheMappedChannelsOfEachBufferInOrderThroughTheLoopback) {
    ASSERT_GE(LoopbackDevice(), 0);
    Capture capture;
    ASSERT_NE(capture.device, nullptr);
    Begin(host);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_TRUE(capture.device->Start());
    ASSERT_EQ(host.Start(), S_OK);
    constexpr int kBuffers = 8;
    for (int b = 1; b <= kBuffers; ++b) {
        Fill(b);
        ASSERT_EQ(host.Execute(), S_OK);
        Advance(1);
    }
    Advance(6);
    host.Stop();
    host.Done();
    capture.device->Stop();

    // Every period is silence or one whole written buffer; the buffers come in the order they
    // were written, each once.
    const auto frames = capture.Take();
    std::vector<int> played;
    for (std::size_t start = 0; start + 2 * kSamples <= frames.size(); start += 2 * kSamples) {
        const std::int16_t first = frames[start];
        if (first == 0 && frames[start + 1] == 0) {
            continue;
        }
        const int b = first / 2000;
        for (DWORD i = 0; i < kSamples; ++i) {
            ASSERT_EQ(frames[start + 2 * i], Value(b, kLeftIndex, i)) << "buffer " << b;
            ASSERT_EQ(frames[start + 2 * i + 1], Value(b, kRightIndex, i)) << "buffer " << b;
        }
        played.push_back(b);
    }
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(WaveOutputTest, ADeviceServesOneBlockAndPlaysSilenceWithoutData) {
    Begin(host);
    ASSERT_EQ(host.Init(), S_OK);
    GenericHost second(CLSID_SoundWaveOutput);
    IDTSoundBuffer* ignored = nullptr;
    std::swap(ignored, input);
    Begin(second);
    EXPECT_EQ(second.Init(), E_FAIL);
    EXPECT_EQ(second.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Cannot open the specified output device. May be it's "
                                       "used by another block?\n"});
    Capture capture;
    ASSERT_TRUE(capture.device->Start());
    ASSERT_EQ(host.Start(), S_OK);
    Advance(5);
    host.Stop();
    capture.device->Stop();
    host.Done();
    for (std::int16_t s : capture.Take()) {
        ASSERT_EQ(s, 0);
    }
    // Released, the device takes the next block.
    EXPECT_EQ(second.Init(), S_OK);
    second.Done();
}

// With an internal size of 512 samples the device pulls 512-sample buffers cut across the
// 441-sample inputs: within each device buffer the samples run on from one input buffer into the
// next.
TEST_F(WaveOutputTest, InternalSizeCutsDeviceBuffersAcrossInputBuffers) {
    ztr::audio::OpenParams params;
    params.direction = ztr::audio::Direction::Capture;
    params.format = {1, 44100, 16};
    params.periodFrames = 512;
    std::mutex lock;
    std::vector<std::vector<std::int16_t>> periods;
    auto capture = ztr::audio::OpenDevice(
        "loopback", params,
        [&](std::uint8_t* data, std::size_t n) {
            auto* s = reinterpret_cast<const std::int16_t*>(data);
            std::lock_guard<std::mutex> guard(lock);
            periods.emplace_back(s, s + n);
        },
        nullptr);
    ASSERT_NE(capture, nullptr);
    Begin(host);
    ASSERT_EQ(host.SetInt(2, 0), S_OK);  // mono: the left index's channel
    ASSERT_EQ(host.SetInt(5, 4), S_OK);  // 2^(4+5) = 512 samples
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_TRUE(capture->Start());
    ASSERT_EQ(host.Start(), S_OK);
    for (int b = 1; b <= 10; ++b) {
        Fill(b);
        ASSERT_EQ(host.Execute(), S_OK);
        Advance(1);
    }
    Advance(6);
    host.Stop();
    host.Done();
    capture->Stop();

    // The position of a sample in the input stream, from its value.
    const auto order = [](std::int16_t v) {
        const int b = v / 2000;
        return b * 10000 + (v - b * 2000 - kLeftIndex * 300);
    };
    int crossings = 0;
    std::size_t heard = 0;
    for (const auto& period : periods) {
        for (std::size_t i = 1; i < period.size(); ++i) {
            if (period[i] == 0) {
                break;  // the queue ran dry: the rest of the buffer is silence
            }
            if (period[i - 1] == 0) {
                continue;
            }
            ++heard;
            const int from = order(period[i - 1]);
            const int to = order(period[i]);
            // Values repeat every 300 samples within a buffer (i % 300); sample 440 ends it.
            const bool next = to == from + 1 || (from % 10000 == 299 && to == from - 299);
            const bool nextBuffer =
                to / 10000 == from / 10000 + 1 && to % 10000 == 0 && from % 10000 == 140;
            ASSERT_TRUE(next || nextBuffer) << from << " -> " << to;
            crossings += nextBuffer ? 1 : 0;
        }
    }
    EXPECT_GE(heard, 3 * 441u);
    EXPECT_GE(crossings, 2);
}

// The old capture blocks read the loopback through their own ring of buffers, one buffer per
// pass, in order: WaveInputOld on its event, WaveInputOldSync on each sync tick (waiting for the
// next filled buffer).
TEST(WaveInputOld, EmitsEachFilledBufferInOrder) {
    for (const CLSID& clsid : {CLSID_SoundWaveInputOld, CLSID_SoundWaveInputOldSync}) {
        const bool sync = clsid == CLSID_SoundWaveInputOldSync;
        SCOPED_TRACE(sync ? "sync" : "own event");
        // The pair may still hold the end of the other variant's ramp.
        soundtest::DrainLoopback();
        const ztr::audio::SteppedPaceScope stepped;
        GenericHost block(clsid);
        block.Connect();
        if (sync) {
            block.scheduler.SetInput(0, CLSID_DTSoundBuffer, soundtest::SoundInitData(1, 1, 44100));
        }
        ASSERT_EQ(block.SetInt(0, LoopbackDevice(true)), S_OK);
        ASSERT_EQ(block.SetInt(1, 10), S_OK);  // 10 ms: 441 samples
        ASSERT_EQ(block.SetInt(5, 0), S_OK);   // mono
        ASSERT_EQ(block.Init(), S_OK);
        EXPECT_EQ(block.scheduler.OutputInitData(0), soundtest::SoundInitData(1, kSamples, 44100));
        ztr::audio::OpenParams params;
        params.format = {1, 44100, 16};
        params.periodFrames = kSamples;
        std::int16_t next = 1;
        auto player = ztr::audio::OpenDevice(
            "loopback", params,
            [&](std::uint8_t* data, std::size_t n) {
                auto* s = reinterpret_cast<std::int16_t*>(data);
                for (std::size_t i = 0; i < n; ++i) {
                    s[i] = next++;
                }
            },
            nullptr);
        ASSERT_EQ(block.Start(), S_OK);
        ASSERT_TRUE(player->Start());
        const HANDLE wake = block.scheduler.WakeEvent();
        for (int pass = 0; pass < 8; ++pass) {
            ASSERT_TRUE(ztr::audio::AdvanceSteppedPace(10ms)) << pass;
            if (!sync) {
                ASSERT_EQ(WaitForSingleObject(wake, 20000), WAIT_OBJECT_0) << pass;
            }
            ASSERT_EQ(block.Execute(), S_OK);
        }
        player->Stop();
        block.Stop();
        block.Done();
        // Each buffer holds consecutive samples and comes after the one before.
        std::size_t nSamples = 0;
        long last = 0;
        for (const auto& p : block.scheduler.Published(0)) {
            bool bFirstOfBuffer = true;
            for (float s : soundtest::ChannelOf(p.serialized, kSamples, 0)) {
                if (s == 0.0f) {
                    continue;
                }
                const long sample = std::lround(s * 32768.0f);
                if (!bFirstOfBuffer) {
                    ASSERT_EQ(sample, last + 1) << nSamples;
                } else if (nSamples > 0) {
                    ASSERT_GT(sample, last) << nSamples;
                }
                bFirstOfBuffer = false;
                last = sample;
                ++nSamples;
            }
        }
        ASSERT_GE(nSamples, 3 * kSamples);
    }
}

// WaveOutput -> loopback -> WaveInput: the input block emits, buffer by buffer, exactly the
// samples the output block was given (after one trip through 16-bit PCM).
TEST_F(WaveOutputTest, WaveInputRecordsWhatWaveOutputPlays) {
    GenericHost recorder(CLSID_SoundWaveInput);
    recorder.Connect();
    ASSERT_EQ(recorder.SetInt(0, LoopbackDevice(true)), S_OK);
    ASSERT_EQ(recorder.SetInt(7, 4), S_OK);  // custom buffer size
    ASSERT_EQ(recorder.SetInt(8, static_cast<int>(kSamples)), S_OK);
    ASSERT_EQ(recorder.Init(), S_OK);
    EXPECT_EQ(recorder.scheduler.OutputInitData(0), soundtest::SoundInitData(2, kSamples, 44100));
    const HANDLE wake = recorder.scheduler.WakeEvent();
    ASSERT_NE(wake, nullptr);
    GenericHost second(CLSID_SoundWaveInput);
    second.Connect();
    ASSERT_EQ(second.SetInt(0, LoopbackDevice(true)), S_OK);
    EXPECT_EQ(second.Init(), E_FAIL);  // one block per device
    Begin(host);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(recorder.Start(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    // The devices follow a clock this test advances one period at a time, and the recorder runs
    // a pass per wake, as the scheduler gives: however late this thread is scheduled, the
    // recorder never falls behind the device, so every buffer played is recorded.
    constexpr int kBuffers = 6;
    constexpr int kTrailingPeriods = 4;
    for (int period = 1; period <= kBuffers + kTrailingPeriods; ++period) {
        if (period <= kBuffers) {
            Fill(period);
            ASSERT_EQ(host.Execute(), S_OK);
        }
        ASSERT_TRUE(ztr::audio::AdvanceSteppedPace(10ms)) << period;
        ASSERT_EQ(WaitForSingleObject(wake, 20000), WAIT_OBJECT_0) << period;
        ASSERT_EQ(recorder.Execute(), S_OK);
    }
    host.Stop();
    recorder.Stop();
    host.Done();
    recorder.Done();
    // The frames that carry sound, in the order recorded. Silence stands before the first buffer
    // and need not fall on the recorder's buffer boundaries; no played sample is 0, so what is
    // left is what was played.
    std::vector<long> left, right;
    for (const auto& p : recorder.scheduler.Published(0)) {
        const auto l = soundtest::ChannelOf(p.serialized, kSamples, 0);
        const auto r = soundtest::ChannelOf(p.serialized, kSamples, 1);
        for (std::size_t i = 0; i < l.size() && i < r.size(); ++i) {
            const long sl = std::lround(l[i] * 32768.0f);
            const long sr = std::lround(r[i] * 32768.0f);
            if (sl != 0 || sr != 0) {
                left.push_back(sl);
                right.push_back(sr);
            }
        }
    }
    // Whole buffers, one after the other from the first heard, each exactly as it was played.
    const std::size_t heard = left.size() / kSamples;
    ASSERT_EQ(heard, static_cast<std::size_t>(kBuffers));
    const int first = static_cast<int>(left[0]) / 2000;
    ASSERT_EQ(first, 1);
    for (std::size_t k = 0; k < heard; ++k) {
        const int b = first + static_cast<int>(k);
        for (DWORD i = 0; i < kSamples; ++i) {
            ASSERT_EQ(left[k * kSamples + i], Value(b, kLeftIndex, i)) << b << " " << i;
            ASSERT_EQ(right[k * kSamples + i], Value(b, kRightIndex, i)) << b << " " << i;
        }
    }
}

}  // namespace
