// Many threads reporting at once: every line arrives whole, once, with the lines of one message
// together and each thread's messages in their order, in the bar and in the log alike.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "recording_sink.h"
#include "test_files.h"
#include "zontara/core/message_output.h"

namespace {

constexpr int kThreads = 16;
constexpr int kMessagesPerThread = 300;

// Splits at line feeds, dropping them and any CR before them.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Checks that the lines hold every thread's messages whole and in order; other lines are skipped.
void ExpectAllMessagesInOrder(const std::vector<std::string>& lines) {
    const std::regex first(
        R"((?:<\d\d:\d\d:\d\d> )?\(Warning\) thread (\d+) message (\d+) begins)");
    const std::regex second(R"((?:<\d\d:\d\d:\d\d> )?\(Warning\) thread (\d+) message (\d+) ends)");
    std::vector<int> next(kThreads, 0);
    int messages = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        if (!std::regex_match(lines[i], match, first)) {
            ASSERT_FALSE(std::regex_match(lines[i], second)) << "torn message at line " << i;
            continue;
        }
        const int thread = std::stoi(match[1]);
        const int message = std::stoi(match[2]);
        ASSERT_EQ(message, next[thread]) << "thread " << thread;
        ++next[thread];
        ASSERT_LT(i + 1, lines.size());
        std::smatch end;
        ASSERT_TRUE(std::regex_match(lines[i + 1], end, second)) << lines[i + 1];
        ASSERT_EQ(std::stoi(end[1]), thread);
        ASSERT_EQ(std::stoi(end[2]), message);
        ++i;
        ++messages;
    }
    EXPECT_EQ(messages, kThreads * kMessagesPerThread);
}

TEST(MessageThreads, SixteenThreadsLoseAndTearNoLine) {
    TempFolder folder;
    const std::string logName = folder.File("ZtrMsgLog.txt");
    RecordingSink sink;
    CMessageOutput output;
    output.SetSink(&sink);
    output.SetLogFileName(logName);
    output.SetMaxLogFileSize(100000);
    output.SetLogging(TRUE);
    ASSERT_EQ(output.GetLogging(), TRUE);

    std::atomic<bool> go{false};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int m = 0; m < kMessagesPerThread; ++m) {
                const std::string text = "thread " + std::to_string(t) + " message " +
                                         std::to_string(m) + " begins\nthread " +
                                         std::to_string(t) + " message " + std::to_string(m) +
                                         " ends\n";
                if (output.Message(static_cast<DWORD_PTR>(t + 1), text.c_str(), 3) != S_OK) {
                    ++refused;
                }
            }
        });
    }
    // Settings change while the threads report.
    threads.emplace_back([&] {
        while (!go.load()) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 200; ++i) {
            output.SetLogTimes(i % 2);
            output.SetFilterLevel(-1);
            (void)output.GetLastCookie();
        }
    });
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    output.SetLogging(FALSE);

    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(sink.writes.size(), static_cast<size_t>(kThreads * kMessagesPerThread));
    ExpectAllMessagesInOrder(Lines(sink.Text()));
    const std::string log = ReadFile(logName);
    EXPECT_EQ(log.find("\n\n"), std::string::npos);
    ExpectAllMessagesInOrder(Lines(log));
}

}  // namespace
