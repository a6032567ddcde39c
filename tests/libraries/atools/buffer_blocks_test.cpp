// BigBuffer gathering input buffers into long ones (in turn, or newest first) and DelayLine
// carrying the end of each buffer into the next.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "atools_clsids.h"
#include "sound_feed.h"
#include "sound_test_support.h"

namespace {

using soundtest::SoundFeed;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// Sample k of the stream on channel c: every sample tells where it came from.
float StreamSample(DWORD k, DWORD c) {
    return static_cast<float>(k) + 0.5f * static_cast<float>(c);
}

std::vector<float> StreamSlice(DWORD first, DWORD count, DWORD c) {
    std::vector<float> samples(count);
    for (DWORD i = 0; i < count; ++i) {
        samples[i] = StreamSample(first + i, c);
    }
    return samples;
}

// A block on two channels of a stream of `samples`-sample buffers, fed buffer after buffer.
class StreamRun {
public:
    StreamRun(REFCLSID clsid, DWORD samples, DWORD frequency) : feed(clsid), m_samples(samples) {
        feed.host.Connect();
        feed.SetInput(0, 2, samples, frequency);
    }
    ~StreamRun() {
        feed.host.Stop();
        feed.host.Done();
        EXPECT_EQ(feed.host.scheduler.OpenLocks(), 0);
    }
    HRESULT Begin() {
        const HRESULT hr = feed.host.Init();
        return SUCCEEDED(hr) ? feed.host.Start() : hr;
    }
    // The next buffer of the stream through the block.
    void Pass() {
        for (DWORD c = 0; c < 2; ++c) {
            feed.Fill(0, c, StreamSlice(m_next, m_samples, c));
        }
        m_next += m_samples;
        ASSERT_EQ(feed.host.Execute(), S_OK);
    }

    SoundFeed feed;

private:
    DWORD m_samples;
    DWORD m_next = 0;
};

// ---- BigBuffer ---------------------------------------------------------------------------------

constexpr int kLength = 0;  // "Total_Buffer_Length"
constexpr int kMode = 1;    // "Buffer mode"
constexpr int kNormal = 0;
constexpr int kOverlapped = 1;

std::unique_ptr<StreamRun> BigBuffer(DWORD samples, DWORD frequency, double seconds, int mode) {
    auto run = std::make_unique<StreamRun>(CLSID_AToolsBigBuffer, samples, frequency);
    EXPECT_EQ(run->feed.host.SetDouble(kLength, seconds), S_OK);
    EXPECT_EQ(run->feed.host.SetInt(kMode, mode), S_OK);
    return run;
}

struct GatherCase {
    DWORD samples;
    int firstSending;  // the pass that sends the first long buffer
    DWORD length;      // of the long buffers
    bool warns;
};

// At 44100 Hz and 0.5 s: 1470-sample buffers fill a long one exactly every fifteenth pass; with
// 1000-sample buffers the twenty-third sends and its 950 samples left over start the next one;
// buffers longer than 0.5 s make the long buffer their own length, each pass sending. Every long
// buffer is the stream itself, in order, on both channels.
TEST(BigBuffer, NormalModeSendsEachFullLongBufferAndCarriesTheRest) {
    const GatherCase cases[] = {
        {1470, 15, 22050, false}, {1000, 23, 22050, false}, {44100, 1, 44100, true}};
    for (const GatherCase& c : cases) {
        SCOPED_TRACE(c.samples);
        auto run = BigBuffer(c.samples, 44100, 0.5, kNormal);
        ASSERT_EQ(run->Begin(), S_OK);
        EXPECT_EQ(run->feed.host.manager.Texts(ZTRM_WARNING_LEVEL).size(), c.warns ? 1u : 0u);
        for (int pass = 1; pass < c.firstSending; ++pass) {
            run->Pass();
        }
        EXPECT_EQ(run->feed.Publications(), 0);
        run->Pass();
        ASSERT_EQ(run->feed.Publications(), 1);
        for (DWORD ch = 0; ch < 2; ++ch) {
            ASSERT_EQ(run->feed.Published(ch), StreamSlice(0, c.length, ch));
        }
        while (run->feed.Publications() < 2) {
            run->Pass();
        }
        for (DWORD ch = 0; ch < 2; ++ch) {
            ASSERT_EQ(run->feed.Published(ch), StreamSlice(c.length, c.length, ch));
        }
    }
}

TEST(BigBuffer, ATooShortLengthWarnsAndUsesTheInputLength) {
    auto run = BigBuffer(44100, 44100, 0.5, kNormal);
    ASSERT_EQ(run->Begin(), S_OK);
    EXPECT_EQ(run->feed.host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"Requested buffer length is less than input buffer length. "
                                       "Using input length\n"});
    EXPECT_EQ(run->feed.host.scheduler.OutputInitData(0),
              soundtest::SoundInitData(2, 44100, 44100));
}

// The newest input first, then the ones before it, newest to oldest; a pass sends every time.
TEST(BigBuffer, OverlappedModePutsTheNewestBufferFirst) {
    auto run = BigBuffer(200, 1000, 0.6, kOverlapped);  // three inputs per long buffer
    ASSERT_EQ(run->Begin(), S_OK);
    const std::vector<float> silence(200, 0.0f);
    run->Pass();
    for (DWORD ch = 0; ch < 2; ++ch) {
        std::vector<float> expected = StreamSlice(0, 200, ch);
        expected.insert(expected.end(), 400, 0.0f);
        EXPECT_EQ(run->feed.Published(ch), expected);
    }
    for (int pass = 2; pass <= 4; ++pass) {
        run->Pass();
    }
    EXPECT_EQ(run->feed.Publications(), 4);
    for (DWORD ch = 0; ch < 2; ++ch) {
        std::vector<float> expected = StreamSlice(600, 200, ch);
        for (DWORD older : {400u, 200u}) {
            const auto block = StreamSlice(older, 200, ch);
            expected.insert(expected.end(), block.begin(), block.end());
        }
        EXPECT_EQ(run->feed.Published(ch), expected);
    }
}

// A restart begins a fresh long buffer: what was gathered before is overwritten.
TEST(BigBuffer, RestartBeginsAFreshLongBuffer) {
    auto run = BigBuffer(1470, 44100, 0.5, kNormal);
    ASSERT_EQ(run->Begin(), S_OK);
    for (int pass = 0; pass < 5; ++pass) {
        run->Pass();
    }
    ASSERT_EQ(run->feed.host.Stop(), S_OK);
    ASSERT_EQ(run->feed.host.Start(), S_OK);
    for (int pass = 0; pass < 14; ++pass) {
        run->Pass();
    }
    EXPECT_EQ(run->feed.Publications(), 0);
    run->Pass();
    EXPECT_EQ(run->feed.Published(0), StreamSlice(5 * 1470, 22050, 0));
}

TEST(BigBuffer, RefusesToInitialiseWithoutInputFormat) {
    SoundFeed feed(CLSID_AToolsBigBuffer);
    feed.host.Connect();
    EXPECT_EQ(feed.host.Init(), E_FAIL);
    EXPECT_EQ(feed.host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Failed to access input init data\n"});
}

// ---- DelayLine ---------------------------------------------------------------------------------

constexpr int kValue = 0;  // "Value"
constexpr int kType = 1;   // "Type"

struct DelayCase {
    int value;
    int type;  // 0 samples, 1 milliseconds
    DWORD delay;
};

// The first pass starts with the delay's zeros; each later one starts with the end of the buffer
// before. Every output channel carries input channel 0.
TEST(DelayLine, DelaysChannelZeroIntoEveryChannel) {
    const DelayCase cases[] = {{3, 0, 3}, {10, 1, 441}, {0, 0, 0}, {1470, 0, 1470}};
    constexpr DWORD kSamples = 1470;
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.delay);
        StreamRun run(CLSID_AToolsDelayLine, kSamples, 44100);
        ASSERT_EQ(run.feed.host.SetInt(kValue, c.value), S_OK);
        ASSERT_EQ(run.feed.host.SetInt(kType, c.type), S_OK);
        ASSERT_EQ(run.Begin(), S_OK);
        std::vector<float> expected(c.delay, 0.0f);
        const auto first = StreamSlice(0, kSamples - c.delay, 0);
        expected.insert(expected.end(), first.begin(), first.end());
        run.Pass();
        EXPECT_EQ(run.feed.Published(0), expected);
        EXPECT_EQ(run.feed.Published(1), expected);
        run.Pass();
        EXPECT_EQ(run.feed.Published(1), StreamSlice(kSamples - c.delay, kSamples, 0));
    }
}

// A delay beyond one buffer is held to one buffer: the output is the previous input.
TEST(DelayLine, HoldsTheDelayToOneBuffer) {
    StreamRun run(CLSID_AToolsDelayLine, 100, 1000);
    ASSERT_EQ(run.feed.host.SetInt(kValue, 250), S_OK);
    ASSERT_EQ(run.Begin(), S_OK);
    run.Pass();
    EXPECT_EQ(run.feed.Published(0), std::vector<float>(100, 0.0f));
    run.Pass();
    EXPECT_EQ(run.feed.Published(0), StreamSlice(0, 100, 0));
}

}  // namespace
