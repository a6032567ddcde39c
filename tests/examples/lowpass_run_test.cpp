// lowpass.ztr as a user runs it: locked and started in a folder of its own, it records a 440 Hz
// sine filtered by two low-pass sections at 200 Hz into lowpass.wav; the file holds the sine
// through the same recurrence, computed here sample by sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "examples_support.h"

namespace examplestest {
namespace {

constexpr std::size_t kBufferBytes = 1764 * 2;  // 25 fps at 44100 Hz, 16-bit mono

using LowPassRunTest = ExamplesTest;

TEST_F(LowPassRunTest, RecordsTheFilteredSineIntoAWavFile) {
    const std::vector<BYTE> bytes =
        RecordExample("lowpass.ztr", "lowpass.wav", kWaveHeader + 3 * kBufferBytes);
    ASSERT_GE(bytes.size(), kWaveHeader + 3 * kBufferBytes);
    // y[n] = g x[n] + p y[n - 1], twice, with t = tan(200 π / 44100) (π in single precision)
    const auto t = static_cast<float>(std::tan(200.0 * 3.1415927410125732 / 44100.0));
    const float p = (1.0f - t) / (1.0f + t);
    const float g = 1.0f - p;
    float first = 0.0f;
    float second = 0.0f;
    const std::vector<std::int16_t> samples = WaveSamples(bytes);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const auto x = static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * n / 44100.0));
        first = g * x + p * first;
        second = g * first + p * second;
        ASSERT_NEAR(samples[n], second * 32768.0, 1.01) << "sample " << n;
    }
}

}  // namespace
}  // namespace examplestest
