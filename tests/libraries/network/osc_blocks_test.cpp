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
#include <vector>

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

void SendDatagram(int port, const Bytes& bytes) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_EQ(::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address),
                       sizeof address),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// "/zontara/in" with one float argument.
Bytes FloatMessage(float value) {
    Bytes message = {'/', 'z', 'o', 'n', 't', 'a', 'r', 'a', '/', 'i', 'n', 0, ',', 'f', 0, 0};
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    for (int shift = 24; shift >= 0; shift -= 8) {
        message.push_back(static_cast<BYTE>(bits >> shift));
    }
    return message;
}

// `element` inside `depth` bundles, one in the other.
Bytes Nested(Bytes element, int depth) {
    for (int level = 0; level < depth; ++level) {
        Bytes bundle = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1};
        const auto size = static_cast<uint32_t>(element.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            bundle.push_back(static_cast<BYTE>(size >> shift));
        }
        bundle.insert(bundle.end(), element.begin(), element.end());
        element = std::move(bundle);
    }
    return element;
}

// A bundle nested too deep and a datagram too large are dropped, each told once a run; what lies
// within the bound still arrives. Datagrams of one socket are parsed in order, so once the last
// value has arrived the warnings have been given.
TEST_F(ReceiverTest, DroppedDatagramsAreToldOnceARun) {
    const std::string tooDeep =
        "Received OSC bundle nested deeper than 64 levels: what lies deeper dropped\n";
    const std::string tooLarge =
        "Received OSC packet of 40000 bytes, more than the 32000 taken: dropped\n";
    Open(CLSID_NetScalarFromOSC, 1);
    auto published = [&] { return m_host->scheduler.Published(0).size(); };
    SendDatagram(m_port, Nested(FloatMessage(1.0f), 64));
    ASSERT_TRUE(StepUntil(*m_host, [&] { return published() == 1; }));
    for (int k = 0; k < 2; ++k) {
        SendDatagram(m_port, Nested(FloatMessage(2.0f), 65));
        SendDatagram(m_port, Bytes(40000, 0));
    }
    SendDatagram(m_port, FloatMessage(3.0f));
    ASSERT_TRUE(StepUntil(*m_host, [&] { return published() == 2; }));
    EXPECT_EQ(ScalarOf(m_host->scheduler.Published(0)[0]), 1.0);
    EXPECT_EQ(ScalarOf(m_host->scheduler.Published(0)[1]), 3.0);
    EXPECT_EQ(Texts(m_host->manager), (std::vector<std::string>{tooDeep, tooLarge}));

    // The next run tells them again.
    ASSERT_EQ(m_host->Done(), S_OK);
    ASSERT_EQ(m_host->Init(), S_OK);
    SendDatagram(m_port, Nested(FloatMessage(2.0f), 65));
    SendDatagram(m_port, FloatMessage(4.0f));
    ASSERT_TRUE(StepUntil(*m_host, [&] { return published() == 3; }));
    EXPECT_EQ(Texts(m_host->manager), (std::vector<std::string>{tooDeep, tooLarge, tooDeep}));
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
