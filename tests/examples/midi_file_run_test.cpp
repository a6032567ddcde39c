// midi_file.ztr as a user runs it: in a folder holding a tune.mid made by mido, locked and
// started, it plays the tune's Note On messages, in order and in a loop, to the MIDI loopback
// port, where the test listens as a synthesizer would, and shows their note numbers in the
// message bar.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "examples_support.h"
#include "platform/midi/midi_device.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

using Message = std::array<int, 3>;

using MidiFileRunTest = ExamplesTest;

TEST_F(MidiFileRunTest, PlaysTheNoteOnMessagesOfTheTuneInALoop) {
    TempFolder folder;
    const std::string tune = folder.Path() + "/tune.mid";
    ASSERT_EQ(
        std::system(
            (std::string(ZTR_MIDO_PYTHON) + " " + ZTR_MIDO_SCRIPT + " write tune " + tune).c_str()),
        0)
        << "the mido oracle did not answer (python3-mido missing; the test command installs it)";

    std::mutex lock;
    std::vector<Message> received;
    auto port = ztr::midi::OpenInput(
        "loopback",
        [&](const ztr::midi::ShortMessage& m) {
            std::lock_guard<std::mutex> guard(lock);
            received.push_back({m.status, m.data1, m.data2});
        },
        nullptr);
    ASSERT_NE(port, nullptr);
    port->Start();
    const auto count = [&] {
        std::lock_guard<std::mutex> guard(lock);
        return received.size();
    };

    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    std::string error;
    std::unique_ptr<CPatchView> pView =
        ztr::LoadPatchFile(ExamplesFolder() + "/midi_file.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    const bool bPlayed = bStarted && WaitUntil([&] { return count() >= 10; });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    std::filesystem::current_path(before);
    port->Stop();
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bPlayed) << sink.Text();

    std::lock_guard<std::mutex> guard(lock);
    const std::vector<Message> pass = {
        {0x90, 60, 100}, {0x90, 62, 100}, {0x90, 64, 100}, {0x90, 65, 100}, {0x90, 67, 0}};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(received[i], pass[i % pass.size()]) << "message " << i;
    }
    // The note numbers shown in the message bar, in the order played.
    const std::string text = sink.Text();
    std::size_t at = 0;
    for (const char* note : {"60", "62", "64", "65", "67"}) {
        at = text.find(note, at);
        ASSERT_NE(at, std::string::npos) << note << " not in " << text;
    }
}

}  // namespace
}  // namespace examplestest
