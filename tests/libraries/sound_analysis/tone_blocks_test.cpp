// SPL_Tone and SPL_ToneExternalClock: buffer sizes and wake-ups from the rate and frame-rate
// choices or the clock's period, the refusals, and the tone against numpy, continuing without a
// phase jump from buffer to buffer.
#include <gtest/gtest.h>

#include "oracle.h"
#include "sound_analysis_clsids.h"
#include "sound_pins.h"
#include "sound_test_support.h"
#include "zontara/datatypes/clock.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr int kFrequencyChoice = 0;
constexpr int kCustomFrequency = 1;
constexpr int kBufferChoice = 2;
constexpr int kCustomBuffer = 3;

struct TimedCase {
    int frequencyChoice;
    int customFrequency;
    int bufferChoice;
    DWORD samples;  // 0: refused
    DWORD pollingMs;
    const char* error;
};

TEST(SplTone, SizesItsBuffersFromTheRateAndFrameRate) {
    const TimedCase cases[] = {
        {0, 44100, 2, 1764, 40, nullptr},
        {0, 44100, 3, 1470, 33, nullptr},
        {1, 44100, 0, 9600, 200, nullptr},
        {2, 22050, 3, 735, 33, nullptr},
        {2, 22051, 1, 0, 0, "Invalid number of samples\n"},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.customFrequency << " Hz, choice " << c.bufferChoice);
        GenericHost tone(CLSID_SoundAnalysisSPLTone);
        tone.Connect();
        ASSERT_EQ(tone.SetInt(kFrequencyChoice, c.frequencyChoice), S_OK);
        ASSERT_EQ(tone.SetInt(kCustomFrequency, c.customFrequency), S_OK);
        ASSERT_EQ(tone.SetInt(kBufferChoice, c.bufferChoice), S_OK);
        if (c.error != nullptr) {
            EXPECT_EQ(tone.Init(), E_FAIL);
            EXPECT_EQ(tone.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.error});
            continue;
        }
        ASSERT_EQ(tone.Init(), S_OK);
        const DWORD rate = c.frequencyChoice == 0 ? 44100 : c.frequencyChoice == 1 ? 48000 : 22050;
        EXPECT_EQ(tone.scheduler.OutputInitData(0), soundtest::SoundInitData(1, c.samples, rate));
        EXPECT_EQ(tone.scheduler.PollingTimes(), std::vector<DWORD>{c.pollingMs});
    }
}

TEST(SplTone, CustomChoicesEnableTheirValues) {
    GenericHost tone(CLSID_SoundAnalysisSPLTone);
    tone.Connect();
    ASSERT_EQ(tone.SetInt(kFrequencyChoice, 2), S_OK);
    ASSERT_EQ(tone.SetInt(kBufferChoice, 4), S_OK);
    ASSERT_EQ(tone.SetInt(kBufferChoice, 1), S_OK);
    EXPECT_EQ(tone.manager.Calls(),
              (std::vector<std::string>{"EnableParam 1 1", "NotifyParamChange 1", "EnableParam 3 1",
                                        "NotifyParamChange 3", "EnableParam 3 0",
                                        "NotifyParamChange 3"}));
    ASSERT_EQ(tone.SetInt(kCustomBuffer, 100), S_OK);
    ASSERT_EQ(tone.SetInt(kBufferChoice, 4), S_OK);
    ASSERT_EQ(tone.Init(), S_OK);
    EXPECT_EQ(tone.scheduler.OutputInitData(0), soundtest::SoundInitData(1, 100, 22050 * 2));
}

struct ClockCase {
    ULONGLONG periodUs;
    DWORD samples;  // 0: refused
    bool warned;
};

TEST(SplToneExternalClock, SizesItsBuffersFromTheClockPeriod) {
    const ClockCase cases[] = {{40000, 1764, false}, {33333, 1470, true}, {33334, 0, false}};
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.periodUs);
        GenericHost tone(CLSID_SoundAnalysisSPLToneExternalClock);
        tone.Connect();
        tone.scheduler.SetInput(0, CLSID_DTPeriodicClock, soundtest::ClockInitData(c.periodUs));
        if (c.samples == 0) {
            EXPECT_EQ(tone.Init(), E_FAIL);
            EXPECT_EQ(tone.manager.Texts(ZTRM_ERROR_LEVEL),
                      std::vector<std::string>{"Unable to compute the required buffer size\n"});
            continue;
        }
        ASSERT_EQ(tone.Init(), S_OK);
        EXPECT_EQ(tone.scheduler.OutputInitData(0), soundtest::SoundInitData(1, c.samples, 44100));
        EXPECT_EQ(tone.manager.Texts(ZTRM_WARNING_LEVEL).size(), c.warned ? 1u : 0u);
        EXPECT_TRUE(tone.scheduler.PollingTimes().empty());
    }
    GenericHost unclocked(CLSID_SoundAnalysisSPLToneExternalClock);
    unclocked.Connect();
    EXPECT_EQ(unclocked.Init(), E_FAIL);
    EXPECT_EQ(
        unclocked.manager.Texts(ZTRM_ERROR_LEVEL),
        std::vector<std::string>{"CTone::Init -- Cannot access input init data (clock input)\n"});
}

// Three buffers of a tone at frequency factor 0.1 (4410 Hz at 44100 Hz), phase 0.5 and amplitude
// 0.8: one stream, as numpy computes it.
TEST(SplToneExternalClock, GeneratesTheToneAcrossBuffers) {
    GenericHost tone(CLSID_SoundAnalysisSPLToneExternalClock);
    tone.Connect();
    tone.scheduler.SetInput(0, CLSID_DTPeriodicClock, soundtest::ClockInitData(10000));
    ASSERT_EQ(tone.SetDouble(2, 0.1), S_OK);
    ASSERT_EQ(tone.SetDouble(3, 0.5), S_OK);
    ASSERT_EQ(tone.SetDouble(4, 0.8), S_OK);
    ASSERT_EQ(tone.Init(), S_OK);
    std::vector<float> stream;
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(tone.Execute(), S_OK);
        const auto buffer =
            soundtest::ChannelOf(tone.scheduler.Published(0).back().serialized, 441, 0);
        stream.insert(stream.end(), buffer.begin(), buffer.end());
    }
    const auto expected = spltest::AskOracle(
        {{"tone",
          {static_cast<float>(0.1), static_cast<float>(0.5), static_cast<float>(0.8), 3 * 441.0},
          {}}});
    ASSERT_EQ(expected[0].size(), stream.size());
    for (std::size_t i = 0; i < stream.size(); ++i) {
        ASSERT_NEAR(stream[i], expected[0][i], 2e-6) << "sample " << i;
    }
}

}  // namespace
