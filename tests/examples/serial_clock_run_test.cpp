// serial_clock.ztr as a user runs it, with COM1 mapped to a pty in the device setting: the test
// plays the device, reads the "tick <n>" lines the clocks send and types a character, whose code
// the patch shows in the message bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "examples_support.h"
#include "platform/serial/serial_devices.h"
#include "pty_pair.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

using SerialClockRunTest = ExamplesTest;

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
    std::string lines;
    if (bStarted) {
        lines = device.ReceiveText(16, 5000);
        device.Send("Z");
    }
    const bool bShown =
        bStarted && WaitUntil([&] { return sink.Text().find("90") != std::string::npos; });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    ztr::serial::SetSerialDevicePath(1, "");
    ASSERT_TRUE(bStarted) << sink.Text();
    EXPECT_EQ(lines, "tick 1\r\ntick 2\r\n");
    EXPECT_TRUE(bShown) << sink.Text();
}

}  // namespace
}  // namespace examplestest
