#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/midi/midi_device.h"

namespace ztr::midi {
namespace {

// What an input port received, waited for without a time limit of the test's own making.
class Received {
public:
    ShortMessageCallback Callback() {
        return [this](const ShortMessage& message) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_messages.push_back(message);
            m_arrived.notify_all();
        };
    }
    std::vector<ShortMessage> WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::seconds(10),
                           [&] { return m_messages.size() >= count; });
        return m_messages;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<ShortMessage> m_messages;
};

TEST(MidiDevices, OwnPortsComeFirst) {
    for (const auto& ports : {InputPorts(), OutputPorts()}) {
        ASSERT_GE(ports.size(), 2u);
        EXPECT_EQ(ports[0].name, "null");
        EXPECT_EQ(ports[1].name, "loopback");
    }
}

TEST(MidiDevices, UnknownNamesAreRefusedWithTheirName) {
    std::string error;
    EXPECT_EQ(OpenOutput("nowhere", &error), nullptr);
    EXPECT_NE(error.find("\"nowhere\""), std::string::npos);
    Received received;
    EXPECT_EQ(OpenInput("loopback:", received.Callback(), &error), nullptr);
}

TEST(MidiDevices, LoopbackDeliversInOrderToStartedInputsOnly) {
    Received started;
    Received idle;
    auto input = OpenInput("loopback:order", started.Callback(), nullptr);
    auto other = OpenInput("loopback:order", idle.Callback(), nullptr);
    auto output = OpenOutput("loopback:order", nullptr);
    ASSERT_TRUE(input && other && output);
    ASSERT_TRUE(input->Start());
    for (std::uint8_t n = 0; n < 50; ++n) {
        EXPECT_EQ(output->SendShort(0x90, n, 100), SendResult::Sent);
    }
    const auto messages = started.WaitFor(50);
    ASSERT_EQ(messages.size(), 50u);
    for (std::uint8_t n = 0; n < 50; ++n) {
        EXPECT_EQ(messages[n].status, 0x90);
        EXPECT_EQ(messages[n].data1, n);
        EXPECT_EQ(messages[n].data2, 100);
    }
    input->Stop();
    EXPECT_EQ(output->SendShort(0x80, 1, 0), SendResult::Sent);
    EXPECT_TRUE(idle.WaitFor(0).empty());
}

TEST(MidiDevices, PairsAreSeparate) {
    Received received;
    auto input = OpenInput("loopback:a", received.Callback(), nullptr);
    auto elsewhere = OpenOutput("loopback:b", nullptr);
    auto here = OpenOutput("loopback:a", nullptr);
    input->Start();
    elsewhere->SendShort(0xB0, 7, 1);
    here->SendShort(0xB0, 7, 2);
    const auto messages = received.WaitFor(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].data2, 2);
}

TEST(MidiDevices, LongMessagesAreBoundedAndKeptWhole) {
    auto output = OpenOutput("loopback:sysex", nullptr);
    const std::vector<std::uint8_t> tooLong(kMostLongMessageBytes + 1, 0x41);
    const std::uint8_t abc[] = {0x41, 0x42, 0x43};
    EXPECT_EQ(output->SendLong(abc, 0, std::chrono::milliseconds(100)), SendResult::Failed);
    EXPECT_EQ(output->SendLong(tooLong.data(), tooLong.size(), std::chrono::milliseconds(100)),
              SendResult::Failed);
    EXPECT_EQ(output->SendLong(abc, 3, std::chrono::milliseconds(100)), SendResult::Sent);
    const auto sent = LoopbackLongMessages("sysex");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::vector<std::uint8_t>(abc, abc + 3));
}

TEST(MidiDevices, NullDeviceTakesEverythingAndGivesNothing) {
    Received received;
    auto input = OpenInput("null", received.Callback(), nullptr);
    auto output = OpenOutput("null", nullptr);
    ASSERT_TRUE(input && output);
    EXPECT_TRUE(input->Start());
    EXPECT_EQ(output->SendShort(0x90, 60, 1), SendResult::Sent);
    input->Stop();
    EXPECT_TRUE(received.WaitFor(0).empty());
}

TEST(MidiDevices, DefaultOutputFollowsTheSetting) {
    setenv(kDefaultOutputSetting, "loopback:mapper", 1);
    EXPECT_EQ(DefaultOutputName(), "loopback:mapper");
    unsetenv(kDefaultOutputSetting);
    EXPECT_FALSE(DefaultOutputName().empty());
}

}  // namespace
}  // namespace ztr::midi
