// The bounded copy: the kept tail starts at a line start and stays below the limit.
#include "zontara/core/log_trim.h"

#include <gtest/gtest.h>

#include <string>

#include "test_files.h"
#include "zontara/core/message_output.h"

namespace {

// Lines of varying length, so that the cut falls inside a line.
std::string MakeLog(size_t minimumSize) {
    std::string log;
    for (int i = 0; log.size() < minimumSize; ++i) {
        log += "(Message) line " + std::to_string(i) + std::string(i % 37, '.') + "\r\n";
    }
    return log;
}

// What the trimmed copy must hold: the bytes behind the first line feed among the last limit.
std::string ExpectedTail(const std::string& source, size_t limit) {
    if (source.size() <= limit) {
        return source;
    }
    const size_t lf = source.find('\n', source.size() - limit);
    return lf == std::string::npos ? std::string() : source.substr(lf + 1);
}

TEST(LogTrim, KeepsTheNewestWholeLines) {
    TempFolder folder;
    const std::string source = folder.File("source");
    const std::string destination = folder.File("destination");
    struct Case {
        const char* what;
        std::string bytes;
        LONGLONG limit;
    };
    std::string lfAtCut = "0123456789\n" + std::string(9, 'x') + "\nabc\n";
    const Case cases[] = {
        {"shorter than the limit", "one\r\ntwo\r\n", 100},
        {"exactly the limit", "one\r\ntwo\r\n", 10},
        {"line feed just at the cut", lfAtCut, static_cast<LONGLONG>(lfAtCut.size() - 10)},
        {"cut inside a line", MakeLog(5000), 1000},
        {"no line feed in the tail", "head\n" + std::string(500, 'x'), 100},
        {"limit of zero", "a\nb\n", 0},
        {"empty source", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(source, c.bytes);
        WriteFile(destination, std::string(20000, 'd'));  // always overwritten
        ASSERT_EQ(TrimLogFile(source, destination, c.limit), TRUE);
        const std::string kept = ReadFile(destination);
        EXPECT_EQ(kept, ExpectedTail(c.bytes, static_cast<size_t>(c.limit)));
        if (c.bytes.size() > static_cast<size_t>(c.limit)) {
            EXPECT_LE(kept.size(), c.limit > 0 ? static_cast<size_t>(c.limit - 1) : 0u);
        }
    }
    EXPECT_EQ(ReadFile(destination).size(), 0u);
}

TEST(LogTrim, AMissingSourceIsNothingToCopy) {
    TempFolder folder;
    WriteFile(folder.File("destination"), "kept");
    EXPECT_EQ(TrimLogFile(folder.File("missing"), folder.File("destination"), 100), TRUE);
    EXPECT_EQ(ReadFile(folder.File("destination")), "kept");
}

TEST(LogTrim, ADestinationThatCannotBeMadeFails) {
    TempFolder folder;
    WriteFile(folder.File("source"), MakeLog(3000));
    for (LONGLONG limit : {LONGLONG{100}, LONGLONG{100000}}) {
        EXPECT_EQ(TrimLogFile(folder.File("source"), folder.File("no/such/folder/log"), limit),
                  FALSE);
    }
}

TEST(LogTrim, TheOutputTrimsToItsMaximumSizeInKilobytes) {
    TempFolder folder;
    const std::string bytes = MakeLog(250 * 1024);
    WriteFile(folder.File("source"), bytes);
    CMessageOutput output;
    output.SetMaxLogFileSize(100);
    ASSERT_EQ(output.TrimLogFile(folder.File("source"), folder.File("destination")), TRUE);
    const std::string kept = ReadFile(folder.File("destination"));
    EXPECT_LT(kept.size(), 100u * 1024u);
    EXPECT_EQ(kept, ExpectedTail(bytes, 100 * 1024));
    EXPECT_EQ(kept.rfind("(Message) line ", 0), 0u);
}

}  // namespace
