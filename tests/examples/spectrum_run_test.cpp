// spectrum.ztr as a user runs it, in a folder holding the sweep.wav that sox makes as the patch's
// label says: locked and started, it writes the spectral centroid of its 440 Hz tone
// (Blackman-windowed, 2048 points) and the tone's pitch to the message log while the file's
// channel goes to the graph displays and the spectrum viewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "examples_support.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

using SpectrumRunTest = ExamplesTest;

// The values after each "<prefix>" in the log, in order.
std::vector<double> ValuesAfter(const std::string& log, const std::string& prefix) {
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

TEST_F(SpectrumRunTest, LogsTheCentroidAndPitchOfItsToneBesideASweptFile) {
    if (std::system("command -v sox > /dev/null") != 0) {
        GTEST_FAIL() << "sox is missing (the test command installs it)";
    }
    TempFolder folder;
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 1 -b 16 '" + folder.Path() +
                           "/sweep.wav' synth 6 sine 100/10000 vol 0.8")
                              .c_str()),
              0);
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/spectrum.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    // The reader opens sweep.wav in the current folder: the program makes the patch's folder
    // current while it is locked, and this test the folder of the file.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    CPatchData* pData = pView->GetPatchData();
    const bool bLocked = pData->Initialize(FALSE) != FALSE;
    if (bLocked) {
        pView->OnLock();
    }
    const bool bStarted = bLocked && pData->Start() != FALSE;
    // The first spectrum still holds the silence before the tone; from the second on the window
    // is all tone.
    const bool bPrinted = bStarted && WaitUntil([&] {
                              const std::string log = sink.Text();
                              return ValuesAfter(log, "centroid: ").size() >= 3 &&
                                     ValuesAfter(log, "pitch: ").size() >= 3;
                          });
    if (bLocked) {
        pData->Stop();
        EXPECT_TRUE(pData->Release()) << sink.Text();
        pView->OnUnlock();
    }
    std::filesystem::current_path(before);
    ASSERT_TRUE(bLocked) << sink.Text();
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bPrinted) << sink.Text();

    const std::string log = sink.Text();
    const auto centroids = ValuesAfter(log, "centroid: ");
    for (std::size_t i = 1; i < centroids.size(); ++i) {
        EXPECT_NEAR(centroids[i], 440.0, 10.0) << log;
    }
    for (double pitch : ValuesAfter(log, "pitch: ")) {
        EXPECT_NEAR(pitch, 44100.0 / 100, 1e-3) << log;
    }
}

}  // namespace
}  // namespace examplestest
