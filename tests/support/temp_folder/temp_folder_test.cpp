// The scratch folders of a test program are gone once it has passed, and stay with their files
// when one of its tests failed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the probe with its temporary folder set to `temp`; returns its exit status.
int RunProbe(const fs::path& temp, bool fail) {
    const std::string command = std::string(fail ? "ZTR_PROBE_FAIL=1 " : "") + "TMPDIR='" +
                                temp.string() + "' '" + ZTR_TEMP_FOLDER_PROBE + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> Left(const fs::path& temp) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(temp))
        names.insert(fs::relative(entry.path(), temp).string());
    return names;
}

std::string WithoutPid(const std::string& name) {
    std::string out;
    for (const char c : name)
        out += std::isdigit(static_cast<unsigned char>(c)) ? "" : std::string(1, c);
    return out;
}

TEST(TempFolder, PassingProgramLeavesNothing) {
    const fs::path temp = tempfolder::OwnTempFolder("ztr-temp-folder-test") / "pass";
    fs::create_directories(temp);
    ASSERT_EQ(RunProbe(temp, false), 0);
    EXPECT_TRUE(Left(temp).empty()) << "left: " << *Left(temp).begin();
}

TEST(TempFolder, FailingProgramKeepsItsFiles) {
    const fs::path temp = tempfolder::OwnTempFolder("ztr-temp-folder-test") / "fail";
    fs::create_directories(temp);
    ASSERT_EQ(RunProbe(temp, true), 1);
    std::set<std::string> left;
    for (const std::string& name : Left(temp))
        left.insert(WithoutPid(name));
    const std::set<std::string> expected = {"ztr-probe-", "ztr-probe-/inner",
                                            "ztr-probe-/inner/late.txt", "ztr-probe-early-",
                                            "ztr-probe-early-/early.txt"};
    EXPECT_EQ(left, expected);
}

}  // namespace
