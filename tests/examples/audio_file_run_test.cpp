// audio_file.ztr as a user runs it: in a folder holding a tune.flac made by sox, locked and
// started, it filters the tune, adds a quiet hum and writes the mix into mixed.wav. The samples
// are computed here again from the tune ffmpeg decodes at the same rate: the same low-pass
// recurrence, plus the same sine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "examples_support.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

constexpr std::size_t kHeader = 44;
constexpr std::size_t kBufferSamples = 1764;              // 25 fps at 44100 Hz
constexpr std::size_t kBufferBytes = kBufferSamples * 2;  // 16-bit mono
// The reader resamples as ffmpeg does, give or take a step or two of 16 bits.
constexpr double kTolerance = 3.0;

std::int16_t SampleAt(const std::vector<BYTE>& b, std::size_t n) {
    const std::size_t at = kHeader + 2 * n;
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// The generator's 250 Hz sine times 0.25: ten whole periods a buffer, the same in every buffer.
float Hum(std::size_t n) {
    const double phase =
        2 * std::numbers::pi * 250.0 * static_cast<double>(n % kBufferSamples) / 44100.0;
    return 0.25f * static_cast<float>(std::sin(phase));
}

std::vector<float> ReadFloats(const std::string& path) {
    const std::vector<BYTE> bytes = ReadBytes(path);
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

using AudioFileRunTest = ExamplesTest;

TEST_F(AudioFileRunTest, FiltersATuneAndMixesItWithASineIntoAWavFile) {
    if (std::system("command -v sox > /dev/null && command -v ffmpeg > /dev/null") != 0) {
        GTEST_FAIL()
            << "the oracle did not answer (sox or ffmpeg missing; the test command installs it)";
    }
    TempFolder folder;
    const std::string tune = folder.Path() + "/tune.flac";
    const std::string reference = folder.Path() + "/reference.raw";
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 1 " + tune +
                           " synth 1 sine 440 vol 0.5 > /dev/null 2>&1 && ffmpeg -v error -i " +
                           tune + " -ar 44100 -ac 1 -f f32le " + reference)
                              .c_str()),
              0);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::string wav = folder.Path() + "/mixed.wav";
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/audio_file.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    // Two seconds of mix: the first "play" bang and the reader's start come well inside them
    // even on a loaded machine.
    const bool bWritten =
        bStarted && WaitUntil([&] {
            std::error_code ec;
            return std::filesystem::file_size(wav, ec) >= kHeader + 50 * kBufferBytes;
        });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    std::filesystem::current_path(before);
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bWritten) << sink.Text();

    const std::vector<BYTE> bytes = ReadBytes(wav);
    const std::vector<float> tuneSamples = ReadFloats(reference);
    ASSERT_FALSE(tuneSamples.empty());
    const std::size_t samples = (bytes.size() - kHeader) / 2;
    EXPECT_EQ(samples % kBufferSamples, 0u);
    // Until the first "play" bang the reader sends silence, which the filter keeps silent: a
    // buffer holds the hum alone (or nothing, before the generator's first buffer came).
    const auto holds = [&](std::size_t buffer, auto expected) {
        for (std::size_t i = 0; i < kBufferSamples; ++i) {
            const std::size_t n = buffer * kBufferSamples + i;
            if (std::fabs(SampleAt(bytes, n) - expected(n)) > kTolerance) {
                return false;
            }
        }
        return true;
    };
    std::size_t start = 0;
    while ((start + 1) * kBufferSamples <= samples &&
           (holds(start, [](std::size_t n) { return Hum(n) * 32768.0; }) ||
            holds(start, [](std::size_t) { return 0.0; }))) {
        ++start;
    }
    ASSERT_LT(start * kBufferSamples, samples) << "the tune never came";

    // y[n] = g x[n] + p y[n - 1] from rest, with t = tan(1000 π / 44100) (π in single precision)
    const auto t = static_cast<float>(std::tan(1000.0 * 3.1415927410125732 / 44100.0));
    const float p = (1.0f - t) / (1.0f + t);
    const float g = 1.0f - p;
    float y = 0.0f;
    const std::size_t first = start * kBufferSamples;
    for (std::size_t i = 0; i < tuneSamples.size() && first + i < samples; ++i) {
        y = g * tuneSamples[i] + p * y;
        const std::size_t n = first + i;
        ASSERT_NEAR(SampleAt(bytes, n), (y + Hum(n)) * 32768.0, kTolerance) << "sample " << n;
    }
}

}  // namespace
}  // namespace examplestest
