#include "platform/gui/message_box.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "gui_test_support.h"
#include "platform/gui/gui_thread.h"

namespace {

struct Logged {
    std::string caption;
    std::string text;
    UINT type;
};
std::vector<Logged> g_logged;

void LogHook(LPCSTR caption, LPCSTR text, UINT type) {
    g_logged.push_back({caption, text, type});
}

class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override {
        g_logged.clear();
        ztr::SetMessageLogHook(LogHook);
    }
    void TearDown() override { ztr::SetMessageLogHook(nullptr); }
};

TEST_F(MessageBoxTest, WithoutDisplayEveryBoxAnswersAtOnceWithTheButtonThatGoesOn) {
    ASSERT_FALSE(ztr::HasDisplay());
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},    {MB_OKCANCEL, IDCANCEL},    {MB_ABORTRETRYIGNORE, IDIGNORE},
        {MB_YESNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL}, {MB_RETRYCANCEL, IDCANCEL},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.type | MB_ICONSTOP), c.answer) << c.type;
        testing::internal::GetCapturedStderr();
    }
}

TEST_F(MessageBoxTest, WithoutDisplayTheTextGoesToStandardErrorAndTheMessageLog) {
    testing::internal::CaptureStderr();
    MessageBox(nullptr, "Disk full", "Zontara", MB_OK | MB_ICONEXCLAMATION);
    MessageBox(nullptr, "ends in a line feed\n", "Second", MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Zontara\nDisk full\nSecond\nends in a line feed\n");
    ASSERT_EQ(g_logged.size(), 2u);
    EXPECT_EQ(g_logged[0].caption, "Zontara");
    EXPECT_EQ(g_logged[0].text, "Disk full");
    EXPECT_EQ(g_logged[0].type, MB_OK | MB_ICONEXCLAMATION);
}

TEST(GuiThreadTest, RunOnGuiThreadRunsThereAndWaits) {
    ASSERT_TRUE(ztr::IsGuiThread());
    bool onGui = false;
    bool ran = false;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        ran = ztr::RunOnGuiThread([&] { onGui = ztr::IsGuiThread(); });
        done = true;
    });
    // The worker waits for the GUI thread, which runs its events until the worker is done.
    EXPECT_TRUE(ztr::test::PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onGui);
}

}  // namespace
