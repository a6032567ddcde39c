// serial_clock.ztr as a user runs it, with COM1 mapped to a pty in the device setting: the test
// plays a device looped back to itself, sending every byte back the moment it reads it, as a
// loopback plug does (no pacing of its own), and then types a character. The message bar shows
// the code of every character of the "tick <n>" lines, then of the typed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "examples_support.h"
#include "platform/serial/serial_devices.h"
#include "pty_pair.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

using SerialClockRunTest = ExamplesTest;

// The character codes shown in the message bar so far: its messages that are numbers.
std::vector<int> ShownCodes(const std::string& text) {
    const std::string message = "(Message) ";
    std::vector<int> codes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(message, 0) != 0)
            continue;
        const std::string code = line.substr(message.size());
        if (!code.empty() && code.size() <= 3 &&
            std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); }))
            codes.push_back(std::stoi(code));
    }
    return codes;
}

TEST_F(SerialClockRunTest, SendsTheCountedSecondsAndShowsWhatTheDeviceSends) {
    PtyPair device;
    ASSERT_TRUE(device.ok());
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(1, device.path()));
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/serial_clock.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    const std::string expected = "tick 1\r\ntick 2\r\n";
    std::string lines;
    while (bStarted && lines.size() < expected.size()) {
        const std::string byte = device.ReceiveText(1, 5000);
        if (byte.empty() || !device.Send(byte))
            break;
        lines += byte;
    }
    std::vector<int> codes(expected.begin(), expected.end());
    // The typed character only once the lines have been shown whole, so that it comes after them.
    if (bStarted && WaitUntil([&] { return ShownCodes(sink.Text()).size() >= codes.size(); }))
        device.Send("Z");
    codes.push_back('Z');
    const bool bShown =
        bStarted && WaitUntil([&] { return ShownCodes(sink.Text()).size() >= codes.size(); });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    ztr::serial::SetSerialDevicePath(1, "");
    ASSERT_TRUE(bStarted) << sink.Text();
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(bShown) << sink.Text();
    EXPECT_EQ(ShownCodes(sink.Text()), codes) << sink.Text();
}

}  // namespace
}  // namespace examplestest
