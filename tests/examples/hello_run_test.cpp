// hello.ztr as the main program runs it hidden: locked, started, writing its greetings to the
// message log, and asking by itself to quit, with its patch unlocked first.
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

constexpr const char* kGreeting = "Hello from Zontara, tick ";
// The Quit block's request: ask about unsaved patches (0) and quit the program only.
constexpr DWORD kQuitAskSave = 0;

// The tick numbers of the greetings in the log, in order.
std::vector<long> Ticks(const std::string& log) {
    std::vector<long> ticks;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(kGreeting);
        if (at != std::string::npos)
            ticks.push_back(std::strtol(line.c_str() + at + std::strlen(kGreeting), nullptr, 10));
    }
    return ticks;
}

using HelloRunTest = ExamplesTest;

TEST_F(HelloRunTest, GreetsInTheMessageLogThenAsksToQuit) {
    std::string error;
    std::unique_ptr<CPatchView> pView = ztr::LoadPatchFile(ExamplesFolder() + "/hello.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    const bool bQuit = bStarted && WaitUntil([&] { return host.quitRequested.load(); });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bQuit) << "no quit request; the log:\n" << sink.Text();

    EXPECT_EQ(host.quitFlags.load(), kQuitAskSave);
    EXPECT_GE(host.toggles.load(), 1) << "the patch is unlocked before the program quits";
    EXPECT_EQ(host.toggledView.load(), static_cast<CEnginePatchView*>(pView.get()));

    // Every bang is counted and greeted in turn, the first well before the delayed quit.
    const std::vector<long> ticks = Ticks(sink.Text());
    ASSERT_FALSE(ticks.empty()) << sink.Text();
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i], ticks[i - 1] + 1) << sink.Text();
}

}  // namespace
}  // namespace examplestest
