// BufferSizeMultiplier and SampleLevelDelay on the fake host: streams whose every sample says
// where it came from, joined, overlapped and shifted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_pins.h"

namespace {

using gentest::GenericHost;
using soundtest::ChannelsOf;
using soundtest::FeedSound;
using soundtest::Samples;

// Buffer b of a mono stream of n-sample buffers: sample j of the stream holds j + 1.
Samples StreamBuffer(int b, DWORD n) {
    Samples samples(n);
    for (DWORD i = 0; i < n; ++i) {
        samples[i] = static_cast<float>(b * n + i + 1);
    }
    return samples;
}

// Feeds `buffers` buffers of the stream through the block (initialised on the first) and returns
// what output 0 published, each publication's samples.
std::vector<Samples> RunStream(GenericHost& host, int buffers, DWORD n, DWORD outSamples,
                               DWORD rate = 44100) {
    for (int b = 0; b < buffers; ++b) {
        if (b == 0) {
            FeedSound(host.scheduler, 0, {StreamBuffer(0, n)}, rate);
            EXPECT_EQ(host.Init(), S_OK);
        } else {
            soundtest::Refill(host.scheduler, 0, {StreamBuffer(b, n)});
        }
        EXPECT_EQ(host.Execute(), S_OK);
    }
    std::vector<Samples> out;
    for (const auto& p : host.scheduler.Published(0)) {
        out.push_back(ChannelsOf(p.serialized, 1, outSamples)[0]);
    }
    return out;
}

// The stream's samples [first, first + count), zero before the stream starts.
Samples Window(long first, DWORD count) {
    Samples samples(count);
    for (DWORD i = 0; i < count; ++i) {
        const long j = first + static_cast<long>(i);
        samples[i] = j >= 0 ? static_cast<float>(j + 1) : 0.0f;
    }
    return samples;
}

TEST(BufferSizeMultiplier, JoinsOrOverlapsFactorBuffers) {
    constexpr DWORD n = 4;
    struct Case {
        int factor;
        int mode;
        const char* label;
    };
    for (const Case& c : {Case{1, 0, "factor 1"}, Case{3, 0, "normal"}, Case{3, 1, "overlapping"},
                          Case{1, 1, "factor 1 overlapping"}}) {
        GenericHost host{CLSID_SoundBufferSizeMultiplier};
        host.Connect();
        ASSERT_EQ(host.SetInt(0, c.factor), S_OK);
        ASSERT_EQ(host.SetInt(1, c.mode), S_OK);
        const DWORD total = n * static_cast<DWORD>(c.factor);
        const auto out = RunStream(host, 7, n, total);
        EXPECT_EQ(host.scheduler.OutputInitData(0), soundtest::SoundInitData(1, total, 44100))
            << c.label;
        std::vector<Samples> expected;
        for (int b = 0; b < 7; ++b) {
            const bool complete = (b + 1) % c.factor == 0;
            if (c.mode == 1 || complete) {
                // The latest `factor` buffers, the newest at the end.
                expected.push_back(Window(static_cast<long>((b + 1) * n) - total, total));
            }
        }
        EXPECT_EQ(out, expected) << c.label;
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

// Every sample leaves D samples after it came, the first D output samples silent.
TEST(SampleLevelDelay, ShiftsTheStreamByTheDelay) {
    struct Case {
        int delay;
        int unit;
        DWORD rate;
        DWORD n;
        int buffers;
        long samples;  // the delay in samples
    };
    const Case cases[] = {
        {0, 0, 44100, 4, 3, 0},             // copied through
        {4, 0, 44100, 4, 4, 4},             // one whole buffer (two ring buffers, no remainder)
        {1, 0, 44100, 4, 4, 1},             // inside the buffer (one ring buffer)
        {6, 0, 44100, 4, 5, 6},             // both
        {5, 1, 1000, 4, 4, 5},              // 5 ms at 1000 Hz
        {1500, 1, 44100, 1764, 39, 66150},  // whole seconds exact, the rest truncated
    };
    for (const Case& c : cases) {
        GenericHost host{CLSID_SoundSampleLevelDelay};
        host.Connect();
        ASSERT_EQ(host.SetInt(1, c.unit), S_OK);
        ASSERT_EQ(host.SetInt(0, c.delay), S_OK);
        const auto out = RunStream(host, c.buffers, c.n, c.n, c.rate);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(c.buffers));
        for (int b = 0; b < c.buffers; ++b) {
            ASSERT_EQ(out[b], Window(static_cast<long>(b * c.n) - c.samples, c.n))
                << "delay " << c.delay << " unit " << c.unit << ", buffer " << b;
        }
        host.Done();
    }
}

TEST(SampleLevelDelay, UnitShowsInTheDelayParameter) {
    GenericHost host{CLSID_SoundSampleLevelDelay};
    host.Connect();
    EXPECT_STREQ(host.Info()->pParam[0].pchUnit, "Num. smples");
    ASSERT_EQ(host.SetInt(1, 1), S_OK);
    EXPECT_STREQ(host.Info()->pParam[0].pchUnit, "ms");
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});
}

// A new delay while running rebuilds the ring at once; once the old buffers have gone out the
// stream is shifted by the new delay.
TEST(SampleLevelDelay, FollowsADelayChangedWhileRunning) {
    constexpr DWORD n = 4;
    GenericHost host{CLSID_SoundSampleLevelDelay};
    host.Connect();
    ASSERT_EQ(host.SetInt(0, 4), S_OK);
    RunStream(host, 3, n, n);
    int next = 3;
    for (int delay : {9, 2, 3}) {  // a longer ring, a shorter one, the same one
        ASSERT_EQ(host.SetInt(0, delay), S_OK);
        for (int pass = 0; pass < 5; ++pass) {
            soundtest::Refill(host.scheduler, 0, {StreamBuffer(next++, n)});
            ASSERT_EQ(host.Execute(), S_OK);
        }
        const auto last = ChannelsOf(host.scheduler.Published(0).back().serialized, 1, n)[0];
        EXPECT_EQ(last, Window((next - 1) * static_cast<long>(n) - delay, n)) << "delay " << delay;
    }
    host.Done();
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

}  // namespace
