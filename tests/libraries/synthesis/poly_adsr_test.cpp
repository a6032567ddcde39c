// MIDI_PolyAdsr: each note gets a voice, the oldest sounding voice is stolen when all are busy, a
// note-off frees its voice for the next note; each row is its voice's level over the voice count.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "generic_environment.h"
#include "midi_feed.h"

namespace {

using namespace synthtest;

// The sustained level of a note in the frequency type (a2 0.8) over `voices` voices.
double Row(int note, int voices) {
    return 0.8 * std::round(440.0 * std::pow(2.0, (note - 69) / 12.0) * 100.0) / 100.0 / voices;
}

struct PolyStep {
    std::vector<Command> commands;
    std::vector<double> rows;
};

TEST(MIDIPolyAdsr, VoiceAllocationAndStealing) {
    MidiFeed feed(CLSID_SynthesisMIDIPolyAdsr, {{kType, 1}, {kVoices, 2}});
    const PolyStep steps[] = {
        // the free voices in index order
        {{NoteOn(60, 127, 0)}, {Row(60, 2), 0.0}},
        {{NoteOn(64, 127, 10)}, {Row(60, 2), Row(64, 2)}},
        // both sound: the third note steals the oldest sounding voice
        {{NoteOn(67, 127, 20)}, {Row(67, 2), Row(64, 2)}},
        // a note-off for a note no voice plays changes nothing
        {{NoteOff(60, 30)}, {Row(67, 2), Row(64, 2)}},
        // a note-on of a sounding note retriggers its own voice
        {{NoteOn(64, 127, 35)}, {Row(67, 2), Row(64, 2)}},
        // a note-off frees its voice, which the next note takes instead of stealing
        {{NoteOff(67, 40)}, {0.0, Row(64, 2)}},
        {{NoteOn(72, 127, 50)}, {Row(72, 2), Row(64, 2)}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        feed.Frame(steps[i].commands);
        for (int row = 0; row < 2; ++row) {
            EXPECT_NEAR(feed.Row(row), steps[i].rows[static_cast<std::size_t>(row)], 1e-9);
        }
    }
}

// Amplitude type: a release goes toward a3 times the velocity of the latest note-on, whichever
// note it ends; the output is N x 1.
TEST(MIDIPolyAdsr, ReleasesTowardTheLatestVelocity) {
    MidiFeed feed(CLSID_SynthesisMIDIPolyAdsr,
                  {{kVoices, 3}, {kA3, 0.5}, {kRelease, 25}, {kA2, 1.0}});
    EXPECT_EQ(feed.host.scheduler.OutputInitData(0),
              (gentest::Bytes{1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}));
    feed.Frame({NoteOn(60, 127, 1), NoteOn(62, 127 / 2 + 1, 2)});
    EXPECT_NEAR(feed.Row(0), 1.0 / 3, 1e-9);
    EXPECT_NEAR(feed.Row(1), 64 / 127.0 / 3, 1e-9);
    feed.Frame({NoteOff(60, 3)});
    EXPECT_NEAR(feed.Row(0), 0.5 * 64 / 127.0 / 3, 1e-9);
    EXPECT_NEAR(feed.Row(2), 0.0, 1e-9);
}

}  // namespace
