// (The test environment is set up once, in audio_file_reader_test.cpp.)
// WaveFileReaderVariableSpeed: how many frames each speed reads per buffer (seen in the passes it
// takes to reach the end of a file), a sine read at speed 1 equal to the file, no jump at the
// joins of buffers resampled at speed 2, and a tone at four speeds following its resampled sine.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "tone_fit.h"
#include "zontara/datatypes/clock.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;
using soundtest::ChannelOf;
using soundtest::SoundInitData;
using soundtest::TempPath;
using soundtest::WavBuilder;

constexpr int kLoop = 2, kSpeed = 4, kPresetID = 6, kCustomID = 7, kPlay = 9;

std::vector<std::int16_t> Sine(std::size_t frames, double cyclesPerFrame) {
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        samples.push_back(static_cast<std::int16_t>(
            std::lround(16000.0 * std::sin(2 * std::numbers::pi * cyclesPerFrame * i))));
    }
    return samples;
}

// A playing reader of a mono file at `rate`, `buffer` samples per buffer, without loop.
void Begin(GenericHost& host, const std::string& path, DWORD buffer, double speed) {
    host.Connect();
    ASSERT_EQ(host.SetText(0, path), S_OK);
    ASSERT_EQ(host.SetInt(kLoop, 0), S_OK);
    ASSERT_EQ(host.SetDouble(kSpeed, speed), S_OK);
    ASSERT_EQ(host.SetInt(kPresetID, 4), S_OK);
    ASSERT_EQ(host.SetInt(kCustomID, static_cast<int>(buffer)), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(kPlay), S_OK);
}

TEST(WaveFileReaderVariableSpeed, SpeedsReadTheirFramesPerBuffer) {
    struct Case {
        double speed;
        DWORD rate, frames, buffer;
        int passes;  // to the end of the file; 0: never
    };
    // Fractions of a frame carry over to the next pass: 1.3 reads 130 frames per pass on average.
    const Case cases[] = {
        {1.0, 8000, 1000, 100, 10}, {2.0, 8000, 1000, 100, 5},     {1.3, 8000, 1000, 100, 8},
        {0.5, 8000, 1000, 100, 20}, {0.25, 44100, 4410, 1764, 10}, {0.2, 8000, 1000, 100, 50},
        {3.5, 8000, 1000, 100, 3},  {0.0, 8000, 1000, 100, 0},     {1.0 / 3, 8000, 1000, 99, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const std::string path = TempPath("speed.wav");
        soundtest::WriteBytes(
            path,
            WavBuilder().Riff().Format(1, 1, c.rate, 16).Data16(Sine(c.frames, 0.01)).Build());
        GenericHost host(CLSID_SoundWaveFileReaderVariableSpeed);
        Begin(host, path, c.buffer, c.speed);
        EXPECT_NEAR(host.Info()->pParam[kSpeed].dwFlags & ZTRP_EXPORTED_FLAG, ZTRP_EXPORTED_FLAG,
                    0);
        ZTR_PARAM_VALUE value{};
        ASSERT_EQ(host.block()->GetParam(kSpeed, &value), S_OK);
        EXPECT_EQ(value.value.d, c.speed);  // as set, not as used
        int passes = 0;
        for (int i = 1; i <= 50 && passes == 0; ++i) {
            ASSERT_EQ(host.Execute(), S_OK);
            if (!host.scheduler.Published(1).empty()) {
                passes = i;
            }
        }
        EXPECT_EQ(passes, c.passes);
        if (c.passes == 0) {
            for (const auto& p : host.scheduler.Published(0)) {
                EXPECT_EQ(ChannelOf(p.serialized, c.buffer, 0), std::vector<float>(c.buffer, 0.0f));
            }
        } else {
            // Back to Stop: silence (continuous) from then on.
            ASSERT_EQ(host.Execute(), S_OK);
            EXPECT_EQ(ChannelOf(host.scheduler.Published(0).back().serialized, c.buffer, 0),
                      std::vector<float>(c.buffer, 0.0f));
        }
        host.Stop();
        host.Done();
    }
}

TEST(WaveFileReaderVariableSpeed, ASineReadAtSpeedOneEqualsTheFile) {
    const std::string path = TempPath("sine_stereo.wav");
    const auto left = Sine(1764 * 4, 441.0 / 44100);
    const auto right = Sine(1764 * 4, 1000.0 / 44100);
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < left.size(); ++i) {
        samples.push_back(left[i]);
        samples.push_back(right[i]);
    }
    soundtest::WriteBytes(path,
                          WavBuilder().Riff().Format(1, 2, 44100, 16).Data16(samples).Build());
    GenericHost host(CLSID_SoundWaveFileReaderVariableSpeed);
    Begin(host, path, 1764, 1.0);
    EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(2, 1764, 44100));
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    for (int k = 0; k < 4; ++k) {
        const Bytes bytes = host.scheduler.Published(0).at(k).serialized;
        const auto l = ChannelOf(bytes, 1764, 0);
        const auto r = ChannelOf(bytes, 1764, 1);
        for (DWORD i = 0; i < 1764; ++i) {
            ASSERT_EQ(l[i], left[k * 1764 + i] / 32768.0f) << k << " " << i;
            ASSERT_EQ(r[i], right[k * 1764 + i] / 32768.0f) << k << " " << i;
        }
    }
    host.Stop();
    host.Done();
}

// At speed 2 a 441 Hz sine plays at 882 Hz: past the filter's start, consecutive samples never
// differ by more than the sine's steepest step, at the joins of buffers as within them.
TEST(WaveFileReaderVariableSpeed, BufferJoinsAtSpeedTwoAreSeamless) {
    const std::string path = TempPath("sine_fast.wav");
    soundtest::WriteBytes(
        path,
        WavBuilder().Riff().Format(1, 1, 44100, 16).Data16(Sine(44100, 441.0 / 44100)).Build());
    GenericHost host(CLSID_SoundWaveFileReaderVariableSpeed);
    Begin(host, path, 1764, 2.0);
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    std::vector<float> played;
    for (int k = 2; k < 10; ++k) {
        const auto samples = ChannelOf(host.scheduler.Published(0).at(k).serialized, 1764, 0);
        played.insert(played.end(), samples.begin(), samples.end());
    }
    const double amplitude = 16000.0 / 32768;
    const double steepest = amplitude * 2 * std::numbers::pi * 882.0 / 44100;
    double peak = 0.0;
    for (std::size_t i = 1; i < played.size(); ++i) {
        ASSERT_LE(std::abs(played[i] - played[i - 1]), steepest * 1.01) << i;
        peak = std::max(peak, static_cast<double>(std::abs(played[i])));
    }
    EXPECT_NEAR(peak, amplitude, 0.01);  // the tone passes the filter whole
    host.Stop();
    host.Done();
}

// A looping 441 Hz sine played at a speed s is a sine of 441 s Hz: once the filter has started,
// every sample follows one such sine, fitted to the first buffer, to within the filter's ripple. A
// gap, a phase jump at a join or a speed rounded to another one all break the fit.
TEST(WaveFileReaderVariableSpeed, EverySpeedPlaysAPhaseContinuousResampledTone) {
    const std::string path = TempPath("sine_speeds.wav");
    soundtest::WriteBytes(
        path,
        WavBuilder().Riff().Format(1, 1, 44100, 16).Data16(Sine(44100, 441.0 / 44100)).Build());
    const double amplitude = 16000.0 / 32768;
    const struct {
        double speed;
        DWORD buffer;
    } cases[] = {{0.25, 1764}, {0.7, 1764}, {1.3, 1764}, {2.5, 1764}, {0.25, 256}, {2.5, 64}};
    for (const auto& c : cases) {
        const double speed = c.speed;
        const DWORD kBuffer = c.buffer;
        // Past the filter's start, well over a second of sound.
        const int kPasses = static_cast<int>(10240 / c.buffer) + 60000 / static_cast<int>(c.buffer);
        SCOPED_TRACE(::testing::Message() << "speed " << speed << ", buffer " << kBuffer);
        GenericHost host(CLSID_SoundWaveFileReaderVariableSpeed);
        Begin(host, path, kBuffer, speed);
        ASSERT_EQ(host.SetInt(kLoop, 1), S_OK);
        std::vector<float> played;
        for (int k = 0; k < kPasses; ++k) {
            ASSERT_EQ(host.Execute(), S_OK);
            const auto samples =
                ChannelOf(host.scheduler.Published(0).at(k).serialized, kBuffer, 0);
            played.insert(played.end(), samples.begin(), samples.end());
        }
        // The tone starts once the filter has filled; the fit begins a buffer later.
        const std::size_t start = tonefit::FirstSound(played, 1e-3f) + kBuffer;
        ASSERT_LT(start + 4 * kBuffer, played.size());
        const tonefit::Tone tone =
            tonefit::Fit(played, start, kBuffer, 2 * std::numbers::pi * 441.0 * speed / 44100);
        EXPECT_NEAR(tone.Amplitude(), amplitude, 0.01);
        const tonefit::Deviation deviation = tonefit::WorstDeviation(played, start, tone);
        EXPECT_LT(deviation.worst, 0.01) << "at sample " << deviation.at << " of " << played.size();
        host.Stop();
        host.Done();
    }
}

TEST(WaveFileReaderVariableSpeed, ExternalClockSetsTheBufferAndRenumbersTheTransport) {
    const std::string path = TempPath("speed_clock.wav");
    soundtest::WriteBytes(
        path, WavBuilder().Riff().Format(1, 1, 44100, 16).Data16(soundtest::Ramp(4000)).Build());
    GenericHost host(CLSID_SoundWaveFileReaderVariableSpeedExternalClock);
    host.Connect();
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumParams, 11);
    EXPECT_STREQ(info->pParam[5].pchName, "Play");
    EXPECT_STREQ(info->pParam[10].pchName, "Rewind on filechange");
    ASSERT_EQ(host.SetText(0, path), S_OK);
    host.scheduler.SetInput(0, CLSID_DTPeriodicClock, soundtest::ClockInitData(40000));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.OutputInitData(0), SoundInitData(1, 1764, 44100));
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(5), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const auto first = ChannelOf(host.scheduler.Published(0).at(0).serialized, 1764, 0);
    EXPECT_EQ(std::lround(first[1763] * 32768.0f), 1763);
    host.Stop();
    host.Done();
}

}  // namespace
