// audio_file.ztr as a user runs it: in a folder holding a tune.flac made by sox, locked and
// started, it decodes the tune into decoded.wav; the samples are those ffmpeg decodes from the same
// file at the same rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "examples_support.h"
#include "zontara/app/patch_file.h"
#include "zontara/app/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

constexpr std::size_t kHeader = 44;
constexpr std::size_t kBufferBytes = 1764 * 4;  // 25 fps at 44100 Hz, 16-bit stereo

std::int16_t SampleAt(const std::vector<BYTE>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

using AudioFileRunTest = ExamplesTest;

TEST_F(AudioFileRunTest, DecodesATuneIntoAWavFileAsFfmpegDoes) {
    if (std::system("command -v sox > /dev/null && command -v ffmpeg > /dev/null") != 0) {
        GTEST_SKIP() << "sox or ffmpeg missing";
    }
    TempFolder folder;
    const std::string tune = folder.Path() + "/tune.flac";
    const std::string reference = folder.Path() + "/reference.raw";
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 " + tune +
                           " synth 1 sine 440 sine 660 vol 0.5 > /dev/null 2>&1 && ffmpeg -v "
                           "error -i " +
                           tune + " -ar 44100 -ac 2 -f s16le " + reference)
                              .c_str()),
              0);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::string wav = folder.Path() + "/decoded.wav";
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/audio_file.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    const bool bDecoded =
        bStarted && WaitUntil([&] {
            std::error_code ec;
            return std::filesystem::file_size(wav, ec) >= kHeader + 8 * kBufferBytes;
        });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    std::filesystem::current_path(before);
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bDecoded) << sink.Text();

    const std::vector<BYTE> bytes = ReadBytes(wav);
    const std::vector<BYTE> expected = ReadBytes(reference);
    const std::size_t data = bytes.size() - kHeader;
    EXPECT_EQ(data % kBufferBytes, 0u);
    // The reader sends silence until its first "play" bang: the tune starts at a buffer.
    std::size_t start = 0;
    while (start < data &&
           std::all_of(bytes.begin() + static_cast<long>(kHeader + start),
                       bytes.begin() + static_cast<long>(kHeader + start + kBufferBytes),
                       [](BYTE b) { return b == 0; })) {
        start += kBufferBytes;
    }
    ASSERT_LT(start, data);
    for (std::size_t at = 0; start + at + 1 < data && at + 1 < expected.size(); at += 2) {
        ASSERT_NEAR(SampleAt(bytes, kHeader + start + at), SampleAt(expected, at), 2)
            << "byte " << at;
    }
}

}  // namespace
}  // namespace examplestest
