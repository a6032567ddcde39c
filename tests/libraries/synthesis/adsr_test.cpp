// MIDI_Adsr frame by frame: the envelope's stages with their snapping, the note that owns the
// envelope, the frequency type, and what "ADSR type" changes on the block's face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic_environment.h"
#include "midi_feed.h"

namespace {

using namespace synthtest;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// One frame: the commands it reads and the level it writes.
struct Step {
    std::vector<Command> commands;
    double level;
};

struct Sequence {
    const char* name;
    std::vector<Setting> settings;  // on top of the defaults: a0 0, a1 1, a2 0.8, a3 0, times 0
    std::vector<Step> steps;
};

TEST(MIDIAdsr, EnvelopeSequences) {
    const Sequence sequences[] = {
        {"defaults: straight to the sustain, off at once",
         {},
         {{{NoteOn(60)}, 0.8}, {{}, 0.8}, {{NoteOff(60)}, 0.0}, {{}, 0.0}}},
        {"velocity scales the levels", {}, {{{NoteOn(60, 64)}, 0.8 * 64 / 127.0}}},
        {"attack of 100 ms in 25 ms frames snaps to the peak",
         {{kAttack, 100}, {kA2, 1.0}},
         {{{NoteOn(60)}, 0.25}, {{}, 0.5}, {{}, 1.0}, {{}, 1.0}, {{}, 1.0}}},
        {"attack then decay to the sustain",
         {{kAttack, 100}, {kDecay, 100}, {kA2, 0.5}},
         {{{NoteOn(60)}, 0.25},
          {{}, 0.5},
          {{}, 1.0},
          {{}, 0.875},
          {{}, 0.75},
          {{}, 0.5},
          {{}, 0.5}}},
        {"release of 100 ms from 0.8",
         {{kRelease, 100}},
         {{{NoteOn(60)}, 0.8}, {{NoteOff(60)}, 0.6}, {{}, 0.4}, {{}, 0.2}, {{}, 0.0}, {{}, 0.0}}},
        {"a note-off of another note is ignored; a velocity 0 note-on ends the note",
         {},
         {{{NoteOn(60)}, 0.8}, {{NoteOff(62)}, 0.8}, {{NoteOn(60, 0)}, 0.0}}},
        {"a new note restarts the attack from the current level",
         {{kAttack, 100}, {kA2, 1.0}},
         {{{NoteOn(60)}, 0.25}, {{NoteOn(62)}, 0.4375}, {{NoteOff(60)}, 0.625}}},
        {"frequency type: the sustain is a2 times the note's frequency",
         {{kType, 1}},
         {{{NoteOn(69)}, 352.0}, {{NoteOn(81)}, 704.0}, {{NoteOff(81)}, 0.0}}},
        {"frequency type releases toward a3 times the note's frequency, then idles at 0",
         {{kType, 1}, {kA3, 0.5}, {kRelease, 50}},
         {{{NoteOn(69)}, 352.0}, {{NoteOff(69)}, 286.0}, {{}, 220.0}, {{}, 0.0}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        MidiFeed feed(CLSID_SynthesisMIDIAdsr, s.settings);
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            feed.Frame(s.steps[i].commands);
            EXPECT_NEAR(feed.Scalar(), s.steps[i].level, 1e-9) << "frame " << i;
        }
    }
}

// The buffer on the input is read at every frame: a note-on left in it retriggers the note.
TEST(MIDIAdsr, ABufferLeftOnTheInputIsAppliedAgain) {
    MidiFeed feed(CLSID_SynthesisMIDIAdsr, {{kAttack, 100}, {kA2, 1.0}});
    feed.Frame({NoteOn(60)});
    feed.Frame({NoteOn(60)});
    EXPECT_NEAR(feed.Scalar(), 0.25 + 0.25 * 0.75, 1e-9);
}

TEST(MIDIAdsr, PollsAtItsFrameRate) {
    MidiFeed feed(CLSID_SynthesisMIDIAdsr, {{kFrame, 40}});
    EXPECT_EQ(feed.host.scheduler.PollingTimes(), std::vector<DWORD>{40});
}

// "Freq." names the output after the frequency, widens the levels' range to 0.5 to 2 and shows
// the second icon; every accepted value tells the host of the type again, and the type also of
// each level whose range it set.
TEST(MIDIAdsr, TheTypeChangesTheBlocksFace) {
    gentest::GenericHost host(CLSID_SynthesisMIDIAdsr);
    host.ConnectManager();
    ASSERT_EQ(host.SetInt(kType, 1), S_OK);
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_STREQ(info->pOutput[0].pchName, "Freq. env.");
    EXPECT_EQ(info->pParam[kA0].dMin, 0.5);
    EXPECT_EQ(info->pParam[kA3].dMax, 2.0);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"NotifyParamChange 1", "NotifyParamChange 2",
                                        "NotifyParamChange 3", "NotifyParamChange 4",
                                        "NotifyParamChange 5", "SetIcon 1"}));
    host.manager.ClearCalls();
    ASSERT_EQ(host.SetDouble(kA2, 1.5), S_OK);
    EXPECT_EQ(host.manager.Calls(), (std::vector<std::string>{"NotifyParamChange 1", "SetIcon 1"}));
    ASSERT_EQ(host.SetInt(kType, 0), S_OK);
    info = host.Info();
    EXPECT_STREQ(info->pOutput[0].pchName, "Ampl. env.");
    EXPECT_EQ(info->pParam[kA1].dMin, 0.0);
    EXPECT_EQ(info->pParam[kA1].dMax, 1.0);
    EXPECT_EQ(host.GetInt(kType), 0);
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(kVoices, &value), E_FAIL);
}

}  // namespace
