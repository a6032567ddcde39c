// midi_file.ztr as a user runs it: in a folder holding a tune.mid made by mido, locked and
// started, it plays the tune's notes, in order and in a loop, to the MIDI loopback
// port, where the test listens as a synthesizer would, and shows their note numbers in the
// message bar.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

#include "examples_support.h"
#include "platform/midi/midi_device.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"

namespace examplestest {
namespace {

using Message = std::array<int, 3>;

// What reaches the MIDI loopback port, heard as a synthesizer would.
class Listener {
public:
    Listener()
        : m_port(ztr::midi::OpenInput(
              "loopback",
              [this](const ztr::midi::ShortMessage& m) {
                  std::lock_guard<std::mutex> guard(m_lock);
                  m_received.push_back({m.status, m.data1, m.data2});
              },
              nullptr)) {
        if (m_port != nullptr)
            m_port->Start();
    }
    ~Listener() {
        if (m_port != nullptr)
            m_port->Stop();
    }
    bool Open() const { return m_port != nullptr; }
    std::vector<Message> Received() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_received;
    }
    std::size_t Count() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_received.size();
    }

private:
    std::mutex m_lock;
    std::vector<Message> m_received;
    std::unique_ptr<ztr::midi::InputPort> m_port;
};

using MidiFileRunTest = ExamplesTest;

// The tune as most files hold it, its notes ended by Note On messages of velocity 0 in running
// status: only the notes are played and shown, each once a pass.
TEST_F(MidiFileRunTest, PlaysTheNotesOfTheTuneInALoop) {
    TempFolder folder;
    const std::string tune = folder.Path() + "/tune.mid";
    ASSERT_EQ(std::system((std::string(ZTR_MIDO_PYTHON) + " " + ZTR_MIDO_SCRIPT +
                           " write tune_note_on_ends " + tune)
                              .c_str()),
              0)
        << "the mido oracle did not answer (python3-mido missing; the test command installs it)";

    Listener listener;
    ASSERT_TRUE(listener.Open());
    ASSERT_TRUE(RunExample("midi_file.ztr", folder.Path(), [&] { return listener.Count() >= 10; }));

    const std::vector<Message> received = listener.Received();
    const std::vector<Message> pass = {
        {0x90, 60, 100}, {0x90, 62, 100}, {0x90, 64, 100}, {0x90, 65, 100}};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(received[i], pass[i % pass.size()]) << "message " << i;
    }
    // The note numbers shown in the message bar, in the order played, each once a pass: the
    // first two passes show eight numbers before a third pass begins.
    const std::string text = sink.Text();
    std::size_t at = 0;
    for (const char* note : {"60", "62", "64", "65", "60", "62", "64", "65"}) {
        at = text.find(note, at);
        ASSERT_NE(at, std::string::npos) << note << " not in " << text;
        ++at;
    }
    EXPECT_EQ(text.find("67"), std::string::npos) << text;
}

// A file whose notes are all at time 0 arrives whole with every step of the clock, far faster
// than it plays: the player's queue stops at its bound with one warning, and plays on.
TEST_F(MidiFileRunTest, ABurstFileFillsThePlayersQueueOnlyToItsBound) {
    TempFolder folder;
    constexpr int kNotes = 20000;  // under a third of the bound: full after a few clock steps
    std::string track = {0, char(0x90), 60, 64};
    for (int i = 1; i < kNotes; ++i) {
        track += {0, char(48 + i % 24), 64};  // running status
    }
    auto be32 = [](std::size_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::ofstream(folder.Path() + "/tune.mid", std::ios::binary)
        << std::string("MThd") << be32(6) << std::string{0, 0, 0, 1, 0, 96} << "MTrk"
        << be32(track.size()) << track;

    Listener listener;
    ASSERT_TRUE(listener.Open());
    const char* const kWarning = "commands wait to be played, the most it holds";
    int queued = -1;
    // A few seconds of play after the queue filled.
    std::size_t heardWhenFull = 0;
    ASSERT_TRUE(RunExample(
        "midi_file.ztr", folder.Path(),
        [&] {
            if (heardWhenFull == 0 && sink.Text().find(kWarning) != std::string::npos)
                heardWhenFull = listener.Count() + 1;
            return heardWhenFull != 0 && listener.Count() >= heardWhenFull + 2000;
        },
        [&](CPatchView& view) {
            for (CObjectView* pObject : view.GetObjects()) {
                auto* pBlock = dynamic_cast<CBlockView*>(pObject);
                if (pBlock == nullptr || pBlock->GetBlockInstance()->GetName() != "BufferToMessage")
                    continue;
                CBlockInstance* pInstance = pBlock->GetBlockInstance();
                CParamValue value;
                if (pInstance->RefreshParamFromBlock(1) == S_OK &&
                    pInstance->GetParam(1, &value) == S_OK)
                    queued = value.GetInt();
            }
        }));
    EXPECT_GT(queued, 65536 - kNotes);
    EXPECT_LE(queued, 65536);
    const std::string text = sink.Text();
    const std::size_t first = text.find(kWarning);
    ASSERT_NE(first, std::string::npos) << text.substr(0, 2000);
    EXPECT_EQ(text.find(kWarning, first + 1), std::string::npos);
    // What played is the file's notes in order.
    const std::vector<Message> received = listener.Received();
    ASSERT_GE(received.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(received[i], (Message{0x90, i == 0 ? 60 : 48 + int(i % 24), 64})) << i;
    }
}

}  // namespace
}  // namespace examplestest
