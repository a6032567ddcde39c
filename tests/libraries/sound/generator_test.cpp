// The sound generators: buffer sizes from a clock, each waveform against its formula with the
// phase carried from buffer to buffer, values kept per waveform, and the private data.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;
using soundtest::ChannelOf;
using soundtest::SoundInitData;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kWaveform = 4;  // Generator: "Waveform Type", then its three values

// A Generator at 44100 Hz, 30 fps (1470 samples), with the waveform and values set, initialised.
class GeneratorTest : public ::testing::Test {
protected:
    void Begin(int waveform, std::vector<double> values) {
        host.Connect();
        ASSERT_EQ(host.SetInt(2, 3), S_OK);
        ASSERT_EQ(host.SetInt(kWaveform, waveform), S_OK);
        for (std::size_t k = 0; k < values.size(); ++k) {
            ASSERT_EQ(host.SetDouble(kWaveform + 1 + static_cast<int>(k), values[k]), S_OK);
        }
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
    }
    // The samples of `buffers` passes, one after another.
    std::vector<float> Run(int buffers) {
        std::vector<float> all;
        for (int b = 0; b < buffers; ++b) {
            EXPECT_EQ(host.Execute(), S_OK);
        }
        for (const auto& p : host.scheduler.Published(0)) {
            const auto samples = ChannelOf(p.serialized, kSamples, 0);
            all.insert(all.end(), samples.begin(), samples.end());
        }
        return all;
    }
    void TearDown() override {
        host.Stop();
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }

    static constexpr DWORD kSamples = 1470;
    static constexpr double kRate = 44100;
    GenericHost host{CLSID_SoundGenerator};
};

// The accumulated phase of a buffer joins the next one: three buffers are one sine, shifted by
// the phase parameter, as sin(2π f n / fs + φ) computes it sample by sample.
TEST_F(GeneratorTest, SineIsContinuousAcrossBuffers) {
    Begin(1, {440.0, 30.0});
    const auto samples = Run(3);
    ASSERT_EQ(samples.size(), 3 * kSamples);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double expected = std::sin(kTwoPi * 440.0 * n / kRate + std::numbers::pi / 6);
        ASSERT_NEAR(samples[n], expected, 2e-6) << "sample " << n;
    }
}

// High while the phase lies in the duty window; low is 0 or -1 by the variant. Samples that lie
// on the window's edge may fall either way with rounding: at most a few differ.
TEST_F(GeneratorTest, SquareWaveTogglesEveryHalfPeriod) {
    Begin(5, {440.0, 0.0, 0.5});
    const auto samples = Run(2);
    int differing = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double q = std::fmod(kTwoPi * 440.0 * n / kRate, kTwoPi);
        const float expected = q <= std::numbers::pi ? 1.0f : -1.0f;
        differing += samples[n] != expected ? 1 : 0;
    }
    EXPECT_LE(differing, 2);
}

TEST_F(GeneratorTest, SquareWithNoDutyIsHighOnlyAtTheStartPhase) {
    Begin(2, {441.0, 0.0, 0.0});  // 100 samples per period: the start phase recurs exactly
    const auto samples = Run(1);
    int high = 0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        ASSERT_TRUE(samples[n] == 0.0f || samples[n] == 1.0f);
        high += samples[n] == 1.0f ? 1 : 0;
    }
    EXPECT_GE(high, 1);
    EXPECT_LE(high, 15);
    EXPECT_EQ(samples[0], 1.0f);
}

TEST_F(GeneratorTest, ConstantAndSilence) {
    Begin(3, {0.25});
    for (float s : Run(1)) {
        ASSERT_EQ(s, 0.25f);
    }
    ASSERT_EQ(host.SetInt(kWaveform, 0), S_OK);
    for (float s : ChannelOf(host.scheduler.Published(0).back().serialized, kSamples, 0)) {
        ASSERT_EQ(s, 0.25f);  // the change comes with the next buffer
    }
    ASSERT_EQ(host.Execute(), S_OK);
    for (float s : ChannelOf(host.scheduler.Published(0).back().serialized, kSamples, 0)) {
        ASSERT_EQ(s, 0.0f);
    }
}

TEST_F(GeneratorTest, UniformNoiseDrawsBetweenTheTwoBoundsInEitherOrder) {
    Begin(4, {1.0, -1.0});
    const auto samples = Run(1);
    float lo = 2.0f;
    float hi = -2.0f;
    for (float s : samples) {
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_LT(lo, -0.9f);
    EXPECT_GT(hi, 0.9f);
}

TEST_F(GeneratorTest, EachWaveformKeepsItsOwnValuesAndLabels) {
    Begin(1, {1000.0, 45.0});
    host.manager.ClearCalls();
    ASSERT_EQ(host.SetInt(kWaveform, 2), S_OK);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"NotifyParamChange 5", "NotifyParamChange 6",
                                        "NotifyParamChange 7", "SetIcon 2"}));
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_STREQ(info->pParam[7].pchName, "Perc. up");
    EXPECT_STREQ(info->pParam[7].pchUnit, "[0.0, 1.0]");
    ZTR_PARAM_VALUE v{};
    ASSERT_EQ(host.block()->GetParam(5, &v), S_OK);
    EXPECT_EQ(v.value.d, 0.5);  // the square wave's own frequency
    ASSERT_EQ(host.SetInt(kWaveform, 1), S_OK);
    ASSERT_EQ(host.block()->GetParam(5, &v), S_OK);
    EXPECT_EQ(v.value.d, 1000.0);
    EXPECT_STREQ(info->pParam[7].pchName, "Unused");
    EXPECT_EQ(info->pParam[7].pchUnit, nullptr);
}

TEST(GeneratorExternalClock, BufferSizeComesFromTheClockPeriod) {
    struct Case {
        ULONGLONG period;
        DWORD samples;  // 0: refused
        bool warns;
    };
    const Case cases[] = {{40000, 1764, false}, {33333, 1470, true}, {33334, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        GenericHost host(CLSID_SoundGeneratorExternalClock);
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTPeriodicClock, soundtest::ClockInitData(c.period));
        if (c.samples == 0) {
            EXPECT_EQ(host.Init(), E_FAIL);
            EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                      std::vector<std::string>{"Unable to compute the required buffer size\n"});
            continue;
        }
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(1, c.samples, 44100));
        EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL).size(), c.warns ? 1u : 0u);
        host.Done();
    }
    GenericHost unclocked(CLSID_SoundGeneratorExternalClock);
    unclocked.Connect();
    EXPECT_EQ(unclocked.Init(), E_FAIL);
    EXPECT_EQ(unclocked.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CGenerator::Init -- Cannot access input init data (clock input)\n"});
}

Bytes PrivateData(IZontaraBlockEx* block) {
    DWORD size = 0;
    EXPECT_EQ(block->GetPrivateDataSize(&size), S_OK);
    Bytes data(size);
    EXPECT_EQ(block->SavePrivateData(data.data()), S_OK);
    return data;
}

TEST(GeneratorPrivateData, StoresEveryWaveformsValuesAndLoadsThemBack) {
    GenericHost saved(CLSID_SoundGenerator);
    ASSERT_EQ(saved.SetInt(kWaveform, 1), S_OK);
    ASSERT_EQ(saved.SetDouble(kWaveform + 1, 523.25), S_OK);
    const Bytes data = PrivateData(saved.block());
    ASSERT_EQ(data.size(), 168u);
    EXPECT_EQ(ztr::le::LoadGuid(data.data()), CLSID_SoundGenerator);
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 16), 3u);
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 20), 6u);
    EXPECT_EQ(ztr::le::LoadF64(data.data() + 24 + 3 * 8), 523.25);    // option 1, value 1
    EXPECT_EQ(ztr::le::LoadF64(data.data() + 24 + 4 * 3 * 8), -1.0);  // option 4's Min

    GenericHost loaded(CLSID_SoundGenerator);
    loaded.Connect();
    Bytes copy = data;
    ASSERT_EQ(loaded.block()->LoadPrivateData(static_cast<DWORD>(copy.size()), copy.data()), S_OK);
    ASSERT_EQ(loaded.SetInt(kWaveform, 1), S_OK);
    ZTR_PARAM_VALUE v{};
    ASSERT_EQ(loaded.block()->GetParam(kWaveform + 1, &v), S_OK);
    EXPECT_EQ(v.value.d, 523.25);
}

TEST(GeneratorPrivateData, RefusesDamagedOrForeignData) {
    GenericHost source(CLSID_SoundGenerator);
    const Bytes good = PrivateData(source.block());
    struct Case {
        const char* what;
        Bytes data;
        std::string message;
    };
    Bytes wrongValues = good;
    ztr::le::StoreU32(wrongValues.data() + 16, 2);
    Bytes wrongOptions = good;
    ztr::le::StoreU32(wrongOptions.data() + 20, 7);
    const Case cases[] = {
        {"short", Bytes(good.begin(), good.begin() + 20),
         "CGenerator::LoadPrivateData -- dwSize == 20: should be at least 24\n"},
        {"values", wrongValues,
         "CGenerator::LoadPrivateData -- wrong number of parameters, should be 3\n"},
        {"options", wrongOptions,
         "CGenerator::LoadPrivateData -- wrong number of options, should be 6\n"},
        {"cut", Bytes(good.begin(), good.end() - 1),
         "CGenerator::LoadPrivateData -- size mismatch\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenericHost host(CLSID_SoundGenerator);
        host.Connect();
        Bytes copy = c.data;
        EXPECT_EQ(host.block()->LoadPrivateData(static_cast<DWORD>(copy.size()), copy.data()),
                  E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
    GenericHost clocked(CLSID_SoundGeneratorExternalClock);
    clocked.Connect();
    Bytes copy = good;
    EXPECT_EQ(clocked.block()->LoadPrivateData(static_cast<DWORD>(copy.size()), copy.data()),
              E_FAIL);
    EXPECT_EQ(clocked.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"CGenerator::LoadPrivateData -- clsid mismatch\n"});
}

// The 2.2.2 generator: buffer length in milliseconds, silence and sine only, phase reset at Start.
TEST(OldGenerator, SineFromAMillisecondBufferRestartsAtStart) {
    GenericHost host(CLSID_SoundGeneratorOld);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, 100), S_OK);
    ASSERT_EQ(host.SetInt(1, 8000), S_OK);
    ASSERT_EQ(host.SetInt(2, 1), S_OK);
    ASSERT_EQ(host.SetDouble(3, 1000.0), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(1, 800, 8000));
    EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{100});
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(host.Start(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const auto s = ChannelOf(host.scheduler.Published(0).back().serialized, 800, 0);
        for (std::size_t n = 0; n < s.size(); ++n) {
            ASSERT_NEAR(s[n], std::sin(kTwoPi * 1000.0 * n / 8000), 1e-6) << run << " " << n;
        }
        host.Stop();
    }
    host.Done();
}

}  // namespace
