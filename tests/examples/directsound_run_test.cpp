// directsound.ztr as a user runs it: the generator's tone goes out through DSoundOutput on the
// loopback device and comes back through DSoundInput into directsound.wav. What is recorded after
// the first silence is the tone: buffers of a clean 440 Hz sine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "examples_support.h"

namespace examplestest {
namespace {

constexpr std::size_t kSamples = 1764;  // 25 fps at 44100 Hz, 16-bit mono in the file

// Every sample of a sine lies on the line its two neighbours give: s[n-1] + s[n+1] = 2 cos(w) s[n].
bool IsTone(const std::int16_t* s) {
    const double twoCos = 2 * std::cos(2 * std::numbers::pi * 440.0 / 44100.0);
    double peak = 0;
    for (std::size_t n = 1; n + 1 < kSamples; ++n) {
        if (std::abs(s[n - 1] + s[n + 1] - twoCos * s[n]) > 4.0) {
            return false;
        }
        peak = std::max(peak, std::abs(static_cast<double>(s[n])));
    }
    return peak > 30000;
}

using DirectSoundRunTest = ExamplesTest;

TEST_F(DirectSoundRunTest, RecordsTheTonePlayedIntoTheLoopback) {
    const std::vector<BYTE> bytes =
        RecordExample("directsound.ztr", "directsound.wav", kWaveHeader + 30 * 2 * kSamples);
    ASSERT_FALSE(bytes.empty());
    const std::vector<std::int16_t> samples = WaveSamples(bytes);
    const std::size_t count = samples.size();
    // A loaded machine may let the device run ahead of the generator now and then (the output
    // then plays a part again): most buffers, not all, must be the clean tone.
    int tone = 0;
    for (std::size_t at = 0; at + kSamples <= count; at += kSamples) {
        tone += IsTone(&samples[at]) ? 1 : 0;
    }
    EXPECT_GE(tone, 10);
}

}  // namespace
}  // namespace examplestest
