// The mode texts a port is opened with, parsed to line settings.
#include <gtest/gtest.h>

#include "platform/serial/serial_devices.h"
#include "platform/serial/serial_mode.h"

namespace {

using ztr::serial::Parity;
using ztr::serial::ParseSerialMode;

struct ModeCase {
    const char* text;
    unsigned baud;
    Parity parity;
    int data;
    int stop;
};

TEST(SerialMode, ShortAndKeywordFormsGiveTheLineSettings) {
    const ModeCase cases[] = {
        {"9600,n,8,1", 9600, Parity::None, 8, 1},
        {"96,e,7,2", 9600, Parity::Even, 7, 2},
        {"38400,O,8,1.5", 38400, Parity::Odd, 8, 2},
        {"COM1: 19200,m,5,1", 19200, Parity::Mark, 5, 1},
        {"baud=115200 parity=s data=6 stop=1", 115200, Parity::Space, 6, 1},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto mode = ParseSerialMode(c.text);
        ASSERT_TRUE(mode.has_value());
        EXPECT_EQ(mode->baud, c.baud);
        EXPECT_EQ(mode->parity, c.parity);
        EXPECT_EQ(mode->dataBits, c.data);
        EXPECT_EQ(mode->stopBits, c.stop);
    }
}

TEST(SerialMode, RetryLetterAndKeywordsSetFlowControl) {
    EXPECT_EQ(ParseSerialMode("9600,n,8,1,x")->xonXoff, true);
    EXPECT_EQ(ParseSerialMode("9600,n,8,1,p")->rtsCts, true);
    const auto mode = ParseSerialMode("baud=9600 xon=off octs=on dtr=off rts=on");
    ASSERT_TRUE(mode.has_value());
    EXPECT_EQ(mode->xonXoff, false);
    EXPECT_EQ(mode->rtsCts, true);
    EXPECT_EQ(mode->dtr, false);
    EXPECT_EQ(mode->rts, true);
}

TEST(SerialMode, TextsThatDoNotParseAreRefused) {
    for (const char* text :
         {"", "fast", "9601,n,8,1", "9600,q,8,1", "9600,n,9,1", "9600,n,8,3", "9600,n,8,1,z",
          "9600,n,8,1,x,7", "baud=9600 speed=2", "baud=9601", "COM1 9600"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseSerialMode(text).has_value());
    }
}

TEST(SerialMode, AppliedModeIsARawLine) {
    termios tio{};
    tio.c_lflag = ECHO | ICANON;
    tio.c_oflag = OPOST;
    ASSERT_TRUE(ztr::serial::ApplySerialMode(*ParseSerialMode("4800,e,7,2"), tio));
    EXPECT_EQ(tio.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(cfgetospeed(&tio), B4800);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_NE(tio.c_cflag & PARENB, 0u);
    EXPECT_EQ(tio.c_cflag & PARODD, 0u);
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
}

TEST(SerialDevices, NumbersWithoutASettingTakeTheDefaultDevices) {
    const std::pair<int, const char*> cases[] = {
        {1, "/dev/ttyS0"},   {4, "/dev/ttyS3"},    {5, "/dev/ttyUSB0"}, {8, "/dev/ttyUSB3"},
        {9, "/dev/ttyACM0"}, {12, "/dev/ttyACM3"}, {13, "/dev/ttyS12"}};
    for (const auto& [port, path] : cases) {
        EXPECT_EQ(ztr::serial::DefaultSerialDevice(port), path) << port;
    }
}

TEST(SerialDevices, TheSettingMapsANumberAndRemovingItRestoresTheDefault) {
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(3, "/dev/pts/77"));
    EXPECT_EQ(ztr::serial::SerialDevicePath(3), "/dev/pts/77");
    EXPECT_EQ(ztr::serial::SerialDevicePath(4), "/dev/ttyS3");
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(3, ""));
    EXPECT_EQ(ztr::serial::SerialDevicePath(3), "/dev/ttyS2");
}

}  // namespace
