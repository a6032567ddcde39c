// Where a MIDI command lands in the block, and the events record handed to the instrument.
#include <gtest/gtest.h>

#include "vst_midi_events.h"

namespace {

using ztr::vst::DeltaFrames;

TEST(VstMidiEventsTest, StampsBecomeFramesFromTheFirstNonZeroStamp) {
    EXPECT_EQ(DeltaFrames(0, 500, 44100, 1024), 0);
    EXPECT_EQ(DeltaFrames(500, 500, 44100, 1024), 0);
    EXPECT_EQ(DeltaFrames(510, 500, 44100, 1024), 441);
    EXPECT_EQ(DeltaFrames(499, 500, 44100, 1024), 0);     // earlier than the first: the start
    EXPECT_EQ(DeltaFrames(600, 500, 44100, 1024), 1023);  // past the block: its last frame
}

TEST(VstMidiEventsTest, TheRecordPointsAtOneMidiEventPerCommand) {
    ztr::vst::MidiEvents events;
    std::vector<ZTR_MIDICOMMAND> commands(3);
    for (int j = 0; j < 3; ++j) {
        commands[j] = {static_cast<char>(0x90), static_cast<char>(60 + j), 100, 0};
    }
    events.Build(commands, 44100, 256);
    const vst2::VstEvents* record = events.Record();
    ASSERT_EQ(record->numEvents, 3);
    const auto* slots = reinterpret_cast<vst2::VstEvent* const*>(
        reinterpret_cast<const char*>(record) + offsetof(vst2::VstEvents, events));
    const auto* third = reinterpret_cast<const vst2::VstMidiEvent*>(slots[2]);
    EXPECT_EQ(third->type, vst2::kVstMidiType);
    EXPECT_EQ(third->byteSize, 32);
    EXPECT_EQ(third->midiData[1], 62);
    EXPECT_EQ(third->midiData[3], 0);
    events.Build({}, 44100, 256);
    EXPECT_EQ(events.Record()->numEvents, 0);
}

}  // namespace
