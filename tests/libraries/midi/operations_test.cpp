// The message operation blocks: fields, filters, duplicates, NoteOn to NoteOff, the generator and
// the buffer description, each by its table of cases.
#include <gtest/gtest.h>

#include "generic_environment.h"
#include "midi_test_host.h"

namespace miditest {
namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

TEST(MessageField, EachFieldOfANoteOn) {
    const struct {
        int field;
        int expected;
    } cases[] = {{0, 144}, {1, 0x3C}, {2, 0x40}, {3, 1}, {4, 9}};
    for (const auto& c : cases) {
        MidiHost host(CLSID_MidiMessageField);
        ASSERT_EQ(host.SetInt(0, c.field), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        host.Feed({{0x90, 0x3C, 0x40}});
        EXPECT_EQ(host.OutputInt(), c.expected) << "field " << c.field;
    }
}

enum FilterParam { kChannelMode, kChannelValue, kTypeMode, kTypeValue, kByte1Mode };

TEST(MessageFilter, DefaultsPassNoteOnOfEveryChannelOnly) {
    MidiHost host(CLSID_MidiMessageFilter);
    ASSERT_EQ(host.Init(), S_OK);
    host.Feed({{0x90, 60, 1}, {0x9F, 61, 2}, {0x80, 60, 0}, {0xB0, 7, 100}, {0x95, 62, 3}});
    EXPECT_EQ(host.PublishedMessages(),
              (std::vector<Message>{{0x90, 60, 1}, {0x9F, 61, 2}, {0x95, 62, 3}}));
}

TEST(MessageFilter, FilterModes) {
    const struct {
        int mode;
        std::vector<Message> passed;
    } cases[] = {
        {0, {{0x80, 60, 0}}},                // filter matching: the Note On goes
        {1, {{0x90, 60, 1}}},                // pass matching
        {2, {}},                             // filter all
        {3, {{0x90, 60, 1}, {0x80, 60, 0}}}  // filter nothing
    };
    for (const auto& c : cases) {
        MidiHost host(CLSID_MidiMessageFilter);
        ASSERT_EQ(host.SetInt(8, c.mode), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        host.Feed({{0x90, 60, 1}, {0x80, 60, 0}});
        EXPECT_EQ(host.PublishedMessages(), c.passed) << "mode " << c.mode;
    }
}

TEST(MessageFilter, ExclusiveTurnsTheOthersToIgnoreAndUseTurnsItBack) {
    MidiHost host(CLSID_MidiMessageFilter);
    ASSERT_EQ(host.SetInt(kByte1Mode, 2), S_OK);
    EXPECT_EQ(host.GetInt(kChannelMode), 1);
    EXPECT_EQ(host.GetInt(kTypeMode), 1);
    EXPECT_EQ(host.GetInt(6), 1);
    ASSERT_EQ(host.SetInt(kChannelMode, 0), S_OK);
    EXPECT_EQ(host.GetInt(kByte1Mode), 0);
}

TEST(MessageFilter, ChannelValueShowsOneToSixteenOrTheRealTimeFunction) {
    MidiHost host(CLSID_MidiMessageFilter);
    ASSERT_EQ(host.SetInt(kChannelValue, 10), S_OK);
    EXPECT_EQ(host.GetInt(kChannelValue), 10);
    ASSERT_EQ(host.SetInt(kTypeValue, 7), S_OK);
    EXPECT_STREQ(host.Info()->pParam[kChannelValue].pchName, "RTFunction");
    // The stored value is not converted: it now reads as the function 9.
    EXPECT_EQ(host.GetInt(kChannelValue), 9);
    ASSERT_EQ(host.SetInt(kChannelMode, 0), S_OK);
    ASSERT_EQ(host.SetInt(kChannelValue, 8), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    host.Feed({{0xF8, 0, 0}, {0xFA, 0, 0}});
    EXPECT_EQ(host.PublishedMessages(), (std::vector<Message>{{0xF8, 0, 0}}));
}

TEST(MessageCheckDuplicates, Cases) {
    const struct {
        int ignoredField;  // -1: all used
        int mode;
        std::vector<Message> in;
        std::vector<Message> out;
    } cases[] = {
        {-1, 0, {{0x90, 0x3C, 0x40}, {0x90, 0x3C, 0x40}}, {{0x90, 0x3C, 0x40}}},
        {3, 0, {{0x90, 0x3C, 0x40}, {0x90, 0x3C, 0x00}}, {{0x90, 0x3C, 0x40}}},
        {-1, 1, {{0x90, 0x3C, 0x40}, {0x90, 0x3C, 0x40}, {0x90, 1, 2}}, {{0x90, 0x3C, 0x40}}},
        {-1, 2, {{0x90, 1, 2}, {0x91, 1, 2}}, {}},
        {-1, 3, {{0x90, 1, 2}, {0x90, 1, 2}}, {{0x90, 1, 2}, {0x90, 1, 2}}},
    };
    for (const auto& c : cases) {
        MidiHost host(CLSID_MidiMessageCheckDuplicates);
        if (c.ignoredField >= 0) {
            ASSERT_EQ(host.SetInt(c.ignoredField, 1), S_OK);
        }
        ASSERT_EQ(host.SetInt(4, c.mode), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        host.Feed(c.in);
        EXPECT_EQ(host.PublishedMessages(), c.out) << "mode " << c.mode;
    }
}

TEST(MessageCheckDuplicates, ForgetsThePreviousMessageAtInit) {
    MidiHost host(CLSID_MidiMessageCheckDuplicates);
    ASSERT_EQ(host.Init(), S_OK);
    host.Feed({{0x90, 1, 2}});
    ASSERT_EQ(host.Done(), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    host.Feed({{0x90, 1, 2}});
    EXPECT_EQ(host.PublishedMessages().size(), 2u);
}

TEST(NoteOn2NoteOff, ConvertsOnlyNoteOnOfVelocityZero) {
    const struct {
        Message in;
        Message out;
    } cases[] = {{{0x93, 0x40, 0x00}, {0x83, 0x40, 0x00}},
                 {{0x93, 0x40, 0x01}, {0x93, 0x40, 0x01}},
                 {{0xB0, 0x07, 0x00}, {0xB0, 0x07, 0x00}},
                 {{0xC0, 0x05, 0x00}, {0xC0, 0x05, 0x00}}};
    for (const auto& c : cases) {
        MidiHost host(CLSID_MidiNoteOn2NoteOff);
        ASSERT_EQ(host.Init(), S_OK);
        host.Feed({c.in});
        ASSERT_EQ(host.PublishedMessages().size(), 1u);
        EXPECT_EQ(host.PublishedMessages()[0], c.out);
    }
}

TEST(NoteOn2NoteOff, OffLeavesTheMessageAlone) {
    MidiHost host(CLSID_MidiNoteOn2NoteOff);
    ASSERT_EQ(host.SetInt(0, 0), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    host.Feed({{0x93, 0x40, 0x00}});
    EXPECT_EQ(host.PublishedMessages(), (std::vector<Message>{{0x93, 0x40, 0x00}}));
}

TEST(MessageGenerator, RealTimeFunctionEightSendsClockEveryPeriod) {
    MidiHost host(CLSID_MidiMessageGenerator);
    ASSERT_EQ(host.SetInt(0, 40), S_OK);
    ASSERT_EQ(host.SetInt(1, 7), S_OK);
    ASSERT_EQ(host.SetInt(2, 8), S_OK);
    EXPECT_EQ(host.GetInt(2), 8);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes().back(), 40u);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.PublishedMessages(), (std::vector<Message>{{0xF8, 0, 0}, {0xF8, 0, 0}}));
}

TEST(MessageGenerator, SyncInVariantHasNoPeriod) {
    MidiHost host(CLSID_MidiMessageGeneratorSyncIn);
    ASSERT_EQ(host.SetInt(0, 1), S_OK);   // Note On
    ASSERT_EQ(host.SetInt(1, 10), S_OK);  // channel 10
    ASSERT_EQ(host.SetInt(2, 60), S_OK);
    ASSERT_EQ(host.SetInt(3, 100), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_TRUE(host.scheduler.PollingTimes().empty());
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.PublishedMessages(), (std::vector<Message>{{0x99, 60, 100}}));
}

TEST(BufferDescription, CountsAndDescribesTheCommands) {
    for (bool describe : {true, false}) {
        MidiHost host(CLSID_MidiBufferDescription);
        ASSERT_EQ(host.SetInt(0, describe ? 1 : 0), S_OK);
        auto* buffer =
            As<IDTMIDIBuffer>(host.scheduler.SetInput(0, CLSID_DTMIDIBuffer), IID_IDTMIDIBuffer);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.OutputInt(), 0);
        buffer->AddCommand(static_cast<char>(0x90), 60, 100, 250);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.OutputInt(), 1);
        const auto lines = host.manager.Texts(ZTRM_MESSAGE_LEVEL);
        if (describe) {
            EXPECT_EQ(lines,
                      (std::vector<std::string>{"MIDIMSG: 0 commands\n", "MIDIMSG: 1 commands\n",
                                                " MIDICMD  0:      250ms 0x90 0x3C 0x64 \n"}));
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

}  // namespace
}  // namespace miditest
