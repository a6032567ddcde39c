// Through the ALSA sequencer: the test makes a client with two ports of its own (one it writes
// from, one it reads at) and the layer connects to them by name, as a user's patchbay would.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/midi_device.h"

namespace ztr::midi {
namespace {

constexpr const char kSequencerNode[] = "/dev/snd/seq";

class AlsaSequencer : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kSequencerNode, R_OK | W_OK) != 0) {
            GTEST_SKIP() << "no ALSA sequencer on this machine (" << kSequencerNode
                         << " is missing or not usable)";
        }
        ASSERT_GE(snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_DUPLEX, 0), 0);
        snd_seq_set_client_name(m_seq, "ZontaraTestPeer");
        m_source = snd_seq_create_simple_port(
            m_seq, "source", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        m_sink = snd_seq_create_simple_port(
            m_seq, "sink", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        ASSERT_GE(m_source, 0);
        ASSERT_GE(m_sink, 0);
    }
    void TearDown() override {
        if (m_seq != nullptr) {
            snd_seq_close(m_seq);
        }
    }

    snd_seq_t* m_seq = nullptr;
    int m_source = -1;
    int m_sink = -1;
};

TEST_F(AlsaSequencer, PortsAreListedByClientAndPortName) {
    const auto inputs = InputPorts();
    const auto outputs = OutputPorts();
    auto named = [](const std::vector<PortInfo>& ports, const char* name) {
        return std::any_of(ports.begin(), ports.end(),
                           [&](const PortInfo& port) { return port.name == name; });
    };
    EXPECT_TRUE(named(inputs, "alsa:ZontaraTestPeer:source"));
    EXPECT_TRUE(named(outputs, "alsa:ZontaraTestPeer:sink"));
}

TEST_F(AlsaSequencer, AVirtualPortFeedsAnInput) {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<ShortMessage> received;
    std::string error;
    auto input = OpenInput(
        "alsa:ZontaraTestPeer:source",
        [&](const ShortMessage& message) {
            std::lock_guard<std::mutex> guard(lock);
            received.push_back(message);
            arrived.notify_all();
        },
        &error);
    ASSERT_NE(input, nullptr) << error;
    ASSERT_TRUE(input->Start());
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(m_source));
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    snd_seq_ev_set_noteon(&event, 9, 60, 100);
    ASSERT_GE(snd_seq_event_output_direct(m_seq, &event), 0);
    std::unique_lock<std::mutex> guard(lock);
    arrived.wait_for(guard, std::chrono::seconds(5), [&] { return !received.empty(); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].status, 0x99);
    EXPECT_EQ(received[0].data1, 60);
    EXPECT_EQ(received[0].data2, 100);
}

TEST_F(AlsaSequencer, AnOutputReachesAVirtualPort) {
    std::string error;
    auto output = OpenOutput("alsa:ZontaraTestPeer:sink", &error);
    ASSERT_NE(output, nullptr) << error;
    ASSERT_EQ(output->SendShort(0xB2, 7, 100), SendResult::Sent);
    snd_seq_event_t* event = nullptr;
    ASSERT_GE(snd_seq_event_input(m_seq, &event), 0);
    ASSERT_EQ(event->type, SND_SEQ_EVENT_CONTROLLER);
    EXPECT_EQ(event->data.control.channel, 2);
    EXPECT_EQ(event->data.control.param, 7u);
    EXPECT_EQ(event->data.control.value, 100);
}

// The peer's port going away ends the subscription: the input reports it once and stays silent.
TEST_F(AlsaSequencer, ASourceThatGoesAwayIsReportedOnce) {
    std::mutex lock;
    std::condition_variable lost;
    std::vector<std::string> losses;
    std::string error;
    auto input = OpenInput(
        "alsa:ZontaraTestPeer:source", [](const ShortMessage&) {}, &error,
        [&](const std::string& why) {
            std::lock_guard<std::mutex> guard(lock);
            losses.push_back(why);
            lost.notify_all();
        });
    ASSERT_NE(input, nullptr) << error;
    ASSERT_TRUE(input->Start());
    ASSERT_GE(snd_seq_delete_simple_port(m_seq, m_source), 0);
    m_source = -1;
    {
        std::unique_lock<std::mutex> guard(lock);
        lost.wait_for(guard, std::chrono::seconds(5), [&] { return !losses.empty(); });
        EXPECT_EQ(losses, std::vector<std::string>{"the MIDI input port was disconnected"});
    }
    EXPECT_EQ(input->Error(), "the MIDI input port was disconnected");
    input->Stop();
    EXPECT_FALSE(input->Start());
}

}  // namespace
}  // namespace ztr::midi
