#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/period_ring.h"

namespace {

using namespace ztr::audio;
using namespace std::chrono_literals;

OpenParams Params(Direction direction, unsigned rate = 8000, unsigned period = 80) {
    OpenParams params;
    params.direction = direction;
    params.format = {1, rate, 16};
    params.periodFrames = period;
    return params;
}

// Records what a capture call-back receives, under a lock the test reads with.
struct Recorder {
    std::mutex lock;
    std::vector<std::int16_t> samples;
    PeriodCallback Callback() {
        return [this](std::uint8_t* data, std::size_t frames) {
            std::lock_guard<std::mutex> guard(lock);
            const auto* s = reinterpret_cast<const std::int16_t*>(data);
            samples.insert(samples.end(), s, s + frames);
        };
    }
    std::size_t Size() {
        std::lock_guard<std::mutex> guard(lock);
        return samples.size();
    }
};

void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
}

TEST(AudioDevice, ListsItsOwnDevicesFirst) {
    const auto devices = EnumerateDevices();
    ASSERT_GE(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "null");
    EXPECT_EQ(devices[1].name, "loopback");
    EXPECT_TRUE(devices[1].capture && devices[1].playback);
}

TEST(AudioDevice, RefusesWhatNoBackEndHolds) {
    struct Case {
        const char* what;
        const char* name;
        OpenParams params;
        const char* error;
    };
    OpenParams bits24 = Params(Direction::Playback);
    bits24.format.bitsPerSample = 24;
    OpenParams noChannels = Params(Direction::Playback);
    noChannels.format.channels = 0;
    OpenParams noPeriod = Params(Direction::Playback, 8000, 0);
    OpenParams oneRing = Params(Direction::Playback);
    oneRing.ringPeriods = 1;
    const Case cases[] = {
        {"24 bits", "null", bits24, "only 8- and 16-bit samples are supported"},
        {"no channels", "null", noChannels, "the number of channels must be between 1 and 32"},
        {"no period", "null", noPeriod, "the period must be between 1 frame and 10 seconds"},
        {"one period", "null", oneRing, "the device must buffer between 2 and 64 periods"},
        {"unknown", "speaker", Params(Direction::Playback), "no audio device is named \"speaker\""},
        {"alsa unknown", "alsa:no-such-pcm", Params(Direction::Playback),
         "cannot open ALSA device \"no-such-pcm\""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto device = OpenDevice(
            c.name, c.params, [](std::uint8_t*, std::size_t) {}, &error);
        EXPECT_EQ(device, nullptr) << c.what;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

TEST(AudioDevice, NullCaptureGivesSilenceAndStopEndsTheCallBacks) {
    for (unsigned bits : {8u, 16u}) {
        OpenParams params = Params(Direction::Capture);
        params.format.bitsPerSample = bits;
        std::mutex lock;
        std::vector<std::uint8_t> bytes;
        std::string error;
        auto device = OpenDevice(
            "null", params,
            [&](std::uint8_t* data, std::size_t frames) {
                std::lock_guard<std::mutex> guard(lock);
                bytes.insert(bytes.end(), data, data + frames * (bits / 8));
            },
            &error);
        ASSERT_NE(device, nullptr) << error;
        ASSERT_TRUE(device->Start());
        WaitFor([&] { return device->PeriodsDone() >= 3; });
        device->Stop();
        const std::uint64_t periods = device->PeriodsDone();
        std::lock_guard<std::mutex> guard(lock);
        ASSERT_EQ(bytes.size(), periods * 80 * (bits / 8));
        const std::uint8_t silence = bits == 8 ? 0x80 : 0;
        for (std::uint8_t b : bytes) {
            ASSERT_EQ(b, silence) << bits << " bits";
        }
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(device->PeriodsDone(), periods) << "a call-back after Stop";
    }
}

// What the playback side of a pair plays, its capture side records in order, with silence only
// where nothing was waiting.
TEST(AudioDevice, LoopbackRecordsWhatIsPlayed) {
    const std::string pair = "loopback:records";
    std::int16_t next = 1;
    const std::int16_t last = 800;  // ten periods of a ramp, then silence
    auto player = OpenDevice(
        pair, Params(Direction::Playback),
        [&](std::uint8_t* data, std::size_t frames) {
            auto* s = reinterpret_cast<std::int16_t*>(data);
            for (std::size_t i = 0; i < frames; ++i) {
                s[i] = next <= last ? next++ : 0;
            }
        },
        nullptr);
    Recorder recorder;
    auto capture = OpenDevice(pair, Params(Direction::Capture), recorder.Callback(), nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->Start());
    ASSERT_TRUE(player->Start());
    WaitFor([&] {
        std::lock_guard<std::mutex> guard(recorder.lock);
        return std::find(recorder.samples.begin(), recorder.samples.end(), last) !=
               recorder.samples.end();
    });
    player->Stop();
    capture->Stop();
    std::vector<std::int16_t> ramp;
    for (std::int16_t s : recorder.samples) {
        if (s != 0) {
            ramp.push_back(s);
        }
    }
    ASSERT_EQ(ramp.size(), static_cast<std::size_t>(last));
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ASSERT_EQ(ramp[i], static_cast<std::int16_t>(i + 1));
    }
}

// ALSA's "null" PCM stands for a sound card: a second of a 440 Hz tone goes through alsa-lib's
// open, configuration, writes and drop.
TEST(AudioDevice, AlsaNullPcmPlaysASecondOfATone) {
    OpenParams params = Params(Direction::Playback, 48000, 480);
    params.format.channels = 2;
    double phase = 0.0;
    std::size_t played = 0;
    std::string error;
    auto device = OpenDevice(
        "alsa:null", params,
        [&](std::uint8_t* data, std::size_t frames) {
            auto* s = reinterpret_cast<std::int16_t*>(data);
            for (std::size_t i = 0; i < frames; ++i) {
                const auto v = static_cast<std::int16_t>(std::lround(std::sin(phase) * 16000));
                s[2 * i] = s[2 * i + 1] = v;
                phase += 2 * M_PI * 440 / 48000;
            }
            played += frames;
        },
        &error);
    ASSERT_NE(device, nullptr) << error;
    ASSERT_TRUE(device->Start()) << device->Error();
    WaitFor([&] { return device->PeriodsDone() >= 100; });
    device->Stop();
    EXPECT_GE(device->PeriodsDone(), 100u);
    EXPECT_EQ(device->Error(), "");
}

// ALSA's "null" PCM gives a capture at once, as fast as it is asked; the layer's clock keeps it to
// real time: in the time it ran, at most the periods that time holds plus the ring it buffers.
// (A load that slows the test only lowers the count.)
TEST(AudioDevice, AlsaNullCaptureRunsAtTheClockNotAsFastAsItIsAsked) {
    for (Direction direction : {Direction::Capture, Direction::Playback}) {
        const OpenParams params = Params(direction, 8000, 80);  // 10 ms periods
        std::string error;
        auto device = OpenDevice(
            "alsa:null", params, [](std::uint8_t*, std::size_t) {}, &error);
        ASSERT_NE(device, nullptr) << error;
        const auto begun = std::chrono::steady_clock::now();
        ASSERT_TRUE(device->Start()) << device->Error();
        std::this_thread::sleep_for(200ms);
        const std::uint64_t periods = device->PeriodsDone();
        const auto ran = std::chrono::steady_clock::now() - begun;
        device->Stop();
        const auto allowed = static_cast<std::uint64_t>(ran / 10ms) + params.ringPeriods + 1;
        EXPECT_LE(periods, allowed);
        EXPECT_GE(periods, 1u);
        EXPECT_EQ(device->Error(), "");
    }
}

// A ring of three buffers between a loopback capture and a reader that falls behind: the reader
// gets the periods in order until the ring is full, then the device's periods are lost, never
// the ones already filled.
TEST(PeriodRing, KeepsFilledPeriodsInOrderAndLosesTheOnesWithNoRoom) {
    PeriodRing ring(3, 2);
    const std::uint8_t periods[5][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    EXPECT_TRUE(ring.Put(periods[0]));
    EXPECT_TRUE(ring.Put(periods[1]));
    EXPECT_TRUE(ring.Put(periods[2]));
    EXPECT_FALSE(ring.Put(periods[3]));
    ASSERT_NE(ring.Oldest(), nullptr);
    EXPECT_EQ(ring.Oldest()[0], 1);
    EXPECT_EQ(ring.Release(), 2u);
    EXPECT_TRUE(ring.Put(periods[4]));  // into the buffer just given back
    const int expected[] = {2, 3, 5};
    for (int value : expected) {
        ASSERT_NE(ring.Oldest(), nullptr);
        EXPECT_EQ(ring.Oldest()[0], value);
        ring.Release();
    }
    EXPECT_EQ(ring.Oldest(), nullptr);
    EXPECT_EQ(ring.Release(), 0u);
}

// The ring between a device thread and a reader on another thread: every period the reader sees
// is one the device put, whole and in order. A reader that falls behind on a loaded machine loses
// whole periods, as a card with no free buffer does.
TEST(PeriodRing, CarriesPeriodsFromTheDeviceThread) {
    PeriodRing ring(4, 80 * 2);
    std::int16_t next = 1;
    auto player = OpenDevice(
        "loopback:ring", Params(Direction::Playback),
        [&](std::uint8_t* data, std::size_t frames) {
            auto* s = reinterpret_cast<std::int16_t*>(data);
            for (std::size_t i = 0; i < frames; ++i) {
                s[i] = next++;
            }
        },
        nullptr);
    auto capture = OpenDevice(
        "loopback:ring", Params(Direction::Capture),
        [&](std::uint8_t* data, std::size_t) { ring.Put(data); }, nullptr);
    ASSERT_TRUE(capture->Start());
    ASSERT_TRUE(player->Start());
    std::vector<std::int16_t> seen;
    for (int i = 0; i < 400 && seen.size() < 800; ++i) {
        if (const std::uint8_t* period = ring.Oldest()) {
            const auto* s = reinterpret_cast<const std::int16_t*>(period);
            if (s[0] != 0) {
                seen.insert(seen.end(), s, s + 80);
            }
            ring.Release();
        } else {
            std::this_thread::sleep_for(2ms);
        }
    }
    player->Stop();
    capture->Stop();
    ASSERT_GE(seen.size(), 800u);
    for (std::size_t start = 0; start < seen.size(); start += 80) {
        for (std::size_t i = start + 1; i < start + 80; ++i) {
            ASSERT_EQ(seen[i], seen[i - 1] + 1) << i;
        }
        if (start > 0) {
            const int step = (seen[start] - seen[start - 80] + 65536) % 65536;
            ASSERT_TRUE(step > 0 && step % 80 == 0) << start << ": " << step;
        }
    }
}

}  // namespace
