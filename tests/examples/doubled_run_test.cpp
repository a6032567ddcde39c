// doubled.ztr as a user runs it: locked and started in a folder of its own, the sine squared by
// the sound BinaryOp and centred by the UnaryOp is recorded into doubled.wav: -0.5 cos at 880 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "examples_support.h"

namespace examplestest {
namespace {

constexpr std::size_t kBufferBytes = 1764 * 2;  // 25 fps at 44100 Hz, 16-bit mono

using DoubledRunTest = ExamplesTest;

TEST_F(DoubledRunTest, RecordsTheDoubledToneIntoAWavFile) {
    const std::vector<BYTE> bytes =
        RecordExample("doubled.ztr", "doubled.wav", kWaveHeader + 3 * kBufferBytes);
    ASSERT_GE(bytes.size(), kWaveHeader + 3 * kBufferBytes);
    const std::size_t data = bytes.size() - kWaveHeader;
    EXPECT_EQ(data % kBufferBytes, 0u);
    const std::vector<std::int16_t> samples = WaveSamples(bytes);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double expected =
            -0.5 * std::cos(2 * std::numbers::pi * 880.0 * n / 44100.0) * 32768.0;
        ASSERT_NEAR(samples[n], expected, 1.01) << "sample " << n;
    }
}

}  // namespace
}  // namespace examplestest
