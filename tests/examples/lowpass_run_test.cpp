// lowpass.ztr as a user runs it: locked and started in a folder of its own, it records a 440 Hz
// sine filtered by two low-pass sections at 200 Hz into lowpass.wav; the file holds the sine
// through the same recurrence, computed here sample by sample.
#include <gtest/gtest.h>
#include <unistd.h>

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
constexpr std::size_t kBufferBytes = 1764 * 2;  // 25 fps at 44100 Hz, 16-bit mono

using LowPassRunTest = ExamplesTest;

TEST_F(LowPassRunTest, RecordsTheFilteredSineIntoAWavFile) {
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::string wav = folder.Path() + "/lowpass.wav";
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/lowpass.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    const bool bRecorded =
        bStarted && WaitUntil([&] {
            std::error_code ec;
            return std::filesystem::file_size(wav, ec) >= kHeader + 3 * kBufferBytes;
        });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    std::filesystem::current_path(before);
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bRecorded) << sink.Text();

    const std::vector<BYTE> bytes = ReadBytes(wav);
    ASSERT_GE(bytes.size(), kHeader + 3 * kBufferBytes);
    // y[n] = g x[n] + p y[n - 1], twice, with t = tan(200 π / 44100) (π in single precision)
    const auto t = static_cast<float>(std::tan(200.0 * 3.1415927410125732 / 44100.0));
    const float p = (1.0f - t) / (1.0f + t);
    const float g = 1.0f - p;
    float first = 0.0f;
    float second = 0.0f;
    const std::size_t samples = (bytes.size() - kHeader) / 2;
    for (std::size_t n = 0; n < samples; ++n) {
        const auto x = static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * n / 44100.0));
        first = g * x + p * first;
        second = g * first + p * second;
        const auto sample =
            static_cast<std::int16_t>(bytes[kHeader + 2 * n] | (bytes[kHeader + 2 * n + 1] << 8));
        ASSERT_NEAR(sample, second * 32767.0, 1.01) << "sample " << n;
    }
}

}  // namespace
}  // namespace examplestest
