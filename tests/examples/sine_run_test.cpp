// sine.ztr as a user runs it: locked and started in a folder of its own, it records a 440 Hz sine
// into sine.wav; unlocked, the file holds the tone with its sizes filled in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "examples_support.h"

namespace examplestest {
namespace {

constexpr std::size_t kBufferBytes = 1764 * 2;  // 25 fps at 44100 Hz, 16-bit mono

DWORD U32At(const std::vector<BYTE>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<DWORD>(b[at + 3]) << 24);
}

using SineRunTest = ExamplesTest;

TEST_F(SineRunTest, RecordsATuneIntoAWavFile) {
    const std::vector<BYTE> bytes =
        RecordExample("sine.ztr", "sine.wav", kWaveHeader + 3 * kBufferBytes);
    ASSERT_GE(bytes.size(), kWaveHeader + 3 * kBufferBytes);
    const std::size_t data = bytes.size() - kWaveHeader;
    EXPECT_EQ(data % kBufferBytes, 0u);
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(U32At(bytes, 24), 44100u);
    EXPECT_EQ(U32At(bytes, 40), data);
    const std::vector<std::int16_t> samples = WaveSamples(bytes);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double expected = std::sin(2 * std::numbers::pi * 440.0 * n / 44100.0) * 32768.0;
        ASSERT_NEAR(samples[n], expected, 1.01) << "sample " << n;
    }
}

}  // namespace
}  // namespace examplestest
