// loopback.ztr as a user runs it: the generator's tone goes out through WaveOutput on the loopback
// device and comes back through FixedBufferWaveInput into loopback.wav. Every 1764-sample buffer
// recorded is either silence (the devices had nothing yet) or one whole buffer of the tone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "examples_support.h"

namespace examplestest {
namespace {

constexpr std::size_t kSamples = 1764;  // 25 fps at 44100 Hz, 16-bit mono in the file

double Tone(std::size_t n) {
    return std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(n) / 44100.0) * 32768.0;
}

// The buffer of the tone the samples are (a buffer's phase repeats every five buffers), or -1.
int ToneBuffer(const std::int16_t* samples) {
    for (int k = 0; k < 5; ++k) {
        bool same = true;
        for (std::size_t i = 0; i < kSamples && same; ++i) {
            same = std::abs(samples[i] - Tone(k * kSamples + i)) <= 2.01;
        }
        if (same) {
            return k;
        }
    }
    return -1;
}

using LoopbackRunTest = ExamplesTest;

TEST_F(LoopbackRunTest, RecordsTheTonePlayedIntoTheLoopback) {
    const std::vector<BYTE> bytes =
        RecordExample("loopback.ztr", "loopback.wav", kWaveHeader + 20 * 2 * kSamples);
    ASSERT_FALSE(bytes.empty());
    const std::vector<std::int16_t> samples = WaveSamples(bytes);
    const std::size_t count = samples.size();
    int tone = 0;
    for (std::size_t at = 0; at + kSamples <= count; at += kSamples) {
        bool silent = true;
        for (std::size_t i = 0; i < kSamples && silent; ++i) {
            silent = samples[at + i] == 0;
        }
        if (silent) {
            continue;
        }
        const int k = ToneBuffer(&samples[at]);
        ASSERT_GE(k, 0) << "buffer at sample " << at << " is not one of the tone's";
        ++tone;
    }
    EXPECT_GE(tone, 10);
}

}  // namespace
}  // namespace examplestest
