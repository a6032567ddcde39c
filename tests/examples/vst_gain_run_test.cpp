// vst_gain.ztr as a user runs it: locked and started in a folder of its own, it records a 440 Hz
// sine through the StereoGain plug-in into vst_gain.wav; both channels hold the tone at half level.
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
constexpr std::size_t kBufferBytes = 1764 * 4;  // 25 fps at 44100 Hz, 16-bit stereo

using VstGainRunTest = ExamplesTest;

TEST_F(VstGainRunTest, RecordsTheToneThroughThePluginAtHalfLevel) {
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::string wav = folder.Path() + "/vst_gain.wav";
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/vst_gain.ztr", &error);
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
    const std::size_t frames = (bytes.size() - kHeader) / 4;
    for (std::size_t n = 0; n < frames; ++n) {
        const double expected =
            0.5 * std::sin(2 * std::numbers::pi * 440.0 * n / 44100.0) * 32767.0;
        for (std::size_t c = 0; c < 2; ++c) {
            const std::size_t at = kHeader + 4 * n + 2 * c;
            const auto sample = static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
            ASSERT_NEAR(sample, expected, 1.01) << "frame " << n << " channel " << c;
        }
    }
}

}  // namespace
}  // namespace examplestest
