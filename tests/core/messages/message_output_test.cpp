// What the message bar and the patch view receive for each level, cookie and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_sink.h"
#include "zontara/core/message_output.h"

namespace {

constexpr DWORD_PTR kBlockA = 0x1000;
constexpr DWORD_PTR kBlockB = 0x2000;

class MessageOutputTest : public testing::Test {
protected:
    MessageOutputTest() { output.SetSink(&sink); }

    RecordingSink sink;
    CMessageOutput output;
};

TEST_F(MessageOutputTest, EachLevelOfTheTableGetsItsTag) {
    struct Case {
        int level;
        DWORD_PTR cookie;
        const char* line;
        bool selects;
        bool flashes;
    };
    const Case cases[] = {
        {0, 0, "(System)  x\n", false, false},       {1, kBlockA, "(Remote)  x\n", false, false},
        {2, kBlockA, "(Message) x\n", false, false}, {3, kBlockA, "(Warning) x\n", true, false},
        {4, kBlockA, "(Error)   x\n", true, true},   {5, kBlockA, "(Severe)  x\n", true, true},
        {6, kBlockA, "(!DEBUG!) x\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RecordingSink one;
        CMessageOutput fresh;
        fresh.SetSink(&one);
        EXPECT_EQ(fresh.Message(c.cookie, "x\n", c.level), S_OK);
        EXPECT_EQ(one.Text(), c.line);
        EXPECT_EQ(one.selected.size(), c.selects ? 1u : 0u);
        EXPECT_EQ(one.flashes, c.flashes ? 1 : 0);
    }
}

TEST_F(MessageOutputTest, RefusedLevelsShowNothingAndKeepTheLastBlock) {
    output.Message(kBlockA, "first\n", 2);
    output.SetFilterLevel(-2);  // so that a negative level is not filtered away
    EXPECT_EQ(output.Message(kBlockB, "x\n", 7), E_FAIL);
    EXPECT_EQ(output.Message(kBlockB, "x\n", -1), E_FAIL);
    EXPECT_EQ(output.Message(kBlockB, "x\n", 0), E_FAIL);  // System names no block
    EXPECT_EQ(sink.Text(), "(Message) first\n");
    EXPECT_EQ(output.GetLastCookie(), kBlockA);
}

TEST_F(MessageOutputTest, FilterDropsLevelsUpToItsValue) {
    output.SetFilterLevel(2);
    for (int level = 0; level <= 6; ++level) {
        output.Message(0, "x\n", level);
    }
    EXPECT_EQ(sink.Text(), "(Warning) x\n(Error)   x\n(Severe)  x\n(!DEBUG!) x\n");
    // A filtered level outside the table is dropped, not refused.
    output.SetFilterLevel(10);
    EXPECT_EQ(output.Message(0, "x\n", 7), S_OK);
}

TEST_F(MessageOutputTest, AContinuationAddsToTheSameLineWithoutATag) {
    output.Message(0, "\tInitializing COM... ", 0);
    output.Message(0, "Done.\n", 0 + 1024);
    EXPECT_EQ(sink.Text(), "(System)  \tInitializing COM... Done.\n");
}

TEST_F(MessageOutputTest, EveryTextLineGetsItsOwnTag) {
    struct Case {
        const char* text;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"one\ntwo", {"(Message) one\n(Message) two"}},
        {"one\n\ntwo\n", {"(Message) one\n(Message) \n(Message) two\n"}},
        {"\n", {"(Message) \n"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingSink one;
        CMessageOutput fresh;
        fresh.SetSink(&one);
        EXPECT_EQ(fresh.Message(0, c.text, 2), S_OK);
        EXPECT_EQ(one.writes, c.writes);
    }
    EXPECT_EQ(output.Message(0, nullptr, 2), S_OK);
    EXPECT_TRUE(sink.writes.empty());
}

TEST_F(MessageOutputTest, AContinuationOfSeveralLinesStaysUntagged) {
    output.Message(0, "a\nb\n", 3 + 1024);
    EXPECT_EQ(sink.Text(), "a\nb\n");
}

TEST_F(MessageOutputTest, ABlockIsSelectedOnlyWhenTheReporterChanges) {
    output.Message(kBlockA, "w\n", 3);
    output.Message(kBlockA, "w\n", 3);
    output.Message(kBlockB, "w\n", 3);
    output.Message(kBlockA, "w\n", 4);
    output.Message(0, "host\n", 4);  // the host has no block to select
    EXPECT_EQ(sink.selected, (std::vector<DWORD_PTR>{kBlockA, kBlockB, kBlockA}));
}

TEST_F(MessageOutputTest, AFilteredMessageStillCountsAsTheLastReporter) {
    output.Message(kBlockA, "w\n", 3);
    output.SetFilterLevel(3);
    output.Message(kBlockB, "dropped\n", 3);
    output.SetFilterLevel(-1);
    output.Message(kBlockA, "w\n", 3);
    EXPECT_EQ(sink.selected, (std::vector<DWORD_PTR>{kBlockA, kBlockA}));
    EXPECT_EQ(sink.Text(), "(Warning) w\n(Warning) w\n");
}

TEST_F(MessageOutputTest, AnUnknownLevelAsContinuationSelectsAndFlashes) {
    EXPECT_EQ(output.Message(kBlockA, "more\n", 7 + 1024), S_OK);
    EXPECT_EQ(sink.Text(), "more\n");
    EXPECT_EQ(sink.selected, std::vector<DWORD_PTR>{kBlockA});
    EXPECT_EQ(sink.flashes, 1);
}

// A block that reports the same thing thousands of times a second shows it ten times and then
// how often it came; any other message, and the end of logging, show the count not yet shown.
TEST_F(MessageOutputTest, AFloodOfTheSameMessageIsShownTenTimesWithItsCount) {
    std::string ten;
    for (int i = 0; i < 10; ++i) {
        ten += "(Warning) Buffer lost\n";
    }
    for (int i = 0; i < 25000; ++i) {
        output.Message(kBlockA, "Buffer lost\n", 3);
    }
    EXPECT_EQ(sink.Text(), ten);
    output.Message(kBlockA, "Buffer lost\n", 4);  // another level is another message
    for (int i = 0; i < 11; ++i) {
        output.Message(kBlockB, "Buffer lost\n", 4);  // and another reporter
    }
    output.Message(kBlockB, "other\n", 4);
    std::string errors;
    for (int i = 0; i < 10; ++i) {
        errors += "(Error)   Buffer lost\n";
    }
    EXPECT_EQ(sink.Text(), ten +
                               "(Warning) The message above was repeated 24990 more times.\n"
                               "(Error)   Buffer lost\n" +
                               errors +
                               "(Error)   The message above was repeated 1 more time.\n"
                               "(Error)   other\n");
    EXPECT_EQ(sink.flashes, 12) << "a repeat counted does not flash the bar";
}

TEST_F(MessageOutputTest, PartsOfALineAreNeverCounted) {
    output.Message(0, "Counted ", 2);
    output.Message(0, "Counted ", 2 + 1024);
    output.Message(0, "\n", 2 + 1024);
    EXPECT_EQ(sink.Text(), "(Message) Counted Counted \n");
}

TEST(MessageOutputWithoutSink, AHiddenProgramWritesTheLinesToStandardError) {
    CMessageOutput output;
    testing::internal::CaptureStderr();
    output.Message(0, "not shown\n", 2);
    output.SetRunHidden(TRUE);
    output.Message(0, "a\nb\n", 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "(Error)   a\n(Error)   b\n");
}

TEST(MessageOutputWithoutSink, ASinkTakesThePlaceOfStandardError) {
    CMessageOutput output;
    RecordingSink sink;
    output.SetRunHidden(TRUE);
    output.SetSink(&sink);
    testing::internal::CaptureStderr();
    output.Message(0, "x\n", 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(sink.Text(), "(Message) x\n");
}

}  // namespace
