// loopback.ztr as a user runs it: the generator's tone goes out through WaveOutput on the loopback
// device and comes back through FixedBufferWaveInput into loopback.wav. Every 1764-sample buffer
// recorded is either silence (the devices had nothing yet) or one whole buffer of the tone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

#include "examples_support.h"
#include "zontara/app/patch_file.h"
#include "zontara/app/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

constexpr std::size_t kHeader = 44;
constexpr std::size_t kSamples = 1764;  // 25 fps at 44100 Hz, 16-bit mono in the file

double Tone(std::size_t n) {
    return std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(n) / 44100.0) * 32767.0;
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
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::string wav = folder.Path() + "/loopback.wav";
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/loopback.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    const bool bRecorded =
        bStarted && WaitUntil([&] {
            std::error_code ec;
            return std::filesystem::file_size(wav, ec) >= kHeader + 20 * 2 * kSamples;
        });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    std::filesystem::current_path(before);
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bRecorded) << sink.Text();

    const std::vector<BYTE> bytes = ReadBytes(wav);
    const std::size_t count = (bytes.size() - kHeader) / 2;
    std::vector<std::int16_t> samples(count);
    for (std::size_t n = 0; n < count; ++n) {
        samples[n] =
            static_cast<std::int16_t>(bytes[kHeader + 2 * n] | (bytes[kHeader + 2 * n + 1] << 8));
    }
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
