// The message output reaches the bar through its sink from any thread: the sink only posts, and
// the GUI thread shows the lines in the order the output wrote them.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bar_test_support.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/message_output.h"

namespace {

using bar_test::ClearSection;
using bar_test::CountingMessageBar;
using bar_test::ProcessEventsUntil;

// Notes the order in which the output hands lines on (it does so under its own lock), then passes
// them to the bar.
class OrderRecordingSink : public IMessageSink {
public:
    explicit OrderRecordingSink(IMessageSink& bar) : m_bar(bar) {}

    void WriteLines(std::string_view lines) override {
        {
            std::lock_guard lock(m_mutex);
            m_written += lines;
        }
        m_bar.WriteLines(lines);
    }
    void SelectBlock(DWORD_PTR dwCookie) override { m_bar.SelectBlock(dwCookie); }
    void Flash() override { m_bar.Flash(); }

    std::string Written() {
        std::lock_guard lock(m_mutex);
        return m_written;
    }

private:
    IMessageSink& m_bar;
    std::mutex m_mutex;
    std::string m_written;
};

class MessageBarSink : public ::testing::Test {
protected:
    void SetUp() override { ClearSection(CMessageBar::kSection); }
    void TearDown() override { m_output.SetSink(nullptr); }

    CMessageOutput m_output;
};

TEST_F(MessageBarSink, LinesFromManyThreadsArriveInTheOrderWritten) {
    constexpr int kThreads = 4;
    constexpr int kMessagesPerThread = 150;
    CMessageBar bar;
    bar.SetMaxLines(kThreads * kMessagesPerThread * 2);
    OrderRecordingSink sink(bar);
    m_output.SetSink(&sink);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kMessagesPerThread; ++i) {
                // Every other message has two lines, so the pieces of one message must stay
                // together.
                // (Appended piece by piece: GCC 12 at -O3 takes a literal put before a temporary
                // string for an overlapping copy, a false -Wrestrict.)
                std::string text(1, 'T');
                text += std::to_string(t);
                text += ' ';
                text += std::to_string(i);
                text += i % 2 == 0 ? "\n" : "\n  more\n";
                m_output.Message(0, text.c_str(), MESSAGE_LEVEL_MESSAGE);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Nothing reaches the bar until the GUI thread handles the posts.
    EXPECT_EQ(bar.GetText(), "");
    const int kLines = kThreads * kMessagesPerThread * 3 / 2;
    ASSERT_TRUE(ProcessEventsUntil([&] { return bar.GetLineCount() == kLines; }));
    EXPECT_EQ(bar.GetText(), sink.Written());

    // Each thread's messages in its own order, every line tagged.
    std::vector<int> next(kThreads, 0);
    const std::string text = bar.GetText();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ASSERT_TRUE(line.starts_with("(Message) ")) << line;
        if (line == "(Message)   more") {
            continue;
        }
        const int t = line[11] - '0';
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(line, "(Message) T" + std::to_string(t) + " " + std::to_string(next[t]));
        ++next[t];
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kMessagesPerThread));
}

TEST_F(MessageBarSink, ErrorsFlashAndWarningsSelectTheirBlockOnTheGuiThread) {
    CountingMessageBar bar;
    std::vector<DWORD_PTR> selected;
    bar.SetSelectBlockHandler([&selected](DWORD_PTR dwCookie) { selected.push_back(dwCookie); });
    m_output.SetSink(&bar);

    std::thread reporter([this] {
        m_output.Message(0x1234, "careful\n", MESSAGE_LEVEL_WARNING);
        m_output.Message(0x5678, "broken\n", MESSAGE_LEVEL_ERROR);
    });
    reporter.join();
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(bar.nBeeps, 0);

    ASSERT_TRUE(ProcessEventsUntil([&] { return bar.GetLineCount() == 2; }));
    EXPECT_EQ(bar.GetText(), "(Warning) careful\n(Error)   broken\n");
    EXPECT_EQ(selected, (std::vector<DWORD_PTR>{0x1234, 0x5678}));
    EXPECT_EQ(bar.nBeeps, 1);
}

TEST_F(MessageBarSink, PostsForABarThatIsGoneAreDropped) {
    {
        CMessageBar bar;
        bar.WriteLines("never shown\n");
        bar.Flash();
        bar.SelectBlock(1);
    }
    // Handling the events left behind must not touch the destroyed bar.
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
