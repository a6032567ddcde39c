// The port blocks on a pty standing in for COM1: received characters as scalars, scalars and
// strings sent as bytes with their delays, ports shared by mode, and a device that vanishes.
#include <gtest/gtest.h>

#include <barrier>
#include <memory>
#include <thread>
#include <vector>

#include "generic_host.h"
#include "platform/serial/serial_devices.h"
#include "platform/sync.h"
#include "pty_pair.h"
#include "serial_clsids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace {

using dttest::Ptr;
using dttest::Query;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kDevice = 0, kMode = 1, kInterbyteDelay = 3 };
constexpr int kOutputQueue = 4;
constexpr int kInterstringDelay = 4;
constexpr int kStringQueue = 5;

class SerialBlocksTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(ztr::serial::SetSerialDevicePath(1, pty.path()));
    }
    void TearDown() override { ztr::serial::SetSerialDevicePath(1, ""); }

    // A block of the library, connected, with its parameters set.
    std::unique_ptr<GenericHost> Block(REFCLSID clsid, const char* mode = "9600,n,8,1") {
        auto host = std::make_unique<GenericHost>(clsid);
        host->Connect();
        EXPECT_EQ(host->SetInt(kDevice, 1), S_OK);
        EXPECT_EQ(host->SetText(kMode, mode), S_OK);
        return host;
    }
    static HRESULT Run(GenericHost& host) {
        const HRESULT hr = host.Init();
        return SUCCEEDED(hr) ? host.Start() : hr;
    }
    static void End(GenericHost& host) {
        host.Stop();
        host.Done();
    }

    PtyPair pty;
};

// The scalar the block published last.
int OutputValue(GenericHost& host) {
    auto scalar = Query<IDTScalar>(host.scheduler.Output(0), IID_IDTScalar);
    int value = -1;
    if (scalar) {
        scalar->GetIntValue(&value);
    }
    return value;
}

// Waits for the Input block's wake and runs its Execute.
bool WakeAndExecute(GenericHost& host) {
    if (WaitForSingleObject(host.scheduler.WakeEvent(), 3000) != WAIT_OBJECT_0) {
        return false;
    }
    return host.Execute() == S_OK;
}

IDTScalar* ScalarSource(GenericHost& host, bool isFloat = false) {
    auto* object = host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(isFloat));
    IDTScalar* scalar = nullptr;
    object->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&scalar));
    scalar->Release();
    return scalar;
}

TEST_F(SerialBlocksTest, TwoInputsOnOneModeBothOutputEveryReceivedByte) {
    auto first = Block(CLSID_SerialInput);
    auto second = Block(CLSID_SerialInput);
    ASSERT_EQ(Run(*first), S_OK);
    ASSERT_EQ(Run(*second), S_OK);
    for (unsigned char byte : {'A', '\0', '\xfe'}) {
        ASSERT_TRUE(pty.Send(std::string(1, static_cast<char>(byte))));
        for (GenericHost* host : {first.get(), second.get()}) {
            ASSERT_TRUE(WakeAndExecute(*host));
            EXPECT_EQ(OutputValue(*host), byte);
        }
    }
    EXPECT_EQ(first->scheduler.Published(0).size(), 3u);
    // Another mode on the same port is refused while the inputs hold it.
    auto output = Block(CLSID_SerialOutput, "19200,n,8,1");
    EXPECT_EQ(output->Init(), E_FAIL);
    EXPECT_EQ(output->manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "COutput::Init -- Failed to open serial device: device is in use\n"});
    output->Done();
    End(*first);
    End(*second);
}

TEST_F(SerialBlocksTest, PortsThatCannotOpenFailInitWithTheBlocksMessage) {
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(1, "/dev/no-such-serial-device"));
    struct Case {
        CLSID clsid;
        const char* mode;
        const char* message;
    };
    // The system's reason follows the block's text.
    const std::string missing = ": /dev/no-such-serial-device: No such file or directory\n";
    const Case cases[] = {
        {CLSID_SerialInput, "9600,n,8,1", "CInput::Init -- Failed to open serial device"},
        {CLSID_SerialOutput, "9600,n,8,1", "COutput::Init -- Failed to open serial device"},
        {CLSID_SerialStringOutput, "9600,n,8,1",
         "CStringOutput::Init -- Failed to open serial device"},
    };
    for (const Case& c : cases) {
        auto host = Block(c.clsid, c.mode);
        EXPECT_EQ(host->Init(), E_FAIL);
        EXPECT_EQ(host->manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{c.message + missing});
        host->Done();
    }
    // A mode that does not parse, on a device that exists.
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(1, pty.path()));
    auto host = Block(CLSID_SerialInput, "9600,n,8,7");
    EXPECT_EQ(host->Init(), E_FAIL);
    EXPECT_EQ(host->manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"CInput::Init -- Failed to open serial device: the mode "
                                       "\"9600,n,8,7\" is not a serial mode this device takes\n"});
    host->Done();
}

TEST_F(SerialBlocksTest, OutputSendsTheLowByteOfValidIntegers) {
    auto host = Block(CLSID_SerialOutput);
    IDTScalar* source = ScalarSource(*host);
    ASSERT_EQ(host->Check(), S_OK);
    ASSERT_EQ(Run(*host), S_OK);
    source->SetIntValue(321);
    ASSERT_EQ(host->Execute(), S_OK);
    source->SetValidFlag(FALSE);
    ASSERT_EQ(host->Execute(), S_OK);
    source->SetIntValue(-1);
    ASSERT_EQ(host->Execute(), S_OK);
    EXPECT_EQ(pty.ReceiveText(2), "A\xff");
    End(*host);
}

TEST_F(SerialBlocksTest, OutputRefusesARealSource) {
    auto host = Block(CLSID_SerialOutput);
    ScalarSource(*host, true);
    EXPECT_EQ(host->Check(), E_FAIL);
    EXPECT_EQ(host->manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Serial.Output::Check -- Input data must be integer\n"});
}

TEST_F(SerialBlocksTest, StringOutputSpacesStringsAndTheirCharacters) {
    auto host = Block(CLSID_SerialStringOutput);
    ASSERT_EQ(host->SetInt(kInterbyteDelay, 10), S_OK);
    ASSERT_EQ(host->SetInt(kInterstringDelay, 100), S_OK);
    auto* source = host->scheduler.SetInput(0, CLSID_DTString);
    ASSERT_EQ(Run(*host), S_OK);
    const auto start = std::chrono::steady_clock::now();
    for (const char* text : {"AB", "", "CD"}) {
        gentest::SetStringValue(source, text);
        ASSERT_EQ(host->Execute(), S_OK);
    }
    const auto got = pty.Receive(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(std::string({got[0].byte, got[1].byte, got[2].byte, got[3].byte}), "ABCD");
    // The delays add up behind the first byte: 10, then 100 more, then 10 more.
    EXPECT_GE(MsSince(start, got[1]), 10);
    EXPECT_GE(MsSince(start, got[2]), 110);
    EXPECT_GE(MsSince(start, got[3]), 120);
    End(*host);
}

// Two StringOutput blocks on one port, each on a thread of its own as on two schedulers, send
// their strings at the same time: every string arrives whole.
TEST_F(SerialBlocksTest, TwoStringOutputsOnOnePortNeverCutIntoEachOthersStrings) {
    const std::string tokens[] = {"<" + std::string(30, 'a') + ">",
                                  "(" + std::string(30, 'b') + ")"};
    constexpr int kStrings = 200;
    std::unique_ptr<GenericHost> blocks[2];
    IZontaraDatatype* sources[2] = {};
    for (int i = 0; i < 2; ++i) {
        blocks[i] = Block(CLSID_SerialStringOutput);
        ASSERT_EQ(blocks[i]->SetInt(kStringQueue, 0), S_OK);  // unbounded: nothing is dropped
        sources[i] = blocks[i]->scheduler.SetInput(0, CLSID_DTString);
        gentest::SetStringValue(sources[i], tokens[i]);
        ASSERT_EQ(Run(*blocks[i]), S_OK);
    }
    // Both meet before every string, so their sends overlap each time.
    std::barrier meet(2);
    std::vector<std::thread> senders;
    for (int i = 0; i < 2; ++i) {
        senders.emplace_back([&, i] {
            for (int k = 0; k < kStrings; ++k) {
                meet.arrive_and_wait();
                EXPECT_EQ(blocks[i]->Execute(), S_OK);
            }
        });
    }
    const std::size_t size = tokens[0].size();
    const std::string got = pty.ReceiveText(2 * kStrings * size);
    for (std::thread& t : senders) {
        t.join();
    }
    ASSERT_EQ(got.size(), 2 * kStrings * size);
    int counts[2] = {0, 0};
    for (std::size_t at = 0; at < got.size(); at += size) {
        const std::string piece = got.substr(at, size);
        ASSERT_TRUE(piece == tokens[0] || piece == tokens[1])
            << "cut at byte " << at << ": " << piece;
        ++counts[piece == tokens[0] ? 0 : 1];
    }
    EXPECT_EQ(counts[0], kStrings);
    EXPECT_EQ(counts[1], kStrings);
    End(*blocks[0]);
    End(*blocks[1]);
}

TEST_F(SerialBlocksTest, ANewQueueLengthWhileRunningBoundsTheQueueAtOnce) {
    auto host = Block(CLSID_SerialOutput);
    ASSERT_EQ(host->SetInt(kInterbyteDelay, 300), S_OK);
    IDTScalar* source = ScalarSource(*host);
    ASSERT_EQ(Run(*host), S_OK);
    ASSERT_EQ(host->SetInt(kOutputQueue, 2), S_OK);
    source->SetIntValue('0');
    ASSERT_EQ(host->Execute(), S_OK);
    ASSERT_EQ(pty.ReceiveText(1), "0");
    for (char c : std::string("12345")) {
        source->SetIntValue(c);
        ASSERT_EQ(host->Execute(), S_OK);
    }
    EXPECT_EQ(pty.ReceiveText(2), "12");
    source->SetIntValue('z');
    ASSERT_EQ(host->Execute(), S_OK);
    EXPECT_EQ(pty.ReceiveText(1), "z");
    End(*host);
}

TEST_F(SerialBlocksTest, AVanishedDeviceIsReportedOnceAndTheBlockKeepsRunning) {
    auto host = Block(CLSID_SerialInput);
    ASSERT_EQ(Run(*host), S_OK);
    pty.CloseMaster();
    ASSERT_TRUE(WakeAndExecute(*host));
    ASSERT_EQ(host->Execute(), S_OK);
    const auto errors = host->manager.Texts(ZTRM_ERROR_LEVEL);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("CInput::Execute -- Serial device COM1 lost: ", 0), 0u) << errors[0];
    EXPECT_TRUE(host->scheduler.Published(0).empty());
    End(*host);
}

}  // namespace
