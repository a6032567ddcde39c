#include "zontara/sdk/gui/assertion_box.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/gui/sdk_message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/message_box.h"
#include "zontara/sdk/assertion.h"

namespace {

using ztr::sdk::gui::AssertionText;
using ztr::sdk::gui::BareFileName;

constexpr const char kGuardText[] = "SetParamInfo called with an invalid ID. ID must be >= 0.";
constexpr const char kExpectedBox[] =
    "Block Assertion Failed!\n"
    "Module: sdk_gui_test\n"
    "File:   block_tables.cpp\n"
    "Line:   321\n"
    "\n"
    "SetParamInfo called with an invalid ID. ID must be >= 0.\n"
    "\n"
    "This assertion is caused by a buggy Zontara block.\n"
    "\n"
    "(Press Retry to debug)\n";

UINT g_loggedType = 0;
void LogHook(LPCSTR, LPCSTR, UINT type) {
    g_loggedType = type;
}

TEST(AssertionBoxTest, HeadlessBoxWritesItsExactTextAndGoesOn) {
    g_loggedType = 0;
    ztr::SetMessageLogHook(LogHook);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZtrAssertionBox("C:\\work\\sdk\\source/block_tables.cpp", 321, kGuardText), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kExpectedBox);
    ztr::SetMessageLogHook(nullptr);
    EXPECT_EQ(g_loggedType, MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_TASKMODAL | MB_SETFOREGROUND);
}

TEST(AssertionBoxTest, InstalledBoxReportsTheSdkChecks) {
    ZtrInstallSdkGui();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZtrAssertFailedLine("/src/sdk/source/block_tables.cpp", 321, kGuardText), 0);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ZtrSetAssertionHandler(nullptr), &ZtrAssertionBox);
    EXPECT_EQ(reported, kExpectedBox);
}

TEST(AssertionBoxTest, FileNameIsTheBareSourceFileName) {
    const struct {
        const char* path;
        const char* bare;
    } cases[] = {
        {"C:\\src\\sdk\\block.cpp", "block.cpp"},
        {"/home/dev/zontara/sdk/source/block.cpp", "block.cpp"},
        {"d:block.cpp", "block.cpp"},
        {"C:/mixed\\dirs/sub\\block.cpp", "block.cpp"},
        {"block.cpp", "block.cpp"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(BareFileName(c.path), c.bare) << c.path;
    }
}

TEST(AssertionBoxTest, LongMessageIsCutTo519Characters) {
    const std::string message(1000, 'x');
    const std::string text = AssertionText("ZtrGeneric", "block.cpp", 7, message.c_str());
    EXPECT_EQ(text.size(), 519u);
    EXPECT_EQ(text.rfind("Module: ZtrGeneric\nFile:   block.cpp\nLine:   7\n\nxxx", 0), 0u);
}

TEST(AssertionBoxTest, LibraryWithoutNameIsUnknownApplication) {
    EXPECT_EQ(AssertionText(nullptr, "f.cpp", 1, "m").rfind("Module: <unknown application>\n", 0),
              0u);
    EXPECT_EQ(ztr::sdk::gui::ThisLibraryName(), "sdk_gui_test");
}

TEST(SdkMessageBoxTest, HeadlessNoticeIsCaptionedWithTheLibraryName) {
    testing::internal::CaptureStderr();
    ZtrSdkMessageBox("Failed to use Zontara Kernel Library: version mismatch");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sdk_gui_test\nFailed to use Zontara Kernel Library: version mismatch\n");
}

}  // namespace
