// vst_gain.ztr as a user runs it: locked and started in a folder of its own, it records a 440 Hz
// sine through the StereoGain plug-in into vst_gain.wav; both channels hold the tone at half level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "examples_support.h"

namespace examplestest {
namespace {

constexpr std::size_t kBufferBytes = 1764 * 4;  // 25 fps at 44100 Hz, 16-bit stereo

using VstGainRunTest = ExamplesTest;

TEST_F(VstGainRunTest, RecordsTheToneThroughThePluginAtHalfLevel) {
    const std::vector<BYTE> bytes =
        RecordExample("vst_gain.ztr", "vst_gain.wav", kWaveHeader + 3 * kBufferBytes);
    ASSERT_GE(bytes.size(), kWaveHeader + 3 * kBufferBytes);
    const std::vector<std::int16_t> samples = WaveSamples(bytes);
    const std::size_t frames = samples.size() / 2;
    for (std::size_t n = 0; n < frames; ++n) {
        const double expected =
            0.5 * std::sin(2 * std::numbers::pi * 440.0 * n / 44100.0) * 32768.0;
        for (std::size_t c = 0; c < 2; ++c) {
            ASSERT_NEAR(samples[2 * n + c], expected, 1.01) << "frame " << n << " channel " << c;
        }
    }
}

}  // namespace
}  // namespace examplestest
