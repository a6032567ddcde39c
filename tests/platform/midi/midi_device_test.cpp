#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/midi_device.h"

namespace ztr::midi {
namespace {

// What an input port received, and the losses it reported, waited for without a time limit of
// the test's own making. Held, its call-back keeps each message until Release.
class Received {
public:
    explicit Received(bool held = false) : m_held(held) {}
    ~Received() { Release(); }

    ShortMessageCallback Callback() {
        return [this](const ShortMessage& message) {
            std::unique_lock<std::mutex> lock(m_lock);
            m_messages.push_back(message);
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_held; });
        };
    }
    PortLostCallback Lost() {
        return [this](const std::string& why) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_losses.push_back(why);
            m_messagesBeforeLoss = m_messages.size();
            m_changed.notify_all();
        };
    }
    std::vector<ShortMessage> WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait_for(lock, std::chrono::seconds(10),
                           [&] { return m_messages.size() >= count; });
        return m_messages;
    }
    std::vector<std::string> WaitForLoss() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return !m_losses.empty(); });
        return m_losses;
    }
    std::vector<std::string> Losses() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_losses;
    }
    std::size_t MessagesBeforeLoss() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_messagesBeforeLoss;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held = false;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<ShortMessage> m_messages;
    std::vector<std::string> m_losses;
    std::size_t m_messagesBeforeLoss = 0;
    bool m_held;
};

std::vector<int> FirstBytes(const std::vector<ShortMessage>& messages) {
    std::vector<int> bytes;
    for (const ShortMessage& m : messages) {
        bytes.push_back(m.data1);
    }
    return bytes;
}

constexpr const char kDisconnected[] = "the MIDI input port was disconnected";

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

// A side whose reader is stuck fills up as a real port's queue does: what it has no room for
// it refuses, the sender hears Busy and the other sides still take it; a long message waits for
// room, for its time-out at most.
TEST(LoopbackFaults, AFullSideRefusesWhatItHasNoRoomForAndTheOthersTakeIt) {
    SetLoopbackQueueLimit("full", 2);
    Received stuck(true);
    Received other;
    auto stuckPort = OpenInput("loopback:full", stuck.Callback(), nullptr);
    auto otherPort = OpenInput("loopback:full", other.Callback(), nullptr);
    auto output = OpenOutput("loopback:full", nullptr);
    ASSERT_TRUE(stuckPort && otherPort && output);
    ASSERT_TRUE(stuckPort->Start());
    ASSERT_TRUE(otherPort->Start());
    const std::uint8_t abc[] = {0x41, 0x42, 0x43};
    const std::size_t longBefore = LoopbackLongMessages("full").size();

    EXPECT_EQ(output->SendShort(0x90, 1, 1), SendResult::Sent);
    EXPECT_EQ(output->SendShort(0x90, 2, 1), SendResult::Sent);  // the one in hand counts
    EXPECT_EQ(other.WaitFor(2).size(), 2u);                      // the other side has room again
    EXPECT_EQ(output->SendShort(0x90, 3, 1), SendResult::Busy);
    EXPECT_EQ(output->SendLong(abc, 3, std::chrono::milliseconds(20)), SendResult::Busy);
    EXPECT_EQ(LoopbackLongMessages("full").size(), longBefore);
    EXPECT_EQ(FirstBytes(other.WaitFor(3)), (std::vector<int>{1, 2, 3}));

    stuck.Release();
    EXPECT_EQ(output->SendLong(abc, 3, std::chrono::seconds(10)), SendResult::Sent);
    EXPECT_EQ(output->SendShort(0x90, 4, 1), SendResult::Sent);
    EXPECT_EQ(FirstBytes(stuck.WaitFor(3)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(LoopbackLongMessages("full").size(), longBefore + 1);
    SetLoopbackQueueLimit("full", kLoopbackQueueLimit);
}

// Disconnected, a pair's sides hand on what was sent before, then report the loss once and
// receive nothing more; a side that was not started reports it when it starts; a side opened
// later works.
TEST(LoopbackFaults, ADisconnectedSideReportsItsLossOnceAfterWhatCameBefore) {
    Received started;
    Received idle;
    auto startedPort = OpenInput("loopback:gone", started.Callback(), nullptr, started.Lost());
    auto idlePort = OpenInput("loopback:gone", idle.Callback(), nullptr, idle.Lost());
    auto output = OpenOutput("loopback:gone", nullptr);
    ASSERT_TRUE(startedPort && idlePort && output);
    ASSERT_TRUE(startedPort->Start());
    EXPECT_EQ(output->SendShort(0x90, 1, 1), SendResult::Sent);
    DisconnectLoopback("gone");

    EXPECT_EQ(started.WaitForLoss(), std::vector<std::string>{kDisconnected});
    EXPECT_EQ(started.MessagesBeforeLoss(), 1u);
    EXPECT_EQ(startedPort->Error(), kDisconnected);
    EXPECT_EQ(output->SendShort(0x90, 2, 1), SendResult::Sent);  // to no one, as to a lost peer
    EXPECT_TRUE(idle.Losses().empty());
    EXPECT_FALSE(idlePort->Start());
    EXPECT_EQ(idle.WaitForLoss(), std::vector<std::string>{kDisconnected});
    startedPort->Stop();
    EXPECT_FALSE(startedPort->Start());

    Received later;
    auto laterPort = OpenInput("loopback:gone", later.Callback(), nullptr, later.Lost());
    ASSERT_TRUE(laterPort && laterPort->Start());
    EXPECT_EQ(output->SendShort(0x90, 3, 1), SendResult::Sent);
    EXPECT_EQ(FirstBytes(later.WaitFor(1)), std::vector<int>{3});
    laterPort->Stop();
    idlePort->Stop();
    EXPECT_EQ(FirstBytes(started.WaitFor(1)), std::vector<int>{1});
    EXPECT_EQ(started.Losses().size(), 1u);
    EXPECT_TRUE(idle.WaitFor(0).empty());
    EXPECT_TRUE(later.Losses().empty());
}

TEST(MidiDevices, DefaultOutputFollowsTheSetting) {
    setenv(kDefaultOutputSetting, "loopback:mapper", 1);
    EXPECT_EQ(DefaultOutputName(), "loopback:mapper");
    unsetenv(kDefaultOutputSetting);
    EXPECT_FALSE(DefaultOutputName().empty());
}

}  // namespace
}  // namespace ztr::midi
