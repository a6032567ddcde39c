// spectrum.ztr as a user runs it: locked and started, it writes the spectral centroid of its
// 440 Hz sine (Blackman-windowed, 2048 points) and the sine's pitch to the message log.
#include <gtest/gtest.h>

#include <cstdlib>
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

TEST_F(SpectrumRunTest, LogsTheCentroidAndPitchOfItsTone) {
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/spectrum.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    // The first spectrum still holds the silence before the tone; from the second on the window
    // is all tone.
    const bool bPrinted = bStarted && WaitUntil([&] {
                              const std::string log = sink.Text();
                              return ValuesAfter(log, "centroid: ").size() >= 3 &&
                                     ValuesAfter(log, "pitch: ").size() >= 3;
                          });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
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
