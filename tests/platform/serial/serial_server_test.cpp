// The port server on a pty pair: bytes in and out, sharing a port between clients, the write queue
// with its delays and bound, and a device that vanishes.
#include <gtest/gtest.h>

#include <memory>

#include "platform/serial/serial_devices.h"
#include "platform/serial/serial_server.h"
#include "pty_pair.h"
#include "recording_client.h"

namespace {

constexpr int kPort = 2;
constexpr const char* kMode = "9600,n,8,1";

// A pty mapped to COM2, opened through the server by the fixture's first client.
class SerialServerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(ztr::serial::SetSerialDevicePath(kPort, pty.path()));
    }
    void TearDown() override {
        for (HANDLE handle : m_opened) {
            CSerialServer::Release(handle);
        }
        ztr::serial::SetSerialDevicePath(kPort, "");
    }
    HANDLE OpenPort(CSerialClient& client, const char* mode = kMode) {
        const HANDLE handle = client.OpenServer(kPort, mode);
        if (handle != nullptr) {
            m_opened.push_back(handle);
        }
        return handle;
    }

    PtyPair pty;

private:
    std::vector<HANDLE> m_opened;
};

TEST_F(SerialServerTest, BytesFromTheDeviceReachEveryClientInRegistrationOrder) {
    ReceiveLog log;
    RecordingClient first("first", &log);
    RecordingClient second("second", &log);
    const HANDLE handle = OpenPort(first);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(CSerialServer::DevicePath(handle), pty.path());
    ASSERT_EQ(OpenPort(second), handle);
    first.Open(handle);
    second.Open(handle);
    ASSERT_TRUE(pty.Send(std::string("a\0\xff", 3)));
    EXPECT_EQ(second.WaitFor(3), std::string("a\0\xff", 3));
    EXPECT_EQ(first.WaitFor(3), std::string("a\0\xff", 3));
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"first:a", "second:a", std::string("first:\0", 7),
                                        std::string("second:\0", 8), "first:\xff", "second:\xff"}));
    EXPECT_EQ(first.lastPort, kPort);
    EXPECT_EQ(first.lastHandle, handle);
    // An unregistered client hears nothing more.
    first.Close(handle);
    ASSERT_TRUE(pty.Send("b"));
    EXPECT_EQ(second.WaitFor(4).back(), 'b');
    EXPECT_EQ(first.WaitFor(3), std::string("a\0\xff", 3));
}

TEST_F(SerialServerTest, QueuedBytesLeaveInOrder) {
    RecordingClient client;
    const HANDLE handle = OpenPort(client);
    ASSERT_NE(handle, nullptr);
    client.Open(handle);
    for (char c : std::string("hello\r\n\x01")) {
        client.Write(handle, static_cast<BYTE>(c));
    }
    EXPECT_EQ(pty.ReceiveText(8), "hello\r\n\x01");
}

TEST_F(SerialServerTest, EqualModesShareOnePortAndAnotherModeIsRefused) {
    RecordingClient a, b, c;
    const HANDLE handle = OpenPort(a);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(b.OpenServer(kPort, kMode), handle);
    EXPECT_EQ(CSerialServer::Users(handle), 2);
    EXPECT_EQ(c.OpenServer(kPort, "19200,n,8,1"), nullptr);
    EXPECT_EQ(CSerialServer::LastTrace(), "CSerialServer::Open -- Different modes\n");
    EXPECT_EQ(CSerialServer::Users(handle), 2);
    b.CloseServer(handle);
    EXPECT_EQ(CSerialServer::Users(handle), 1);
    // Still open for the first user.
    a.Open(handle);
    a.Write(handle, 'k');
    EXPECT_EQ(pty.ReceiveText(1), "k");
    a.Close(handle);
}

TEST_F(SerialServerTest, TheLastReleaseClosesThePortAndForgetsItsHandle) {
    RecordingClient a;
    const HANDLE handle = a.OpenServer(kPort, kMode);
    ASSERT_NE(handle, nullptr);
    a.CloseServer(handle);
    EXPECT_EQ(CSerialServer::Users(handle), -1);
    // Calls on the stale handle do nothing.
    a.Open(handle);
    a.Write(handle, 'x');
    CSerialServer::Release(handle);
    // The device is free again, for another mode too.
    const HANDLE again = OpenPort(a, "19200,e,7,1");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, handle);
}

TEST_F(SerialServerTest, MissingDevicesAndBadModesAreRefusedWithTheirTrace) {
    RecordingClient client;
    EXPECT_EQ(OpenPort(client, "9600,x,8,1"), nullptr);
    EXPECT_EQ(CSerialServer::LastTrace(), "CSerialServer::Open -- BuildCommDCB failed\n");
    EXPECT_EQ(CSerialServer::LastReason(),
              "the mode \"9600,x,8,1\" is not a serial mode this device takes");
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(kPort, "/dev/no-such-serial-device"));
    EXPECT_EQ(OpenPort(client), nullptr);
    EXPECT_EQ(CSerialServer::LastTrace(), "CSerialServer::Open -- Failed to Open device\n");
    EXPECT_EQ(CSerialServer::LastReason(), "/dev/no-such-serial-device: No such file or directory");
    // A file that is no terminal is no serial line.
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(kPort, "/dev/null"));
    EXPECT_EQ(OpenPort(client), nullptr);
    EXPECT_EQ(CSerialServer::LastReason(), "/dev/null: Inappropriate ioctl for device");
}

TEST_F(SerialServerTest, TheLargestDelayOfTheRegisteredClientsSpacesTheBytes) {
    RecordingClient fast, slow;
    const HANDLE handle = OpenPort(fast);
    ASSERT_EQ(OpenPort(slow), handle);
    fast.SetInterbyteDelay(handle, 10);
    slow.SetInterbyteDelay(handle, 50);
    // Only registered clients count.
    EXPECT_EQ(CSerialServer::InterbyteDelay(handle), 0);
    fast.Open(handle);
    slow.Open(handle);
    EXPECT_EQ(CSerialServer::InterbyteDelay(handle), 50);
    auto start = std::chrono::steady_clock::now();
    for (char c : std::string("abc")) {
        fast.Write(handle, static_cast<BYTE>(c));
    }
    auto got = pty.Receive(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_GE(MsSince(start, got[1]), 50);
    EXPECT_GE(MsSince(start, got[2]), 100);
    slow.Close(handle);
    EXPECT_EQ(CSerialServer::InterbyteDelay(handle), 10);
    start = std::chrono::steady_clock::now();
    for (char c : std::string("de")) {
        fast.Write(handle, static_cast<BYTE>(c));
    }
    got = pty.Receive(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].byte, 'd');
    EXPECT_GE(MsSince(start, got[1]), 10);
    fast.Close(handle);
}

TEST_F(SerialServerTest, ABoundedQueueDropsTheNewestBytesAndRunsWhole) {
    RecordingClient client;
    const HANDLE handle = OpenPort(client);
    client.SetMaxQueueLength(handle, 3);
    client.SetInterbyteDelay(handle, 300);
    client.Open(handle);
    EXPECT_EQ(CSerialServer::MaxQueueLength(handle), 3);
    // The first byte leaves at once; the five behind it wait for the delay, so the queue is full.
    client.WriteWithDelay(handle, '0', 0);
    ASSERT_EQ(pty.ReceiveText(1), "0");
    for (char c : std::string("12345")) {
        client.Write(handle, static_cast<BYTE>(c));
    }
    EXPECT_EQ(pty.ReceiveText(3), "123");
    client.WriteWithDelay(handle, 'z', 0);
    EXPECT_EQ(pty.ReceiveText(1), "z");
    // A run goes into the queue whole or not at all.
    const BYTE two[] = {'1', '2'};
    const BYTE three[] = {'a', 'b', 'c'};
    client.WriteRun(handle, two, 2, 300);
    client.WriteRun(handle, three, 3, 300);  // 2 + 3 bytes: more than the queue holds
    client.Write(handle, 'x');
    EXPECT_EQ(pty.ReceiveText(3), "12x");
    client.Close(handle);
}

TEST_F(SerialServerTest, ClosingAClientDropsOnlyItsQueuedBytes) {
    RecordingClient leaving, staying;
    const HANDLE handle = OpenPort(leaving);
    ASSERT_EQ(OpenPort(staying), handle);
    leaving.Open(handle);
    staying.Open(handle);
    leaving.WriteWithDelay(handle, '0', 0);
    ASSERT_EQ(pty.ReceiveText(1), "0");
    // Each waits 200 ms after the byte before it: all are still queued when `leaving` closes.
    leaving.WriteWithDelay(handle, 'L', 200);
    staying.WriteWithDelay(handle, 'S', 200);
    leaving.WriteWithDelay(handle, 'l', 200);
    staying.WriteWithDelay(handle, 's', 200);
    leaving.Close(handle);
    EXPECT_EQ(pty.ReceiveText(2), "Ss");
    staying.Close(handle);
}

TEST_F(SerialServerTest, AVanishedDeviceIsReportedOnceAndThePortStaysUsable) {
    RecordingClient client, later;
    const HANDLE handle = OpenPort(client);
    ASSERT_EQ(OpenPort(later), handle);
    client.Open(handle);
    pty.CloseMaster();
    EXPECT_EQ(client.WaitForLoss(), 1);
    // Writes after the loss are taken and go nowhere; a client registering now hears of it too.
    client.Write(handle, 'x');
    later.Open(handle);
    EXPECT_EQ(later.Losses(), 1);
    EXPECT_EQ(client.Losses(), 1);
    later.Close(handle);
    client.Close(handle);
}

}  // namespace
