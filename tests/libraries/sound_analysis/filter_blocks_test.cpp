// IIR_SOCell against scipy.signal.lfilter of the same resonator, its gain at the centre and a
// decade above, and its channels' separate memories; Convolution's format checks and its
// pass-through of the first source.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "oracle.h"
#include "sound_analysis_clsids.h"
#include "sound_pins.h"
#include "spectra.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr DWORD kRate = 44100;
constexpr DWORD kSamples = 1764;

// The resonator's taps as the block computes them, for the oracle.
struct Resonator {
    double b0, a1, a2;
};
Resonator ResonatorFor(double fc, double bc) {
    const double theta = 2 * std::numbers::pi * fc / kRate;
    const double r = std::exp(-2 * std::numbers::pi * bc / kRate);
    return {(1 - r) * std::sqrt(1 - 2 * r * std::cos(2 * theta) + r * r), -2 * r * std::cos(theta),
            r * r};
}

// A stereo IIR_SOCell at fc, bc fed `passes` buffers of two streams.
std::vector<soundtest::Channels> Filter(double fc, double bc, const soundtest::Channels& streams,
                                        int passes) {
    GenericHost filter(CLSID_SoundAnalysisIIRSOCell);
    filter.Connect();
    soundtest::FeedSound(filter.scheduler, 0, soundtest::Channels(2, soundtest::Samples(kSamples)));
    EXPECT_EQ(filter.SetDouble(0, fc), S_OK);
    EXPECT_EQ(filter.SetDouble(1, bc), S_OK);
    EXPECT_EQ(filter.Init(), S_OK);
    std::vector<soundtest::Channels> out;
    for (int pass = 0; pass < passes; ++pass) {
        soundtest::Channels buffer;
        for (const auto& stream : streams) {
            buffer.emplace_back(stream.begin() + pass * kSamples,
                                stream.begin() + (pass + 1) * kSamples);
        }
        soundtest::Refill(filter.scheduler, 0, buffer);
        EXPECT_EQ(filter.Execute(), S_OK);
        out.push_back(
            soundtest::ChannelsOf(filter.scheduler.Published(0).back().serialized, 2, kSamples));
    }
    filter.Done();
    return out;
}

// Two channels of different tones, three buffers: each channel is its own stream through the
// recurrence scipy runs; at 440 Hz the tone keeps about its amplitude, at 4400 Hz (a decade
// above the centre) little of it is left.
TEST(IirSoCell, ResonatesAtItsCentre) {
    const auto centreTone = satest::Tone(440.0, kRate, 0, 3 * kSamples);
    const auto decadeTone = satest::Tone(4400.0, kRate, 0, 3 * kSamples);
    const auto out = Filter(440.0, 100.0, {centreTone, decadeTone}, 3);
    const Resonator taps = ResonatorFor(440.0, 100.0);
    const auto answers = spltest::AskOracle(
        {{"lfilter",
          {},
          {{taps.b0}, {1.0, taps.a1, taps.a2}, {centreTone.begin(), centreTone.end()}}},
         {"lfilter",
          {},
          {{taps.b0}, {1.0, taps.a1, taps.a2}, {decadeTone.begin(), decadeTone.end()}}}});
    for (int c = 0; c < 2; ++c) {
        for (int pass = 0; pass < 3; ++pass) {
            for (DWORD i = 0; i < kSamples; ++i) {
                ASSERT_NEAR(out[pass][c][i], answers[c][pass * kSamples + i], 1e-4)
                    << "channel " << c << " pass " << pass << " sample " << i;
            }
        }
    }
    // The last buffer, settled: peak gains against the input's 0.5.
    const auto peak = [](const soundtest::Samples& s) {
        float m = 0.0f;
        for (float x : s) {
            m = std::max(m, std::fabs(x));
        }
        return m / 0.5f;
    };
    EXPECT_NEAR(peak(out[2][0]), 1.0, 0.05);
    EXPECT_LT(peak(out[2][1]), 0.03);
}

struct FormatCase {
    DWORD channels, samples, rate;
    const char* message;
};

TEST(Convolution, RefusesSourcesOfDifferentFormats) {
    const FormatCase cases[] = {
        {2, kSamples, kRate, "The two sources must have the same number of channels!\n"},
        {1, kSamples, 48000, "The two sources must have the same sampling frequency!\n"},
        {1, 1920, kRate, "The two sources must have the same buffer size!\n"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.message);
        GenericHost convolution(CLSID_SoundAnalysisConvolution);
        convolution.Connect();
        soundtest::FeedSound(convolution.scheduler, 0, {soundtest::Samples(kSamples)});
        soundtest::FeedSound(convolution.scheduler, 1,
                             soundtest::Channels(c.channels, soundtest::Samples(c.samples)),
                             c.rate);
        ASSERT_EQ(convolution.Init(), S_OK);
        EXPECT_EQ(convolution.Check(), E_FAIL);
        EXPECT_EQ(convolution.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
                  std::vector<std::string>{c.message});
    }
}

TEST(Convolution, PassesTheFirstSourceOn) {
    GenericHost convolution(CLSID_SoundAnalysisConvolution);
    convolution.Connect();
    const auto first = satest::Tone(300.0, kRate, 0, kSamples);
    soundtest::FeedSound(convolution.scheduler, 0, {first});
    soundtest::FeedSound(convolution.scheduler, 1, {satest::Tone(700.0, kRate, 0, kSamples)});
    ASSERT_EQ(convolution.Init(), S_OK);
    ASSERT_EQ(convolution.Check(), S_OK);
    ASSERT_EQ(convolution.Execute(), S_OK);
    EXPECT_EQ(
        soundtest::ChannelOf(convolution.scheduler.Published(0).back().serialized, kSamples, 0),
        first);
    EXPECT_EQ(convolution.scheduler.OpenLocks(), 0);
}

}  // namespace
