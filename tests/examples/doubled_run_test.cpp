// doubled.ztr as a user runs it: locked and started in a folder of its own, the sine squared by
// the sound BinaryOp and centred by the UnaryOp is recorded into doubled.wav: -0.5 cos at 880 Hz.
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
constexpr std::size_t kBufferBytes = 1764 * 2;  // 25 fps at 44100 Hz, 16-bit mono

using DoubledRunTest = ExamplesTest;

TEST_F(DoubledRunTest, RecordsTheDoubledToneIntoAWavFile) {
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::string wav = folder.Path() + "/doubled.wav";
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/doubled.ztr", &error);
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
    const std::size_t data = bytes.size() - kHeader;
    EXPECT_EQ(data % kBufferBytes, 0u);
    for (std::size_t n = 0; n < data / 2; ++n) {
        const auto sample =
            static_cast<std::int16_t>(bytes[kHeader + 2 * n] | (bytes[kHeader + 2 * n + 1] << 8));
        const double expected =
            -0.5 * std::cos(2 * std::numbers::pi * 880.0 * n / 44100.0) * 32767.0;
        ASSERT_NEAR(sample, expected, 1.01) << "sample " << n;
    }
}

}  // namespace
}  // namespace examplestest
