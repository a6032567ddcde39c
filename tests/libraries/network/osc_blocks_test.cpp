// The OSC blocks on 127.0.0.1: liblo's oscsend into ScalarFromOSC and StringFromOSC, what
// ScalarToOSC and StringToOSC send read back by oscdump, and the receivers' matching of values to
// outputs and warnings for values of the wrong kind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "network_test_host.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace nettest {
namespace {

enum ReceiverParam { kPort, kCommand, kOutputs };
enum SenderParam { kHost, kSendPort, kSendCommand, kTypeTags, kInputs };

void OscSend(int port, const std::string& arguments) {
    const std::string command =
        "oscsend 127.0.0.1 " + std::to_string(port) + " " + arguments + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

double ScalarOf(const gentest::Publication& p) {
    double d = 0;
    std::memcpy(&d, p.serialized.data() + p.serialized.size() - 8, 8);
    return d;
}

class ReceiverTest : public ::testing::Test {
protected:
    void Open(REFCLSID clsid, int outputs) {
        m_host = std::make_unique<gentest::GenericHost>(clsid);
        ASSERT_EQ(m_host->SetInt(kPort, m_port), S_OK);
        ASSERT_EQ(m_host->SetText(kCommand, "/zontara/in"), S_OK);
        ASSERT_EQ(m_host->SetInt(kOutputs, outputs), S_OK);
        m_host->Connect();
        ASSERT_EQ(m_host->Init(), S_OK);
    }
    void TearDown() override {
        if (m_host) {
            EXPECT_EQ(m_host->Done(), S_OK);
        }
    }
    int m_port = FreePort(SOCK_DGRAM);
    std::unique_ptr<gentest::GenericHost> m_host;
};

TEST_F(ReceiverTest, ScalarsFromOscsendFillOutputsInOrder) {
    Open(CLSID_NetScalarFromOSC, 3);
    OscSend(m_port, "/zontara/in fi 2.5 7");
    ASSERT_TRUE(StepUntil(*m_host, [&] { return m_host->scheduler.Published(1).size() == 1; }));
    EXPECT_EQ(ScalarOf(m_host->scheduler.Published(0)[0]), 2.5);
    EXPECT_EQ(ScalarOf(m_host->scheduler.Published(1)[0]), 7.0);  // an integer as a double
    EXPECT_TRUE(m_host->scheduler.Published(2).empty());
    // A string is dropped with its warning; the number beside it still arrives.
    OscSend(m_port, "/zontara/in sf text 1.5");
    OscSend(m_port, "/other fff 1 2 3");
    ASSERT_TRUE(StepUntil(*m_host, [&] { return m_host->scheduler.Published(0).size() == 2; }));
    EXPECT_EQ(ScalarOf(m_host->scheduler.Published(0)[1]), 1.5);
    const auto messages = m_host->manager.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Received OSC packet containing a string, while waiting for a number: dropped\n");
}

TEST_F(ReceiverTest, StringsFromOscsend) {
    Open(CLSID_NetStringFromOSC, 1);
    OscSend(m_port, "/zontara/in isf 3 hello 0.5");
    ASSERT_TRUE(StepUntil(*m_host, [&] { return m_host->scheduler.Published(0).size() == 1; }));
    EXPECT_EQ(gentest::TextOf(m_host->scheduler.Published(0)[0]), "hello");
    EXPECT_EQ(Texts(m_host->manager),
              (std::vector<std::string>{
                  "Received OSC packet containing an integer, while waiting for a string: "
                  "dropped\n",
                  "Received OSC packet containing a floating point number, while waiting for a "
                  "string: dropped\n"}));
}

TEST_F(ReceiverTest, SecondBlockOnTheSameAddressIsRefused) {
    Open(CLSID_NetScalarFromOSC, 1);
    gentest::GenericHost second(CLSID_NetStringFromOSC);
    ASSERT_EQ(second.SetInt(kPort, m_port), S_OK);
    ASSERT_EQ(second.SetText(kCommand, "/zontara/in"), S_OK);
    second.Connect();
    EXPECT_EQ(second.Init(), E_FAIL);
    EXPECT_EQ(Texts(second.manager),
              std::vector<std::string>{"Another block is already waiting for the '/zontara/in' "
                                       "command"});
    // Another port takes the same address.
    ASSERT_EQ(second.SetInt(kPort, FreePort(SOCK_DGRAM)), S_OK);
    EXPECT_EQ(second.Init(), S_OK);
    EXPECT_EQ(second.Done(), S_OK);
}

// oscdump on a free port for three seconds, its lines without their time tags.
class Dump {
public:
    explicit Dump(int port) {
        const std::string command = "timeout 3 oscdump -L " + std::to_string(port) + " 2>&1";
        m_pipe = ::popen(command.c_str(), "r");
        // oscdump must be listening before anything is sent to it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::string Lines() {
        std::string out;
        char line[512];
        while (std::fgets(line, sizeof line, m_pipe) != nullptr) {
            // Each line begins with the message's time tag.
            const char* space = std::strchr(line, ' ');
            out += space != nullptr ? space + 1 : line;
        }
        ::pclose(m_pipe);
        return out;
    }

private:
    FILE* m_pipe;
};

TEST(SenderTest, OscdumpReadsWhatTheSendersSend) {
    const int port = FreePort(SOCK_DGRAM);
    Dump dump(port);

    gentest::GenericHost scalars(CLSID_NetScalarToOSC);
    ASSERT_EQ(scalars.SetText(kHost, "127.0.0.1"), S_OK);
    ASSERT_EQ(scalars.SetInt(kSendPort, port), S_OK);
    ASSERT_EQ(scalars.SetText(kSendCommand, "/zontara/out"), S_OK);
    ASSERT_EQ(scalars.SetInt(kInputs, 2), S_OK);
    scalars.Connect();
    IDTScalar* three = nullptr;
    scalars.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(false))
        ->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&three));
    IDTScalar* half = nullptr;
    scalars.scheduler.SetInput(1, CLSID_DTScalar, gentest::ScalarInitData(true))
        ->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&half));
    three->SetIntValue(3);
    half->SetDoubleValue(0.5);
    ASSERT_EQ(scalars.Execute(), S_OK);

    gentest::GenericHost strings(CLSID_NetStringToOSC);
    ASSERT_EQ(strings.SetText(kHost, "localhost"), S_OK);
    ASSERT_EQ(strings.SetInt(kSendPort, port), S_OK);
    ASSERT_EQ(strings.SetText(kSendCommand, "/zontara/text"), S_OK);
    strings.Connect();
    gentest::SetStringValue(strings.scheduler.SetInput(0, CLSID_DTString), "a b");
    ASSERT_EQ(strings.Execute(), S_OK);

    EXPECT_EQ(dump.Lines(), "/zontara/out if 3 0.500000\n/zontara/text s \"a b\"\n");
    three->Release();
    half->Release();
}

TEST(SenderTest, UnresolvedHostFailsTheStep) {
    gentest::GenericHost strings(CLSID_NetStringToOSC);
    ASSERT_EQ(strings.SetText(kHost, "no-such-host.invalid"), S_OK);
    ASSERT_EQ(strings.SetInt(kSendPort, 9), S_OK);
    strings.Connect();
    gentest::SetStringValue(strings.scheduler.SetInput(0, CLSID_DTString), "x");
    EXPECT_EQ(strings.Execute(), E_FAIL);
    ASSERT_EQ(strings.manager.Messages().size(), 1u);
    EXPECT_EQ(strings.manager.Messages()[0].text.rfind("CStringToOSC::Execute -- Error ", 0), 0u);
}

}  // namespace
}  // namespace nettest
