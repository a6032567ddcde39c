// BufferFileReader: a file cut into buffers of one clock period, played in a loop with "End of
// file" after the last buffer.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "midi_test_host.h"
#include "temp_folder.h"
#include "zontara/datatypes/clock.h"

namespace miditest {
namespace {

using Bytes = gentest::Bytes;

Bytes ClockInit(ULONGLONG micros) {
    Bytes bytes(8);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<BYTE>(micros >> (8 * i));
    }
    return bytes;
}

// A format 0 file, division 96, no tempo event (500000 us per quarter): `events` as track data.
std::string WriteFile(const std::string& name, const Bytes& events) {
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0};
    file.push_back(static_cast<BYTE>(events.size() >> 8));
    file.push_back(static_cast<BYTE>(events.size()));
    file.insert(file.end(), events.begin(), events.end());
    const std::string path =
        (tempfolder::OwnTempFolder("ztr-midi-reader-test") / (name + ".mid")).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    return path;
}

const Command kMarker{0xFF, 0, 0, 0};

class FileReaderTest : public ::testing::Test {
protected:
    HRESULT Load(const std::string& path, ULONGLONG period = 40000) {
        EXPECT_EQ(host.SetText(0, path), S_OK);
        host.scheduler.SetInput(0, CLSID_DTPeriodicClock, ClockInit(period));
        const HRESULT hr = host.Init();
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(host.Start(), S_OK);
        }
        return hr;
    }
    std::vector<std::vector<Command>> Play(int activations) {
        for (int i = 0; i < activations; ++i) {
            EXPECT_EQ(host.Execute(), S_OK);
        }
        std::vector<std::vector<Command>> buffers;
        for (const auto& p : host.scheduler.Published(0)) {
            buffers.push_back(CommandsOf(p.serialized));
        }
        return buffers;
    }
    std::size_t Bangs() { return host.scheduler.Published(1).size(); }
    void TearDown() override { host.Done(); }

    MidiHost host{CLSID_MidiBufferFileReader};
};

TEST_F(FileReaderTest, AnEventAtFiveHundredMillisecondsLandsInTheSecondBuffer) {
    ASSERT_EQ(Load(WriteFile("one_event", {0x60, 0x90, 60, 100})), S_OK);
    const auto buffers = Play(3);
    ASSERT_EQ(buffers.size(), 3u);
    EXPECT_EQ(buffers[0], (std::vector<Command>{kMarker}));
    EXPECT_EQ(buffers[1], (std::vector<Command>{{0x90, 60, 100, 500}}));
    EXPECT_EQ(buffers[2], (std::vector<Command>{kMarker}));  // the loop starts again
    EXPECT_EQ(Bangs(), 1u);
}

TEST_F(FileReaderTest, AFileWithoutChannelEventsIsTheMarkerAlone) {
    ASSERT_EQ(Load(WriteFile("no_events", {0x00, 0xFF, 0x2F, 0x00})), S_OK);
    const auto buffers = Play(2);
    EXPECT_EQ(buffers, (std::vector<std::vector<Command>>{{kMarker}, {kMarker}}));
    EXPECT_EQ(Bangs(), 2u);
}

TEST_F(FileReaderTest, AGapOfFivePeriodsMakesNoEmptyBuffers) {
    // 0 ms, then 200 ms later (five periods of 40 ms), then 1 ms on.
    ASSERT_EQ(Load(WriteFile("gap", {0x00, 0x90, 1, 1, 0x26, 0x90, 2, 1, 0x00, 0x90, 3, 1})), S_OK);
    const auto buffers = Play(3);
    ASSERT_EQ(buffers.size(), 3u);
    EXPECT_EQ(buffers[0], (std::vector<Command>{kMarker, {0x90, 1, 1, 0}}));
    EXPECT_EQ(buffers[1], (std::vector<Command>{{0x90, 2, 1, 197}}));
    EXPECT_EQ(buffers[2], (std::vector<Command>{{0x90, 3, 1, 197}}));
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A missing file, and a file of a gigabyte (sparse: it takes no disk) named by mistake, which is
// refused by its size before a byte of it is read: the process's peak memory stays far below the
// file's size.
TEST_F(FileReaderTest, AFileThatCannotBeReadFailsInitAndSaysWhy) {
    const auto folder = tempfolder::OwnTempFolder("ztr-midi-reader-test");
    const std::string huge = (folder / "huge.mid").string();
    std::ofstream(huge, std::ios::binary) << "MThd";
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {(folder / "no_such_file.mid").string(), "No such file or directory"},
        {huge, "it holds 1073741824 bytes, far more than any song (a MIDI file is at most 32 MB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        MidiHost reader{CLSID_MidiBufferFileReader};
        ASSERT_EQ(reader.SetText(0, c.path), S_OK);
        reader.scheduler.SetInput(0, CLSID_DTPeriodicClock, ClockInit(40000));
        const long peakBefore = PeakKilobytes();
        EXPECT_EQ(reader.Init(), E_FAIL);
        EXPECT_LT(PeakKilobytes() - peakBefore, 256 * 1024);
        EXPECT_EQ(reader.manager.Texts(ZTRM_ERROR_LEVEL),
                  (std::vector<std::string>{
                      "Midi.BufferFileReader::Init -- Failed to read file " + c.path + "\n",
                      "Midi.BufferFileReader::Init -- " + c.path + ": " + c.reason + "\n"}));
    }
}

TEST_F(FileReaderTest, ADamagedTrackPlaysWhatCameBeforeTheDamageAndSaysWhy) {
    // The second note on is cut short: the track's data (from byte 22) end inside it.
    const std::string path = WriteFile("damaged", {0x00, 0x90, 60, 100, 0x00, 0x90, 62});
    ASSERT_EQ(Load(path), S_OK);
    EXPECT_EQ(Play(1).back(), (std::vector<Command>{kMarker, {0x90, 60, 100, 0}}));
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              (std::vector<std::string>{
                  "Midi.BufferFileReader::Init -- " + path +
                  ": track 1 is damaged at byte 26: a channel message runs past the end of the "
                  "track; the rest of the track is left out\n"}));
}

TEST_F(FileReaderTest, ANewFileDuringTheRunRestartsFromItsBeginning) {
    ASSERT_EQ(Load(WriteFile("first", {0x60, 0x90, 60, 100})), S_OK);
    Play(1);
    ASSERT_EQ(host.SetText(0, WriteFile("second", {0x00, 0x91, 1, 2})), S_OK);
    const auto buffers = Play(1);
    EXPECT_EQ(buffers.back(), (std::vector<Command>{kMarker, {0x91, 1, 2, 0}}));
    EXPECT_EQ(host.SetText(0, ::testing::TempDir() + "missing.mid"), E_FAIL);
    EXPECT_EQ(host.GetText(0), WriteFile("second", {0x00, 0x91, 1, 2}));
}

}  // namespace
}  // namespace miditest
