// The message log: its text form, the time prefix, the session lines, the temporary copy and the
// size bound applied when logging stops.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "recording_sink.h"
#include "test_files.h"
#include "zontara/core/message_output.h"

namespace {

const std::string kStamp = R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)";
const std::string kStarted = "\r\n\\*\\*\\*\\* " + kStamp + ": Started Logging\\.\r\n";
const std::string kStopped = "\\*\\*\\*\\* " + kStamp + ": Stopped Logging\\.\r\n";

class MessageLogTest : public testing::Test {
protected:
    MessageLogTest() : logName(folder.File("ZtrMsgLog.txt")), tempFolder(folder.File("tmp")) {
        // Temporary copies go to a folder of this test, where they can be looked for.
        std::filesystem::create_directories(tempFolder);
        const char* previous = getenv("TMPDIR");
        if (previous != nullptr) {
            savedTmpDir = previous;
            hadTmpDir = true;
        }
        setenv("TMPDIR", tempFolder.c_str(), 1);
        output.SetSink(&sink);
        output.SetLogTimes(FALSE);
        output.SetLogFileName(logName);
    }
    ~MessageLogTest() override {
        if (hadTmpDir) {
            setenv("TMPDIR", savedTmpDir.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    bool TempFolderIsEmpty() const { return std::filesystem::is_empty(tempFolder); }

    TempFolder folder;
    std::string logName;
    std::string tempFolder;
    std::string savedTmpDir;
    bool hadTmpDir = false;
    RecordingSink sink;
    CMessageOutput output;
};

TEST_F(MessageLogTest, LinesEndWithCrLfBetweenTheSessionLines) {
    output.SetLogging(TRUE);
    output.Message(0, "a\nb", 2);
    output.Message(0, "c\n", 2 + 1024);
    output.Message(0, "w\n", 3);
    output.SetLogging(FALSE);
    const std::string log = ReadFile(logName);
    EXPECT_TRUE(std::regex_match(
        log, std::regex(kStarted + "\\(Message\\) a\r\n\\(Message\\) bc\r\n\\(Warning\\) w\r\n" +
                        kStopped)))
        << log;
}

TEST_F(MessageLogTest, RepeatsNotYetCountedAreCountedWhenLoggingStops) {
    output.SetLogTimes(FALSE);
    output.SetLogging(TRUE);
    for (int i = 0; i < 12; ++i) {
        output.Message(0, "w\n", 3);
    }
    output.SetLogging(FALSE);
    const std::string log = ReadFile(logName);
    EXPECT_TRUE(std::regex_match(
        log,
        std::regex(kStarted + "(\\(Warning\\) w\r\n){10}" +
                   "\\(Warning\\) The message above was repeated 2 more times\\.\r\n" + kStopped)))
        << log;
}

// A value a block reports unchanged for seconds: the bar is told the count of all its repeats
// while they go on, each count in the place of the one before; when another message comes, the
// bar and the log get the final count once, under the value.
TEST_F(MessageLogTest, RepeatsThatGoOnAreCountedFromTheLineTheyRepeat) {
    output.SetLogging(TRUE);
    unsigned long nRepeats = 0;
    std::vector<unsigned long> countedAt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; countedAt.size() < 2 && std::chrono::steady_clock::now() < deadline; ++i) {
        output.Message(0, "pitch: 220.5\n", 2);
        nRepeats = i < 10 ? 0 : static_cast<unsigned long>(i - 9);
        if (sink.counts.size() > countedAt.size())
            countedAt.push_back(nRepeats);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(countedAt.size(), 2u) << "no count shown while the repeats went on";
    ASSERT_LT(countedAt[0], countedAt[1]);
    const auto notice = [](unsigned long n) {
        return "The message above was repeated " + std::to_string(n) +
               (n == 1 ? " more time." : " more times.");
    };
    for (size_t n = 0; n < 2; ++n)
        EXPECT_EQ(sink.counts[n], "(Message) " + notice(countedAt[n]) + "\n");
    output.Message(0, "other\n", 2);
    output.SetLogging(FALSE);
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "(Message) pitch: 220.5\n";
    EXPECT_EQ(sink.Text(), ten + "(Message) " + notice(nRepeats) + "\n(Message) other\n");
    const std::string log = ReadFile(logName);
    EXPECT_TRUE(std::regex_match(
        log, std::regex(kStarted + "(\\(Message\\) pitch: 220\\.5\r\n){10}" +
                        "\\(Message\\) The message above was repeated " + std::to_string(nRepeats) +
                        " more times?\\.\r\n" + "\\(Message\\) other\r\n" + kStopped)))
        << log;
}

TEST_F(MessageLogTest, EachLineGetsTheTimeInTheLogButNotInTheBar) {
    output.SetLogTimes(TRUE);
    output.SetLogging(TRUE);
    output.Message(0, "a\nb\n", 3);
    output.Message(0, "more\n", 3 + 1024);
    output.SetLogging(FALSE);
    const std::string time = R"(<\d\d:\d\d:\d\d> )";
    EXPECT_TRUE(std::regex_match(ReadFile(logName),
                                 std::regex(kStarted + time + "\\(Warning\\) a\r\n" + time +
                                            "\\(Warning\\) b\r\n" + time + "more\r\n" + kStopped)))
        << ReadFile(logName);
    EXPECT_EQ(sink.Text(), "(Warning) a\n(Warning) b\nmore\n");
}

TEST_F(MessageLogTest, LinesGoToATemporaryCopyUntilLoggingStops) {
    WriteFile(logName, "earlier\r\n");
    output.SetLogging(TRUE);
    const std::string temp = output.GetTemporaryLogFileName();
    EXPECT_EQ(std::filesystem::path(temp).parent_path(), std::filesystem::path(tempFolder));
    EXPECT_EQ(std::filesystem::path(temp).filename().string().rfind("~ZT", 0), 0u) << temp;
    output.Message(0, "new\n", 2);
    EXPECT_EQ(ReadFile(logName), "earlier\r\n");
    EXPECT_NE(ReadFile(temp).find("(Message) new\r\n"), std::string::npos);

    output.SetLogging(TRUE);  // already on: no second session line
    output.SetLogging(FALSE);
    output.SetLogging(FALSE);
    const std::string log = ReadFile(logName);
    EXPECT_TRUE(std::regex_match(
        log, std::regex("earlier\r\n" + kStarted + "\\(Message\\) new\r\n" + kStopped)))
        << log;
    EXPECT_TRUE(TempFolderIsEmpty());
    EXPECT_EQ(output.GetTemporaryLogFileName(), "");
}

TEST_F(MessageLogTest, TheCopyOfAKilledRunIsFoldedInAtTheNextStart) {
    WriteFile(logName, "earlier\r\n");
    std::string orphan;
    // A process that logs and dies without stopping: only its temporary copy holds its lines.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* pOutput = new CMessageOutput;  // never destroyed: the process dies as if killed
        pOutput->SetLogTimes(FALSE);
        pOutput->SetLogFileName(logName);
        pOutput->SetLogging(TRUE);
        pOutput->Message(0, "from the killed run\n", 2);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(TempFolderIsEmpty());
    EXPECT_EQ(ReadFile(logName), "earlier\r\n");

    output.SetLogging(TRUE);
    output.Message(0, "next run\n", 2);
    output.SetLogging(FALSE);
    const std::string log = ReadFile(logName);
    EXPECT_TRUE(std::regex_match(
        log, std::regex("earlier\r\n" + kStarted + "\\(Message\\) from the killed run\r\n" +
                        kStarted + "\\(Message\\) next run\r\n" + kStopped)))
        << log;
    EXPECT_TRUE(TempFolderIsEmpty());
}

TEST_F(MessageLogTest, NothingIsLoggedWhileLoggingIsOff) {
    output.Message(0, "unlogged\n", 2);
    output.SetLogging(TRUE);
    output.SetLogging(FALSE);
    output.Message(0, "unlogged\n", 2);
    EXPECT_EQ(ReadFile(logName).find("unlogged"), std::string::npos);
}

TEST_F(MessageLogTest, StoppingKeepsTheNewestWholeLinesBelowTheLimit) {
    output.SetMaxLogFileSize(1);
    output.SetLogging(TRUE);
    for (int i = 0; i < 200; ++i) {
        output.Message(0, ("line " + std::to_string(i) + "\n").c_str(), 2);
    }
    output.SetLogging(FALSE);
    const std::string log = ReadFile(logName);
    EXPECT_LT(log.size(), 1024u);
    EXPECT_EQ(log.rfind("(Message) line ", 0), 0u) << log.substr(0, 40);
    EXPECT_NE(log.find("(Message) line 199\r\n****"), std::string::npos);
    // The next session starts from the trimmed log.
    output.SetLogging(TRUE);
    output.SetLogging(FALSE);
    EXPECT_LT(ReadFile(logName).size(), 1024u);
}

TEST_F(MessageLogTest, ANewNameWhileLoggingTakesTheLogAlong) {
    WriteFile(logName, "earlier\r\n");
    output.SetLogging(TRUE);
    const std::string renamed = folder.File("renamed.txt");
    output.SetLogFileName(renamed);
    EXPECT_FALSE(std::filesystem::exists(logName));
    EXPECT_EQ(output.GetLogFileName(), renamed);
    output.Message(0, "x\n", 2);
    output.SetLogging(FALSE);
    EXPECT_EQ(ReadFile(renamed).rfind("earlier\r\n", 0), 0u);
    EXPECT_NE(ReadFile(renamed).find("(Message) x\r\n"), std::string::npos);
}

TEST_F(MessageLogTest, DestructionStopsLogging) {
    {
        CMessageOutput scoped;
        scoped.SetLogFileName(logName);
        scoped.SetLogging(TRUE);
        scoped.Message(0, "x\n", 2);
    }
    EXPECT_NE(ReadFile(logName).find("Stopped Logging.\r\n"), std::string::npos);
    EXPECT_TRUE(TempFolderIsEmpty());
}

TEST_F(MessageLogTest, AFailedStartIsASevereMessageAndLeavesLoggingOff) {
    struct Case {
        const char* what;
        std::string logName;
        std::string tmpDir;
    };
    std::filesystem::create_directories(folder.File("a-folder"));
    const Case cases[] = {
        {"log name is a folder", folder.File("a-folder"), tempFolder},
        {"no temporary folder", logName, folder.File("missing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink one;
        CMessageOutput fresh;
        fresh.SetSink(&one);
        fresh.SetLogFileName(c.logName);
        setenv("TMPDIR", c.tmpDir.c_str(), 1);
        fresh.SetLogging(TRUE);
        setenv("TMPDIR", tempFolder.c_str(), 1);
        EXPECT_EQ(fresh.GetLogging(), FALSE);
        EXPECT_EQ(one.Text(), "(Severe)  Can't open/create log file!\n");
        EXPECT_EQ(one.flashes, 1);
        EXPECT_TRUE(TempFolderIsEmpty());
    }
}

}  // namespace
