// LogBuffer, Norma, Squared and SoundDiff, sample by sample over every channel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "atools_clsids.h"
#include "sound_feed.h"

namespace {

using soundtest::SoundFeed;

constexpr DWORD kSamples = 4;

// A block with two channels of four samples on input 0, initialised.
class LevelRun {
public:
    explicit LevelRun(REFCLSID clsid) : feed(clsid) {
        feed.host.Connect();
        feed.SetInput(0, 2, kSamples, 8000);
    }
    ~LevelRun() {
        feed.host.Done();
        EXPECT_EQ(feed.host.scheduler.OpenLocks(), 0);
    }
    // One pass over the two channels.
    void Pass(const std::vector<float>& left, const std::vector<float>& right) {
        feed.Fill(0, 0, left);
        feed.Fill(0, 1, right);
        ASSERT_EQ(feed.host.Execute(), S_OK);
    }

    SoundFeed feed;
};

// 10 log10(|x| + 0.0001) over the largest magnitude of those values, in either channel.
TEST(LogBuffer, DecibelsRelativeToTheLargestMagnitude) {
    LevelRun run(CLSID_AToolsLogBuffer);
    ASSERT_EQ(run.feed.host.Init(), S_OK);
    run.Pass({0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(run.feed.Published(0), std::vector<float>(kSamples, -1.0f));
    const std::vector<float> left{0.5f, -0.01f, 0.0f, 1.0f};
    const std::vector<float> right{0.1f, 0.2f, -0.3f, 0.4f};
    run.Pass(left, right);
    const double largest = 40.0;  // the silent sample
    for (DWORD ch = 0; ch < 2; ++ch) {
        const auto& in = ch == 0 ? left : right;
        const auto out = run.feed.Published(ch);
        for (DWORD i = 0; i < kSamples; ++i) {
            EXPECT_NEAR(out[i], 10.0 * std::log10(std::fabs(in[i]) + 0.0001) / largest, 1e-6);
        }
    }
}

TEST(Norma, ScalesTheLoudestSampleToTheLevel) {
    LevelRun run(CLSID_AToolsNorma);
    ASSERT_EQ(run.feed.host.Init(), S_OK);
    run.Pass({0.25f, -0.125f, 0.0f, 0.1f}, {-0.25f, 0.0625f, 0.0f, 0.0f});
    EXPECT_EQ(run.feed.Published(0), (std::vector<float>{1.0f, -0.5f, 0.0f, 0.4f}));
    EXPECT_EQ(run.feed.Published(1), (std::vector<float>{-1.0f, 0.25f, 0.0f, 0.0f}));
    // "Max" is kept, and changes nothing.
    ASSERT_EQ(run.feed.host.SetDouble(0, 3.0), S_OK);
    run.Pass({0.5f, 0.0f, 0.0f, 0.0f}, {0.0f, -0.25f, 0.0f, 0.0f});
    EXPECT_EQ(run.feed.Published(0)[0], 1.0f);
    EXPECT_EQ(run.feed.Published(1)[1], -0.5f);
    ZTR_PARAM_VALUE value{};
    ASSERT_EQ(run.feed.host.block()->GetParam(0, &value), S_OK);
    EXPECT_EQ(value.value.d, 3.0);
}

// A silent buffer has no loudest sample: it passes as it is, never as not-a-number.
TEST(Norma, SilencePassesAsItIs) {
    LevelRun run(CLSID_AToolsNorma);
    ASSERT_EQ(run.feed.host.Init(), S_OK);
    run.Pass({0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -0.0f, 0.0f, 0.0f});
    for (DWORD ch = 0; ch < 2; ++ch) {
        for (float s : run.feed.Published(ch)) {
            EXPECT_EQ(s, 0.0f);
        }
    }
}

// The level the loudest sample reaches is a parameter, read back as it was set.
TEST(Norma, ScalesToTheLevelParameter) {
    LevelRun run(CLSID_AToolsNorma);
    ASSERT_EQ(run.feed.host.Init(), S_OK);
    ASSERT_EQ(run.feed.host.SetDouble(1, 0.5), S_OK);
    run.Pass({0.25f, -0.125f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(run.feed.Published(0), (std::vector<float>{0.5f, -0.25f, 0.0f, 0.2f}));
    ZTR_PARAM_VALUE value{};
    ASSERT_EQ(run.feed.host.block()->GetParam(1, &value), S_OK);
    EXPECT_EQ(value.value.d, 0.5);
}

// In place: the output is the input object, squared where it stands.
TEST(Squared, SquaresEverySampleInPlace) {
    LevelRun run(CLSID_AToolsSquared);
    ASSERT_EQ(run.feed.host.Init(), S_OK);
    run.Pass({-0.5f, 2.0f, 0.0f, 1.0f}, {0.1f, -3.0f, 0.5f, -1.0f});
    IDTSoundBuffer* input = soundtest::AsSoundBuffer(run.feed.host.scheduler.Input(0));
    const std::vector<float> expected[] = {{0.25f, 4.0f, 0.0f, 1.0f},
                                           {0.1f * 0.1f, 9.0f, 0.25f, 1.0f}};
    for (DWORD ch = 0; ch < 2; ++ch) {
        float* samples = nullptr;
        input->GetBuffer(ch, &samples);
        EXPECT_EQ(std::vector<float>(samples, samples + kSamples), expected[ch]);
    }
}

// ---- SoundDiff ---------------------------------------------------------------------------------

struct DiffCase {
    int operation;
    std::vector<float> expected;  // of a = {1, -2, 3, 0.5}, b = {0.5, 4, 0, -2}
};

TEST(SoundDiff, CombinesTheTwoBuffersSampleBySample) {
    const std::vector<float> a{1.0f, -2.0f, 3.0f, 0.5f};
    const std::vector<float> b{0.5f, 4.0f, 0.0f, -2.0f};
    const DiffCase cases[] = {{0, {1.5f, 2.0f, 3.0f, -1.5f}},
                              {1, {0.5f, -6.0f, 3.0f, 2.5f}},
                              {2, {0.5f, -8.0f, 0.0f, -1.0f}},
                              {3, {2.0f, -0.5f, 0.0f, -0.25f}}};  // a zero divisor gives 0
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.operation);
        SoundFeed feed(CLSID_AToolsSoundDiff);
        feed.host.Connect();
        feed.SetInput(0, 2, kSamples, 8000);
        feed.SetInput(1, 2, kSamples, 8000);
        ASSERT_EQ(feed.host.SetInt(0, c.operation), S_OK);
        ASSERT_EQ(feed.host.Init(), S_OK);
        feed.Fill(0, 1, a);
        feed.Fill(1, 1, b);
        ASSERT_EQ(feed.host.Execute(), S_OK);
        EXPECT_EQ(feed.Published(1), c.expected);
        feed.host.Done();
    }
}

// Buffers of different sizes fail every pass, without a message.
TEST(SoundDiff, RefusesBuffersOfDifferentSizes) {
    SoundFeed feed(CLSID_AToolsSoundDiff);
    feed.host.Connect();
    feed.SetInput(0, 2, kSamples, 8000);
    feed.SetInput(1, 2, kSamples + 1, 8000);
    ASSERT_EQ(feed.host.Init(), S_OK);
    EXPECT_EQ(feed.host.Execute(), E_FAIL);
    EXPECT_EQ(feed.host.Execute(), E_FAIL);
    EXPECT_TRUE(feed.host.manager.Messages().empty());
    EXPECT_EQ(feed.host.scheduler.OpenLocks(), 0);
    feed.host.Done();
}

}  // namespace
