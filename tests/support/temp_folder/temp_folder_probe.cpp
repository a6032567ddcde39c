// A test program that fills scratch folders and ends: the folder test runs it and looks at what
// it leaves behind. ZTR_PROBE_FAIL makes one of its tests fail.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "temp_folder.h"

namespace {

// Taken while the program's statics are still being made, before any test has run.
const std::filesystem::path kEarly = tempfolder::OwnTempFolder("ztr-probe-early");

TEST(Probe, FillsItsFolders) {
    std::ofstream(kEarly / "early.txt") << "early";
    const std::filesystem::path folder = tempfolder::OwnTempFolder("ztr-probe");
    EXPECT_EQ(tempfolder::OwnTempFolder("ztr-probe"), folder);
    std::filesystem::create_directories(folder / "inner");
    std::ofstream(folder / "inner" / "late.txt") << "late";
}

TEST(Probe, ForkedChildLeavesTheFoldersAlone) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        std::exit(0);  // runs the exit handlers it inherited
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(std::filesystem::exists(tempfolder::OwnTempFolder("ztr-probe") / "inner"));
    EXPECT_TRUE(std::filesystem::exists(kEarly / "early.txt"));
}

TEST(Probe, FailsWhenAsked) {
    EXPECT_EQ(std::getenv("ZTR_PROBE_FAIL"), nullptr);
}

}  // namespace
