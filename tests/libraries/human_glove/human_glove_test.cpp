// The HumanGlove block polling a glove that the test plays on a pty: the reply's decoding, the
// calibration and its clamping, the port choice, and a glove that answers short or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "generic_host.h"
#include "glove_clsids.h"
#include "glove_protocol.h"
#include "platform/serial/serial_devices.h"
#include "pty_pair.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kCalibration = 0, kUseCalibration = 1, kPort = 2, kPoll = 3 };

// The reply bytes of a sensor value, as the glove sends them.
void Encode(GloveReply& reply, int sensor, int value) {
    reply[2 * sensor] = static_cast<std::uint8_t>(value >> 4);
    reply[2 * sensor + 1] = static_cast<std::uint8_t>((value & 0xF) << 4 | 0x5);
}

TEST(GloveProtocol, SensorWordsDecodeToTwelveBits) {
    GloveReply reply{};
    reply[0] = 0xAB;
    reply[1] = 0xC3;
    EXPECT_EQ(DecodeSensor(reply, 0), 0xABC);
    for (int value : {0, 1, 15, 16, 2748, 4095}) {
        Encode(reply, 5, value);
        EXPECT_EQ(DecodeSensor(reply, 5), value);
    }
}

// A glove on a pty: answers each poll byte with the reply it holds now (or a part of it).
class FakeGlove {
public:
    explicit FakeGlove(PtyPair& pty) : m_pty(pty), m_thread([this] { Run(); }) {}
    ~FakeGlove() {
        m_stop.store(true);
        m_thread.join();
    }
    // Every sensor at `value`, sensor 0 at `first`.
    void Hold(int value, int first) {
        GloveReply reply{};
        for (int i = 0; i < kGloveSensors; ++i) {
            Encode(reply, i, i == 0 ? first : value);
        }
        std::lock_guard<std::mutex> guard(m_lock);
        m_reply = reply;
    }
    void AnswerBytes(std::size_t count) { m_answerBytes.store(count); }
    int Polls() const { return m_polls.load(); }

private:
    void Run() {
        while (!m_stop.load()) {
            pollfd fd{m_pty.master(), POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0) {
                continue;
            }
            char c = 0;
            if (read(m_pty.master(), &c, 1) != 1 || c != 'A') {
                continue;
            }
            ++m_polls;
            GloveReply reply;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                reply = m_reply;
            }
            [[maybe_unused]] const ssize_t n =
                write(m_pty.master(), reply.data(), m_answerBytes.load());
        }
    }

    PtyPair& m_pty;
    std::mutex m_lock;
    GloveReply m_reply{};
    std::atomic<std::size_t> m_answerBytes{kGloveReplyBytes};
    std::atomic<int> m_polls{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class HumanGloveTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(ztr::serial::SetSerialDevicePath(1, pty.path()));
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTString);
        ASSERT_EQ(host.SetInt(kPoll, 1), S_OK);
    }
    void TearDown() override {
        host.Stop();
        host.Done();
        ztr::serial::SetSerialDevicePath(1, "");
    }
    int Element(int output, int sensor) {
        IDTMatrix* matrix = nullptr;
        host.scheduler.Output(output)->QueryInterface(IID_IDTMatrix,
                                                      reinterpret_cast<void**>(&matrix));
        matrix->Release();
        int value = -1;
        matrix->GetIntValue(sensor, 0, &value);
        return value;
    }
    // One poll with sensor 0 at `first`; Data's sensor 0 afterwards.
    int PollWith(int first) {
        glove.Hold(1000, first);
        EXPECT_EQ(host.Execute(), S_OK);
        return Element(0, 0);
    }

    PtyPair pty;
    FakeGlove glove{pty};
    GenericHost host{CLSID_HumanGlove};
};

TEST_F(HumanGloveTest, APollOutputsTheTwentyFourSensors) {
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    EXPECT_EQ(PollWith(2748), 2748);
    EXPECT_EQ(Element(0, 23), 1000);
    EXPECT_EQ(glove.Polls(), 1);
    // Without polling the glove hears nothing and the last reply stays.
    ASSERT_EQ(host.SetInt(kPoll, 0), S_OK);
    EXPECT_EQ(PollWith(7), 2748);
    EXPECT_EQ(glove.Polls(), 1);
    EXPECT_EQ(host.Info()->iMaxNumInstances, 1);
}

TEST_F(HumanGloveTest, CalibrationRecordsTheRangeAndClampsTheOutputToIt) {
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    // Before any calibrating pass the raw values pass.
    ASSERT_EQ(host.SetInt(kUseCalibration, 1), S_OK);
    EXPECT_EQ(PollWith(20), 20);
    ASSERT_EQ(host.SetInt(kUseCalibration, 0), S_OK);
    ASSERT_EQ(host.SetInt(kCalibration, 1), S_OK);
    for (int sample : {100, 50, 200}) {
        PollWith(sample);
    }
    EXPECT_EQ(Element(1, 0), 50);
    EXPECT_EQ(Element(2, 0), 200);
    ASSERT_EQ(host.SetInt(kCalibration, 0), S_OK);
    ASSERT_EQ(host.SetInt(kUseCalibration, 1), S_OK);
    EXPECT_EQ(PollWith(20), 50);
    EXPECT_EQ(PollWith(250), 200);
    EXPECT_EQ(PollWith(120), 120);
    // A new start begins "Min" and "Max" afresh; the recorded range still clamps.
    host.Stop();
    ASSERT_EQ(host.Start(), S_OK);
    EXPECT_EQ(Element(1, 0), INT_MAX);
    EXPECT_EQ(Element(2, 0), INT_MIN);
    EXPECT_EQ(PollWith(250), 200);
}

TEST_F(HumanGloveTest, AGloveThatAnswersShortOrNotAtAllKeepsTheLastReplyAndIsReportedOnce) {
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    EXPECT_EQ(PollWith(300), 300);
    for (std::size_t bytes : {std::size_t{10}, std::size_t{0}}) {
        SCOPED_TRACE(bytes);
        glove.AnswerBytes(bytes);
        EXPECT_EQ(PollWith(400), 300);
    }
    EXPECT_EQ(
        host.manager.Texts(ZTRM_WARNING_LEVEL),
        std::vector<std::string>{"CHumanGlove::Execute -- The glove did not answer in time\n"});
    // The late part of the short reply is not taken for the start of the next one.
    glove.AnswerBytes(kGloveReplyBytes);
    EXPECT_EQ(PollWith(500), 500);
    EXPECT_EQ(Element(0, 1), 1000);
}

TEST_F(HumanGloveTest, ThePortChoiceNamesTheDeviceAndAMissingOneFailsInit) {
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(1, "/dev/no-such-serial-device"));
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(3, pty.path()));
    ASSERT_EQ(host.SetInt(kPort, 2), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    host.Done();
    ASSERT_TRUE(ztr::serial::SetSerialDevicePath(3, ""));
    ASSERT_EQ(host.SetInt(kPort, 0), S_OK);
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"CHumanGlove::Init -- Cannot open Serial Port Com1\n"});
}

}  // namespace
