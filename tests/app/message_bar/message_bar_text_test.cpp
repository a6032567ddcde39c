// What the message bar shows: appended texts, the trimming to the newest lines, lowering the
// maximum, clearing, and the maximum kept in the bar's profile section.
#include <gtest/gtest.h>

#include <QtGui/QTextDocument>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>

#include <string>
#include <vector>

#include "bar_test_support.h"

namespace {

using bar_test::ClearSection;

class MessageBarText : public ::testing::Test {
protected:
    void SetUp() override { ClearSection(CMessageBar::kSection); }
};

struct TextCase {
    const char* name;
    int maxLines;
    std::vector<std::string> texts;
    std::string expected;
};

class MessageBarTrimming : public MessageBarText, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MessageBarTrimming, ShowsTheNewestLines) {
    const TextCase& c = GetParam();
    CMessageBar bar;
    bar.SetMaxLines(c.maxLines);
    for (const std::string& text : c.texts) {
        bar.AddText(text);
    }
    EXPECT_EQ(bar.GetText(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBarTrimming,
    ::testing::Values(
        TextCase{"OldestLineDropped", 3, {"a\n", "b\n", "c\n", "d\n"}, "b\nc\nd\n"},
        TextCase{"EmbeddedLineFeeds", 5, {"one\ntwo\n", "three\n"}, "one\ntwo\nthree\n"},
        TextCase{"ContinuedLine",
                 5,
                 {"\tInitializing COM... ", "Done.\n"},
                 "\tInitializing COM... Done.\n"},
        TextCase{"OpenLineCountsAsLine", 2, {"a\n", "b\n", "c"}, "b\nc"},
        TextCase{"WindowsLineEnds", 5, {"a\r\nb\r\n"}, "a\nb\n"},
        TextCase{"LongTextShownWhole", 2, {"a\n", "1\n2\n3\n"}, "1\n2\n3\n"},
        TextCase{"LimitAppliesAgainAfterLongText", 2, {"a\n", "1\n2\n3\n", "4\n"}, "3\n4\n"},
        TextCase{"OpenLineDroppedWhole", 1, {"abc", "def\nghi\n"}, "def\nghi\n"},
        TextCase{"EmptyTextChangesNothing", 2, {"a\n", ""}, "a\n"},
        TextCase{"NoLinesKept", 0, {"a\n", "b\n"}, "b\n"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(MessageBarText, KeepsOneHundredLinesByDefaultAndStaysAtTheEnd) {
    CMessageBar bar;
    ASSERT_EQ(bar.GetMaxLines(), CMessageBar::kDefaultMaxLines);
    bar.resize(300, 120);
    bar.show();
    for (int i = 1; i <= 101; ++i) {
        bar.AddText("(Message) line " + std::to_string(i) + "\n");
    }
    EXPECT_EQ(bar.GetLineCount(), 100);
    const std::string text = bar.GetText();
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "(Message) line 2\n");
    EXPECT_TRUE(text.ends_with("(Message) line 101\n"));
    const QScrollBar* pScrollBar = bar.GetEdit()->verticalScrollBar();
    EXPECT_GT(pScrollBar->maximum(), 0);
    EXPECT_EQ(pScrollBar->value(), pScrollBar->maximum());
}

// A bar off screen keeps its texts out of the control until it is shown; the control then holds
// what it would have held had each text gone in at once, and stays at the end.
TEST_F(MessageBarText, TextsAddedOffScreenAreInTheControlOnceShown) {
    CMessageBar bar;
    bar.SetMaxLines(3);
    bar.resize(300, 60);
    const QPlainTextEdit* pControl = bar.findChild<QPlainTextEdit*>();
    ASSERT_NE(pControl, nullptr);
    for (const char* text : {"a\n", "b\n", "\tLoading... ", "Done.\n", "c\nd\n", "e"}) {
        bar.AddText(text);
    }
    EXPECT_TRUE(pControl->document()->isEmpty());
    bar.show();
    EXPECT_EQ(pControl->toPlainText(), QStringLiteral("c\nd\ne"));
    const QScrollBar* pScrollBar = pControl->verticalScrollBar();
    EXPECT_EQ(pScrollBar->value(), pScrollBar->maximum());
    bar.AddText("f\n");
    EXPECT_EQ(bar.GetText(), "c\nd\nef\n");
}

// A long run off screen does not gather texts without end: beyond a bound they go in, trimmed.
TEST_F(MessageBarText, ManyTextsOffScreenStillKeepOnlyTheNewestLines) {
    CMessageBar bar;
    bar.SetMaxLines(5);
    const QPlainTextEdit* pControl = bar.findChild<QPlainTextEdit*>();
    ASSERT_NE(pControl, nullptr);
    for (int i = 1; i <= 5000; ++i) {
        bar.AddText(std::to_string(i) + "\n");
    }
    EXPECT_LE(pControl->document()->blockCount(), 6);
    EXPECT_EQ(bar.GetText(), "4996\n4997\n4998\n4999\n5000\n");
}

TEST_F(MessageBarText, LoweringTheMaximumDropsTheOldestLinesAtOnce) {
    CMessageBar bar;
    bar.AddText("1\n2\n3\n4\n5\n");
    bar.SetMaxLines(10);
    EXPECT_EQ(bar.GetText(), "1\n2\n3\n4\n5\n");
    bar.SetMaxLines(2);
    EXPECT_EQ(bar.GetText(), "4\n5\n");
    EXPECT_EQ(bar.GetMaxLines(), 2);
    bar.AddText("6\n");
    EXPECT_EQ(bar.GetText(), "5\n6\n");
    bar.SetMaxLines(0);
    EXPECT_EQ(bar.GetText(), "");
    EXPECT_EQ(bar.GetLineCount(), 0);
}

// Blocks and the engine write their texts in the Windows ANSI code page; the bar shows the
// characters the code page means by the bytes and gives the same bytes back.
TEST_F(MessageBarText, ShowsTextsDecodedFromTheCodePage) {
    CMessageBar bar;
    const std::string text =
        "(Message) 20 \xB0"
        "C \x80 5\xA0\x96 6 \xBD\n";
    bar.AddText(text);
    EXPECT_EQ(bar.GetEdit()->document()->toRawText(),
              QStringLiteral("(Message) 20 \u00B0C \u20AC 5\u00A0\u2013 6 \u00BD"));
    EXPECT_EQ(bar.GetText(), text);
}

TEST_F(MessageBarText, ClearLeavesNothingAndTheNextMessageStartsAtTheTop) {
    CMessageBar bar;
    bar.AddText("(Error)   first\n(Error)   second\n");
    ASSERT_TRUE(bar.OnCommand(CMessageBar::kCommandClear));
    EXPECT_EQ(bar.GetText(), "");
    EXPECT_EQ(bar.GetLineCount(), 0);
    bar.AddText("(Message) next\n");
    EXPECT_EQ(bar.GetText(), "(Message) next\n");
    EXPECT_EQ(bar.GetLineCount(), 1);
}

// A value repeated for minutes: the counts of its repeats, shown while they go on, each take the
// place of the one before, and the final count the place of the last, so that the value stays
// in view however long it goes on; on screen or off.
TEST_F(MessageBarText, ACountOfRepeatsTakesThePlaceOfTheOneBefore) {
    const auto count = [](int n) {
        return "(Message) The message above was repeated " + std::to_string(n) + " more times.\n";
    };
    for (const bool bShown : {true, false}) {
        SCOPED_TRACE(bShown ? "on screen" : "off screen");
        CMessageBar bar;
        bar.SetMaxLines(4);
        bar.resize(300, 120);
        bar.setVisible(bShown);
        bar.AddText("(Message) start\n");
        bar.AddText("(Message) pitch: 220.5\n");
        bar.ShowRepeatCountNow(count(25));
        bar.ShowRepeatCountNow(count(50));
        EXPECT_EQ(bar.GetText(), "(Message) start\n(Message) pitch: 220.5\n" + count(50));
        for (int n = 75; n <= 750; n += 25)
            bar.ShowRepeatCountNow(count(n));
        bar.AddText(count(760));
        bar.AddText("(Message) other\n");
        EXPECT_EQ(bar.GetText(),
                  "(Message) start\n(Message) pitch: 220.5\n" + count(760) + "(Message) other\n");
        EXPECT_EQ(bar.GetLineCount(), 4);
        // A count the user cleared away takes nothing with it when the next text comes.
        bar.ShowRepeatCountNow(count(1));
        ASSERT_TRUE(bar.OnCommand(CMessageBar::kCommandClear));
        bar.AddText("(Message) next\n");
        EXPECT_EQ(bar.GetText(), "(Message) next\n");
    }
}

TEST_F(MessageBarText, MaximumLivesInTheBarsSection) {
    ztr::WriteProfileInt("MessageBar", "MaxLines", 7);
    {
        CMessageBar bar;
        EXPECT_EQ(bar.GetMaxLines(), 7);
        bar.SetMaxLines(250);
    }
    EXPECT_EQ(ztr::GetProfileInt("MessageBar", "MaxLines", 0), 250u);
}

}  // namespace
