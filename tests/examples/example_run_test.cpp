// The examples that print to the message log, run as a user runs them (locked and started), write
// the lines the README promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "examples_support.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

struct PrintingExample {
    const char* pszFile;
    std::vector<std::string> lines;
};

class PrintingExampleTest : public ExamplesTest,
                            public ::testing::WithParamInterface<PrintingExample> {
protected:
    // Loads the example, locks and starts it, waits until the log satisfies the condition (or the
    // wait runs out), then stops and unlocks it; whether it did.
    bool RunUntil(const std::string& file, const std::function<bool(const std::string&)>& done) {
        std::string error;
        std::unique_ptr<CPatchView> pView =
            ztr::LoadPatchFile(ExamplesFolder() + "/" + file, &error);
        EXPECT_NE(pView, nullptr) << error;
        if (pView == nullptr)
            return false;
        CPatchData* pData = pView->GetPatchData();
        EXPECT_TRUE(pData->Initialize(FALSE)) << sink.Text();
        if (HasFailure())
            return false;
        pView->OnLock();
        const bool bStarted = pData->Start() != FALSE;
        EXPECT_TRUE(bStarted) << sink.Text();
        const bool bDone = bStarted && WaitUntil([&] { return done(sink.Text()); });
        pData->Stop();
        EXPECT_TRUE(pData->Release()) << sink.Text();
        pView->OnUnlock();
        return bDone;
    }
    // Until every line is in the log.
    bool RunUntilPrinted(const std::string& file, const std::vector<std::string>& lines) {
        return RunUntil(file, [&](const std::string& log) {
            for (const std::string& line : lines) {
                if (log.find(line + "\n") == std::string::npos)
                    return false;
            }
            return true;
        });
    }
};

TEST_P(PrintingExampleTest, PrintsWhatTheReadmeSays) {
    EXPECT_TRUE(RunUntilPrinted(GetParam().pszFile, GetParam().lines)) << sink.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PrintingExampleTest,
    ::testing::Values(PrintingExample{"strings.ztr", {"the number: 255", "trimmed: [0xff apples]"}},
                      PrintingExample{"lists.ztr", {"items in the list: 3", "last item: pear"}},
                      PrintingExample{"matrices.ztr",
                                      {"sum of the entries: 40", "rows of the product: 2"}},
                      PrintingExample{"vectors.ztr", {"distance: 12", "x of q: 9", "n^2: 9"}}),
    [](const ::testing::TestParamInfo<PrintingExample>& info) {
        const std::string file = info.param.pszFile;
        return file.substr(0, file.find('.'));
    });

// What follows the text on each of the log's lines that hold it, in their order.
std::vector<std::string> TextsAfter(const std::string& log, const std::string& text) {
    std::vector<std::string> texts;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(text);
        if (at != std::string::npos)
            texts.push_back(line.substr(at + text.size()));
    }
    return texts;
}

// The numbers after the text, in the order of the log's lines.
std::vector<long> NumbersAfter(const std::string& log, const std::string& text) {
    std::vector<long> numbers;
    for (const std::string& after : TextsAfter(log, text))
        numbers.push_back(std::strtol(after.c_str(), nullptr, 10));
    return numbers;
}

using SwitchesExampleTest = PrintingExampleTest;

TEST_F(SwitchesExampleTest, TheGateLetsTheCountThroughInStretches) {
    // The count goes on while the gate is closed, so a closed stretch shows as a gap between two
    // numbers that came through.
    const auto passed = [](const std::string& log) {
        return NumbersAfter(log, "through the gate: ");
    };
    EXPECT_TRUE(RunUntil("switches.ztr", [&](const std::string& log) {
        const std::vector<long> numbers = passed(log);
        for (size_t i = 1; i < numbers.size(); ++i) {
            if (numbers[i] > numbers[i - 1] + 1)
                return true;
        }
        return false;
    })) << sink.Text();
    const std::vector<long> numbers = passed(sink.Text());
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << sink.Text();
}

// The recording example writes its file into the working folder, and the playback example plays
// it back from there.
class RecordingExamplesTest : public PrintingExampleTest {
protected:
    RecordingExamplesTest() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(m_folder.Path());
    }
    ~RecordingExamplesTest() override { std::filesystem::current_path(m_previous); }

private:
    TempFolder m_folder;
    std::filesystem::path m_previous;
};

TEST_F(RecordingExamplesTest, PlaybackReplaysWhatRecordingSaved) {
    ASSERT_TRUE(RunUntilPrinted("recording.ztr", {"recorded take 3"})) << sink.Text();
    EXPECT_TRUE(std::filesystem::exists("recording.zadt"));
    sink.Clear();
    EXPECT_TRUE(RunUntilPrinted("playback.ztr", {"recorded take 1", "recorded take 2"}))
        << sink.Text();
}

// The matrices example logs every matrix it sums into matrices.txt, in the working folder; the
// generator's matrix, all 0 until the user types into it, reaches the sum without a complaint.
TEST_F(RecordingExamplesTest, MatricesLogsTheMatricesItSums) {
    ASSERT_TRUE(RunUntilPrinted("matrices.ztr", {"sum of the entries: 40"})) << sink.Text();
    EXPECT_EQ(sink.Text().find("Invalid"), std::string::npos) << sink.Text();
    std::ifstream file("matrices.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("//  Log started at: "), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\r\n10\t10\t10\t10\t\r\n"), std::string::npos) << text.str();
}

// The waves example counts the upward crossings of its 2 Hz sine, smoothed by an AlphaFilter
// that must leave it swinging past the threshold, one line each and in order, and its die rolls
// only 1 to 6.
using WavesExampleTest = PrintingExampleTest;

TEST_F(WavesExampleTest, CountsTheSmoothedSinesCrossingsAndRollsTheDie) {
    const std::string crossings = "the sine rose past 0.5: ";
    EXPECT_TRUE(RunUntil("waves.ztr", [&](const std::string& log) {
        return NumbersAfter(log, crossings).size() >= 2 && !NumbersAfter(log, "die: ").empty();
    })) << sink.Text();
    const std::vector<long> counts = NumbersAfter(sink.Text(), crossings);
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], static_cast<long>(i + 1)) << sink.Text();
    for (long roll : NumbersAfter(sink.Text(), "die: ")) {
        EXPECT_GE(roll, 1);
        EXPECT_LE(roll, 6);
    }
}

// The scalars example: the running sum of three counts, and only the first four counts through
// the threshold, shifted and rescaled. By the time the sum of 4, 5 and 6 is logged, the count 6
// has been through the threshold too, so any count it let through past 4 would show.
using ScalarsExampleTest = PrintingExampleTest;

TEST_F(ScalarsExampleTest, SumsTheCountsAndRescalesOnlyTheFirstFour) {
    ASSERT_TRUE(RunUntilPrinted("scalars.ztr", {"sum of the last three counts: 6", "rescaled: 1000",
                                                "sum of the last three counts: 15"}))
        << sink.Text();
    EXPECT_EQ(NumbersAfter(sink.Text(), "rescaled: "), (std::vector<long>{250, 500, 750, 1000}))
        << sink.Text();
    // The sum is not valid before three counts have come, as the examples' README says.
    std::vector<std::string> sums = TextsAfter(sink.Text(), "sum of the last three counts: ");
    sums.resize(std::min<size_t>(sums.size(), 3));
    EXPECT_EQ(sums, (std::vector<std::string>{"Invalid", "Invalid", "6"})) << sink.Text();
}

}  // namespace
}  // namespace examplestest
