// network.ztr as a user runs it: a count sent by the patch to itself over 127.0.0.1 comes back
// over the TCP datatype stream as text and in OSC messages as a number, both written to the
// message log in order, and the patch asks to quit by itself. The patch runs on ports of its own
// (nothing else listens there), as the shipped ones may be taken on the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "examples_support.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

// The numbers after `prefix` in the log's lines, in order.
std::vector<double> Numbers(const std::string& log, const char* prefix) {
    std::vector<double> numbers;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(prefix);
        if (at != std::string::npos) {
            numbers.push_back(std::strtod(line.c_str() + at + std::strlen(prefix), nullptr));
        }
    }
    return numbers;
}

using NetworkRunTest = ExamplesTest;

TEST_F(NetworkRunTest, TheCountComesBackOverTcpAndOsc) {
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/network.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_EQ(MovePorts(pData, UnusedPorts()), 4);
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    const bool bQuit = bStarted && WaitUntil([&] { return host.quitRequested.load(); });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bQuit) << "no quit request; the log:\n" << sink.Text();
    for (const char* prefix : {"over TCP: tick ", "over OSC: tick "}) {
        const std::vector<double> ticks = Numbers(sink.Text(), prefix);
        ASSERT_GE(ticks.size(), 3u) << prefix << " in\n" << sink.Text();
        for (size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i], ticks[i - 1] + 1) << prefix << " in\n" << sink.Text();
        }
    }
}

}  // namespace
}  // namespace examplestest
