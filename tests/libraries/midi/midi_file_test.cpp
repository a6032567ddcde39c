// The MIDI file parser: files built byte by byte for the layouts it must accept or refuse, and
// files written by mido whose events and times must be mido's own.
#include "midi_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace ztr::midi {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Header(int format, int tracks, int division, std::uint32_t length = 6) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            static_cast<std::uint8_t>(length),
            0,
            static_cast<std::uint8_t>(format),
            static_cast<std::uint8_t>(tracks >> 8),
            static_cast<std::uint8_t>(tracks),
            static_cast<std::uint8_t>(division >> 8),
            static_cast<std::uint8_t>(division)};
}

Bytes Track(const Bytes& events) {
    const auto n = static_cast<std::uint32_t>(events.size());
    Bytes track = {'M',
                   'T',
                   'r',
                   'k',
                   static_cast<std::uint8_t>(n >> 24),
                   static_cast<std::uint8_t>(n >> 16),
                   static_cast<std::uint8_t>(n >> 8),
                   static_cast<std::uint8_t>(n)};
    track.insert(track.end(), events.begin(), events.end());
    return track;
}

Bytes File(Bytes header, const std::vector<Bytes>& tracks) {
    for (const Bytes& t : tracks) {
        header.insert(header.end(), t.begin(), t.end());
    }
    return header;
}

std::optional<std::vector<FileEvent>> Parse(const Bytes& bytes) {
    return ParseMidiFile(bytes.data(), bytes.size());
}

// Tempo 500000 at tick 0, in a track's events.
const Bytes kTempo500000 = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};

TEST(MidiFile, RefusesWhatIsNotAFormatZeroOrOneFile) {
    const Bytes note = Track({0x00, 0x90, 60, 100});
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"format 2", File(Header(2, 1, 96), {note})},
        {"header length 7", File(Header(0, 1, 96, 7), {note})},
        {"no tracks", File(Header(0, 0, 96), {})},
        {"division 0", File(Header(0, 1, 0), {note})},
        {"no MTrk", File(Header(0, 1, 96), {})},
        {"fewer tracks than announced", File(Header(1, 2, 96), {note})},
        {"empty track", File(Header(0, 1, 96), {Track({})})},
        {"short track",
         [&] {
             Bytes f = File(Header(0, 1, 96), {note});
             f.pop_back();
             return f;
         }()},
        {"another chunk",
         [&] {
             Bytes f = File(Header(0, 1, 96), {note});
             f[14] = 'X';
             return f;
         }()},
        {"not even a header", Bytes{'M', 'T'}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Parse(c.file).has_value()) << c.what;
    }
}

TEST(MidiFile, TimesFollowTheTempoMap) {
    const struct {
        const char* what;
        Bytes events;
        std::uint32_t expected;
    } cases[] = {
        {"tempo 500000, tick 96",
         [] {
             Bytes e = kTempo500000;
             e.insert(e.end(), {0x60, 0x90, 60, 1});
             return e;
         }(),
         500},
        {"no tempo: 500000", {0x60, 0x90, 60, 1}, 500},
        {"halved at tick 96, tick 192",
         {0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x60, 0x90, 60, 1},
         750},
        {"two changes at one tick: the last counts",
         {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x60,
          0x90, 60, 1},
         250},
        {"a tempo event longer than 3: the first three count",
         {0x00, 0xFF, 0x51, 0x04, 0x03, 0xD0, 0x90, 0x77, 0x60, 0x90, 60, 1},
         250},
        {"a tempo event shorter than 3 is skipped",
         {0x00, 0xFF, 0x51, 0x02, 0x01, 0x02, 0x60, 0x90, 60, 1},
         500},
    };
    for (const auto& c : cases) {
        const auto events = Parse(File(Header(0, 1, 96), {Track(c.events)}));
        ASSERT_TRUE(events.has_value()) << c.what;
        ASSERT_EQ(events->size(), 1u) << c.what;
        EXPECT_EQ(events->at(0).time, c.expected) << c.what;
    }
}

TEST(MidiFile, EventsOfOneTickKeepTheTrackOrder) {
    const auto events =
        Parse(File(Header(1, 2, 96), {Track({0x10, 0x90, 1, 1, 0x00, 0x90, 2, 2}),
                                      Track({0x00, 0x91, 0, 0, 0x10, 0x91, 3, 3})}));
    ASSERT_TRUE(events.has_value());
    std::vector<int> order;
    for (const FileEvent& e : *events) {
        order.push_back(e.data1);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(MidiFile, RunningStatusAndDataLengths) {
    const Bytes track = {
        0x00, 0x93, 60,   100,              // note on, channel 4
        0x00, 0xFF, 0x01, 0x02, 'h',  'i',  // a meta event keeps the running status
        0x00, 0xF0, 0x02, 0x7E, 0xF7,       // so does a system-exclusive one
        0x00, 61,   101,                    // running status
        0x00, 0xC2, 5,                      // program change: one data byte
        0x00, 0xD2, 9,                      // channel pressure: one data byte
        0x00, 0xE1, 0x00, 0x40,             // pitch bend: two
    };
    const auto events = Parse(File(Header(0, 1, 96), {Track(track)}));
    ASSERT_TRUE(events.has_value());
    EXPECT_EQ(*events, (std::vector<FileEvent>{{0x93, 60, 100, 0},
                                               {0x93, 61, 101, 0},
                                               {0xC2, 5, 0, 0},
                                               {0xD2, 9, 0, 0},
                                               {0xE1, 0x00, 0x40, 0}}));
}

TEST(MidiFile, DamageEndsOnlyItsOwnTrack) {
    // Track 1's data begin at byte 22, track 2's at byte 39.
    std::vector<TrackDamage> damage;
    const Bytes file =
        File(Header(1, 2, 96), {Track({0x00, 0x90, 60, 1, 0x00, 0xFF, 0x01, 0x7F, 'x'}),
                                Track({0x00, 0x91, 1, 1, 0x00, 0x91, 2})});
    const auto events = ParseMidiFile(file.data(), file.size(), &damage);
    ASSERT_TRUE(events.has_value());
    EXPECT_EQ(*events, (std::vector<FileEvent>{{0x90, 60, 1, 0}, {0x91, 1, 1, 0}}));
    const std::string rest = "; the rest of the track is left out";
    EXPECT_EQ(damage, (std::vector<TrackDamage>{
                          {1, 26, "a meta event runs past the end of the track" + rest},
                          {2, 43, "a channel message runs past the end of the track" + rest}}));
    EXPECT_EQ(
        DamageText(damage[1]),
        "track 2 is damaged at byte 43: a channel message runs past the end of the track" + rest);
}

// Each way a track's data can be spoiled is told; a sound track tells nothing.
TEST(MidiFile, DamagedTracksSayWhereAndWhy) {
    const Bytes note = {0x00, 0x90, 60, 1};
    const struct {
        Bytes events;
        std::size_t at;  // offset in the track's data
        const char* reason;
    } cases[] = {
        {{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}, 0, "a delta time is longer than four bytes"},
        {{0x00, 0x90, 60, 1, 0x81}, 4, "the data end inside a delta time"},
        {{0x00, 0x90, 60, 1, 0x10}, 4, "the data end after a delta time, before its event"},
        {{0x00, 0x90, 60, 1, 0x00, 0xF0, 0x05, 1, 2},
         4,
         "a system-exclusive event runs past the end of the track"},
        {{0x00, 0x90, 60, 1, 0x00, 0xFF, 0x51}, 4, "a meta event runs past the end of the track"},
        {{0x00, 0x90, 60, 1, 0x00, 0x91}, 4, "a channel message runs past the end of the track"},
        {{0x00, 0x90, 60, 1, 0x00, 0xC0}, 4, "a channel message runs past the end of the track"},
        // Nothing tells how long the message of a data byte before any status is.
        {{0x00, 0x40, 0x00, 0x90, 60, 1}, 0, "a data byte comes before any status byte"},
    };
    for (const auto& c : cases) {
        std::vector<TrackDamage> damage;
        const Bytes file = File(Header(0, 1, 96), {Track(c.events)});
        ASSERT_TRUE(ParseMidiFile(file.data(), file.size(), &damage).has_value()) << c.reason;
        ASSERT_EQ(damage.size(), 1u) << c.reason;
        EXPECT_EQ(damage[0].track, 1u);
        EXPECT_EQ(damage[0].offset, 22 + c.at) << c.reason;
        EXPECT_EQ(damage[0].reason, std::string(c.reason) + "; the rest of the track is left out");
    }
    std::vector<TrackDamage> none;
    const Bytes sound = File(Header(0, 1, 96), {Track({0x00, 0x90, 60, 1, 0x00, 0xFF, 0x2F, 0})});
    ASSERT_TRUE(ParseMidiFile(sound.data(), sound.size(), &none).has_value());
    EXPECT_TRUE(none.empty());
}

TEST(MidiFile, ATimeCodeDivisionIsReadAsTicks) {
    const auto events = Parse(File(Header(0, 1, 0xE250), {Track({0x81, 0x80, 0x00, 0x90, 1, 1})}));
    ASSERT_TRUE(events.has_value());
    // 16384 ticks at 500000 us per 0xE250 (57936) ticks.
    EXPECT_EQ(events->at(0).time, 16384ull * 500000 / 57936 / 1000);
}

// ---- Against mido ----

struct OracleEvent {
    int status, data1, data2;
    double ms;
};

std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
        out += chunk;
    }
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "the mido oracle failed: " << command;
    return out;
}

std::string Oracle(const std::string& arguments) {
    return Run(std::string(ZTR_MIDO_PYTHON) + " " + ZTR_MIDO_SCRIPT + " " + arguments);
}

std::vector<OracleEvent> MidoRead(const std::string& path) {
    std::istringstream lines(Oracle("read " + path));
    std::vector<OracleEvent> events;
    OracleEvent e{};
    while (lines >> e.status >> e.data1 >> e.data2 >> e.ms) {
        events.push_back(e);
    }
    return events;
}

std::string TempFile(const std::string& name) {
    return (tempfolder::OwnTempFolder("ztr-midi-file-test") / (name + ".mid")).string();
}

void WriteFile(const std::string& path, const Bytes& file) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

// Our reading of `ours` is mido's reading of `path` (the same file unless given).
void ExpectSameAsMido(const std::string& path, const std::string& ours_path = {}) {
    const auto ours = ReadMidiFile(ours_path.empty() ? path : ours_path);
    ASSERT_TRUE(ours.has_value()) << path;
    const auto theirs = MidoRead(path);
    ASSERT_FALSE(theirs.empty()) << "mido read nothing from " << path;
    ASSERT_EQ(ours->size(), theirs.size()) << path;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const FileEvent& a = ours->at(i);
        const OracleEvent& b = theirs[i];
        EXPECT_EQ(a.status, b.status) << path << " event " << i;
        EXPECT_EQ(a.data1, b.data1) << path << " event " << i;
        EXPECT_EQ(a.data2, b.data2) << path << " event " << i;
        // Whole milliseconds, each step truncated, against mido's floating seconds.
        EXPECT_LE(std::fabs(a.time - b.ms), 1.0) << path << " event " << i;
    }
}

TEST(MidiFileAgainstMido, FilesMidoWrites) {
    for (const char* name : {"format0", "format1", "no_tempo"}) {
        const std::string path = TempFile(name);
        Oracle(std::string("write ") + name + " " + path);
        ExpectSameAsMido(path);
    }
}

// (mido drops running status after a system-exclusive event; that case is checked above.)
TEST(MidiFileAgainstMido, RunningStatusAcrossMetaEvents) {
    const Bytes track = {0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0,  // 600000
                         0x00, 0x94, 60,   100,  0x30, 0xFF, 0x01, 0x01, 'a',  0x30, 61,   100,
                         0x30, 62,   0,    0x83, 0x00, 0x80, 0x48, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    const std::string path = TempFile("running_status");
    WriteFile(path, File(Header(0, 1, 120), {Track(track)}));
    ExpectSameAsMido(path);
}

// A track whose first event is a data byte ends there; the other tracks play as mido plays the
// file without it. Read on, the damaged track's bytes would give a delta of 0x40 0x83 0x60 ticks
// (about 12 s) and notes that are not in the file.
TEST(MidiFileAgainstMido, AStrayDataByteEndsOnlyItsTrack) {
    const Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 500000
                         0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,  // 250000 at tick 96
                         0x00, 0xFF, 0x2F, 0x00};
    const Bytes stray = {0x00, 0x40, 0x83, 0x60, 0x90, 0x3C, 0x64, 0x60,
                         0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    const Bytes notes = {0x00, 0x91, 48, 90,   0x60, 48, 0,  0x60, 0x81, 50,   0,
                         0x30, 0xC1, 7,  0x30, 0x91, 52, 80, 0x00, 0xFF, 0x2F, 0x00};
    std::vector<TrackDamage> damage;
    const Bytes whole = File(Header(1, 3, 96), {Track(tempo), Track(stray), Track(notes)});
    ASSERT_TRUE(ParseMidiFile(whole.data(), whole.size(), &damage).has_value());
    EXPECT_EQ(damage, (std::vector<TrackDamage>{{2, 22 + tempo.size() + 8,
                                                 "a data byte comes before any status byte; the "
                                                 "rest of the track is left out"}}));
    const std::string damaged = TempFile("stray_data_byte");
    const std::string sound = TempFile("stray_data_byte_without_track_2");
    WriteFile(damaged, whole);
    WriteFile(sound, File(Header(1, 2, 96), {Track(tempo), Track(notes)}));
    ExpectSameAsMido(sound, damaged);
}

}  // namespace
}  // namespace ztr::midi
