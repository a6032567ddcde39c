// harmonic.ztr as a user runs it: locked and started in a folder of its own, it writes the pitch
// of its 220.5 Hz sine to the message log and, once unlocked, leaves harmonic.mvk2 holding one
// frame of 20 partials per buffer of 40 ms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "examples_support.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

std::vector<double> PitchesIn(const std::string& log) {
    const std::string prefix = "harmonic pitch: ";
    std::vector<double> values;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(prefix);
        if (at != std::string::npos) {
            values.push_back(std::strtod(line.c_str() + at + prefix.size(), nullptr));
        }
    }
    return values;
}

std::uint32_t WordAt(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

using HarmonicRunTest = ExamplesTest;

TEST_F(HarmonicRunTest, LogsThePitchOfItsSineAndRecordsItsPartials) {
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/harmonic.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    // The first buffers fill the 8192-sample history; from the fifth on it is all tone.
    const bool bPrinted = bStarted && WaitUntil([&] { return PitchesIn(sink.Text()).size() >= 8; });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    std::filesystem::current_path(before);
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bPrinted) << sink.Text();
    const std::vector<double> pitches = PitchesIn(sink.Text());
    for (std::size_t i = 5; i < pitches.size(); ++i) {
        EXPECT_NEAR(pitches[i], 220.5, 0.01) << sink.Text();
    }
    EXPECT_NE(sink.Text().find("FFTSize=8192\n"), std::string::npos) << sink.Text();

    std::ifstream file(folder.Path() + "/harmonic.mvk2", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 16u);
    const std::uint32_t frames = WordAt(bytes, 0);
    EXPECT_GE(frames, 8u);
    EXPECT_EQ(WordAt(bytes, 4), 1u);
    EXPECT_EQ(WordAt(bytes, 8), 20u);
    float hop = 0.0f;
    std::memcpy(&hop, bytes.data() + 12, 4);
    EXPECT_FLOAT_EQ(hop, 40.0f);
    EXPECT_EQ(bytes.size(), 16u + std::size_t{frames} * 3 * 20 * 4);
}

}  // namespace
}  // namespace examplestest
