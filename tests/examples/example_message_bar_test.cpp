// harmonic.ztr run as a user runs it, from the frame's command: its pitch, the same value many
// times a second, stays in the message bar's view for as long as it runs. The count of its
// repeats is one line under the newest values, counted from the value, and grows in place.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "main_window_support.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::ProgramRun;
using mwtest::PumpUntil;
using mwtest::Trigger;

constexpr const char* kNotice = "The message above was repeated ";

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The number of repeats the bar's count line names; -1 when the newest line is no count.
long CountInNewestLine(const CMessageBar& bar) {
    const std::vector<std::string> lines = LinesOf(bar.GetText());
    if (lines.empty())
        return -1;
    const size_t at = lines.back().find(kNotice);
    return at == std::string::npos
               ? -1
               : std::strtol(lines.back().c_str() + at + std::strlen(kNotice), nullptr, 10);
}

TEST(ExampleMessageBar, ARepeatedValueStaysInViewAboveTheCountOfItsRepeats) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    frame.showMaximized();
    CZontaraDoc* pDocument = mwtest::OpenExampleCopy(run, "harmonic.ztr");
    ASSERT_NE(pDocument, nullptr);
    CMessageBar& bar = *frame.GetMessageBar();
    ASSERT_TRUE(bar.isVisible());
    ASSERT_TRUE(Trigger(frame, kCmdLockAndStart));

    // The count comes once a second while the value repeats: three of them, each in the place of
    // the one before.
    long nFirst = -1;
    ASSERT_TRUE(PumpUntil([&] { return (nFirst = CountInNewestLine(bar)) > 0; })) << bar.GetText();
    long nThird = -1;
    long nSecond = -1;
    ASSERT_TRUE(PumpUntil([&] {
        const long n = CountInNewestLine(bar);
        if (n > nFirst && nSecond < 0)
            nSecond = n;
        if (nSecond > 0 && n > nSecond)
            nThird = n;
        return nThird > 0;
    })) << bar.GetText();

    const std::string text = bar.GetText();
    const std::vector<std::string> lines = LinesOf(text);
    size_t nNotices = 0;
    for (const std::string& line : lines)
        nNotices += line.find(kNotice) != std::string::npos ? 1 : 0;
    EXPECT_EQ(nNotices, 1u) << text;
    ASSERT_GE(lines.size(), 2u);
    // The count refers to the value right above it.
    EXPECT_NE(lines[lines.size() - 2].find("harmonic pitch: "), std::string::npos) << text;

    // The newest value and its count are on the rows the user sees.
    QPlainTextEdit* pEdit = bar.GetEdit();
    EXPECT_EQ(pEdit->verticalScrollBar()->value(), pEdit->verticalScrollBar()->maximum());
    QTextBlock last = pEdit->document()->lastBlock();
    while (last.isValid() && last.text().isEmpty())
        last = last.previous();
    ASSERT_TRUE(last.isValid());
    for (const QTextBlock& block : {last, last.previous()}) {
        const QRect rect = pEdit->cursorRect(QTextCursor(block));
        EXPECT_TRUE(pEdit->viewport()->rect().contains(rect))
            << block.text().toStdString() << " at " << rect.y() << " of "
            << pEdit->viewport()->height();
    }
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR)));
    EXPECT_TRUE(frame.grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/harmonic_message_bar.png")));

    ASSERT_TRUE(Trigger(frame, kCmdStop));
    ASSERT_TRUE(Trigger(frame, kCmdUnlock));
    ASSERT_TRUE(
        PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
    // Once the repeats end, their count stays, for good, under the value.
    const std::vector<std::string> after = LinesOf(bar.GetText());
    size_t nValue = 0;
    while (nValue < after.size() && after[nValue].find(kNotice) == std::string::npos)
        ++nValue;
    ASSERT_LT(nValue, after.size()) << bar.GetText();
    ASSERT_GT(nValue, 0u);
    EXPECT_NE(after[nValue - 1].find("harmonic pitch: "), std::string::npos) << bar.GetText();
    EXPECT_GE(
        std::strtol(after[nValue].c_str() + after[nValue].find(kNotice) + std::strlen(kNotice),
                    nullptr, 10),
        nThird);
}

}  // namespace
