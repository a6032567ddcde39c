// analysis.ztr as a user runs it: locked and started in a folder of its own, it writes the RMS
// volume of its sine and the width of its extracted samples to the message log, and every 441st
// sample (each on a zero of the 1 kHz sine) into samples.txt.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "examples_support.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

using AnalysisRunTest = ExamplesTest;

TEST_F(AnalysisRunTest, MeasuresItsSineAndExportsItsSamples) {
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/analysis.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    const bool bPrinted = bStarted && WaitUntil([&] {
                              const std::string log = sink.Text();
                              return log.find("RMS volume: 0.707107\n") != std::string::npos &&
                                     log.find("channels per sample: 1\n") != std::string::npos;
                          });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    std::filesystem::current_path(before);
    ASSERT_TRUE(bStarted) << sink.Text();
    EXPECT_TRUE(bPrinted) << sink.Text();

    // 20 samples of the mono tone per buffer of 8820.
    std::ifstream samples(folder.Path() + "/samples.txt");
    int lines = 0;
    for (std::string line; std::getline(samples, line); ++lines)
        ASSERT_LT(std::fabs(std::stod(line)), 1e-4) << "line " << lines << ": " << line;
    EXPECT_GT(lines, 0);
    EXPECT_EQ(lines % 20, 0);
}

}  // namespace
}  // namespace examplestest
