#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

constexpr const char* kSeparator = "//=====================================================\r\n";

class CrashReportTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("ztr-crash-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        runtime = folder / "runtime";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the program with the test's folder as the temporary folder and pszRuntime (none when
    // NULL) as the user's runtime folder; the wait status.
    int Crash(const char* pszHow, const char* pszRuntime) {
        const pid_t child = fork();
        if (child == 0) {
            setenv("TMPDIR", folder.c_str(), 1);
            if (pszRuntime != nullptr) {
                setenv("XDG_RUNTIME_DIR", pszRuntime, 1);
            } else {
                unsetenv("XDG_RUNTIME_DIR");
            }
            execl(ZTR_CRASH_PROGRAM, ZTR_CRASH_PROGRAM, ZTR_CRASH_REPORTER, pszHow, nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }
    int Crash(const char* pszHow) { return Crash(pszHow, runtime.c_str()); }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string Report() const { return Read(runtime / "ZtrDump.txt"); }

    std::filesystem::path folder;
    // The user's runtime folder, closed to others as a session's is.
    std::filesystem::path runtime;
};

struct CrashCase {
    const char* pszHow;
    int nSignal;
    const char* pszCodeLine;
    const char* pszOwnFunction;
};

TEST_F(CrashReportTest, EachWayOfCrashingIsReportedWithItsCodeAndStack) {
    const CrashCase cases[] = {
        {"null-write", SIGSEGV, "Exception code: C0000005 ACCESS_VIOLATION\r\n",
         "WriteThroughNullPointer"},
        {"abort", SIGABRT, "Exception code: 40000015 Aborted\r\n", "AbortOnPurpose"},
        {"throw", SIGABRT,
         "Exception code: E06D7363 Unhandled C++ exception: std::runtime_error: nobody catches "
         "this\r\n",
         "ThrowWithoutCatching"},
        {"thread", SIGSEGV, "Exception code: C0000005 ACCESS_VIOLATION\r\n",
         "WriteThroughNullPointer"},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.pszHow);
        std::filesystem::remove(runtime / "ZtrDump.txt");
        const int status = Crash(c.pszHow);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.nSignal);
        const std::string report = Report();
        ASSERT_EQ(report.rfind(kSeparator, 0), 0u) << report;
        EXPECT_NE(report.find(c.pszCodeLine), std::string::npos) << report;
        EXPECT_NE(report.find("Fault address:  "), std::string::npos);
        EXPECT_NE(report.find("\r\nRegisters:\r\nRAX:"), std::string::npos);
        EXPECT_NE(report.find("CS:RIP:"), std::string::npos);
        EXPECT_NE(report.find("Call stack: \r\n"), std::string::npos);
        // Named and placed in the test's own source.
        EXPECT_NE(report.find(c.pszOwnFunction), std::string::npos) << report;
        EXPECT_NE(report.find("crash_test_program.cpp line "), std::string::npos) << report;
    }
}

TEST_F(CrashReportTest, FramesShowTheirParametersAndLocalsAndTheModuleItsGlobals) {
    Crash("null-write");
    const std::string report = Report();
    EXPECT_NE(report.find("\tParameter 'nValue' = 2A\r\n"), std::string::npos) << report;
    // A text pointer shows at most 31 characters.
    EXPECT_NE(report.find("\tLocal 'pszReason' = \"a null pointer is written throu\"\r\n"),
              std::string::npos);
    const std::size_t nLocals = report.find(
        "========================\r\nLocal Variables And "
        "Parameters\r\n");
    const std::size_t nGlobals = report.find("========================\r\nGlobal Variables\r\n");
    ASSERT_NE(nLocals, std::string::npos);
    ASSERT_NE(nGlobals, std::string::npos);
    EXPECT_LT(nLocals, nGlobals);
    EXPECT_NE(report.find("\t'g_pNowhere' = 0\r\n", nGlobals), std::string::npos);
}

TEST_F(CrashReportTest, TheSecondThreadsCrashShowsBothThreads) {
    Crash("thread");
    const std::string report = Report();
    // The crashed worker first, then the main thread waiting in its join.
    const std::size_t nWorker = report.find("WriteThroughNullPointer");
    const std::size_t nMain = report.find("CrashOnSecondThread");
    ASSERT_NE(nWorker, std::string::npos) << report;
    ASSERT_NE(nMain, std::string::npos) << report;
    EXPECT_LT(nWorker, nMain);
    EXPECT_GE(std::count(report.begin(), report.end(), '\n'), 20);
}

TEST_F(CrashReportTest, ASecondCrashAppendsAfterTheSeparator) {
    Crash("null-write");
    const std::string first = Report();
    Crash("abort");
    const std::string both = Report();
    ASSERT_EQ(both.rfind(first, 0), 0u);
    EXPECT_EQ(both.find(kSeparator, first.size()), first.size());
    EXPECT_NE(both.find("Aborted", first.size()), std::string::npos);
}

TEST_F(CrashReportTest, TheReportIsWrittenOnlyInAFolderOfTheUsersOwnAndNeverThroughALink) {
    namespace fs = std::filesystem;
    const fs::path own = folder / ("zontara-" + std::to_string(geteuid()));
    // Where planted links point: nothing may be written there.
    const fs::path decoy = folder / "decoy";
    const fs::path victim = decoy / "victim.txt";
    constexpr fs::perms kOthers = fs::perms::group_all | fs::perms::others_all;
    struct Place {
        const char* pszCase;
        // XDG_RUNTIME_DIR names the runtime folder.
        bool bRuntime;
        std::function<void()> plant;
        // Where the report is found; empty: nowhere.
        fs::path report;
    };
    const Place places[] = {
        {"the runtime folder", true, [] {}, runtime / "ZtrDump.txt"},
        {"no runtime folder", false, [] {}, own / "ZtrDump.txt"},
        {"a runtime folder others may enter", true,
         [&] { fs::permissions(runtime, fs::perms::all); }, own / "ZtrDump.txt"},
        {"an older report others could read", true,
         [&] {
             std::ofstream(runtime / "ZtrDump.txt") << "older report\r\n";
             fs::permissions(runtime / "ZtrDump.txt",
                             fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read);
         },
         runtime / "ZtrDump.txt"},
        {"the user's folder planted as a link",
         false,
         [&] { fs::create_directory_symlink(decoy, own); },
         {}},
        {"the user's folder open to others",
         false,
         [&] {
             fs::create_directory(own);
             fs::permissions(own, fs::perms::all);
         },
         {}},
        {"the report planted as a link",
         true,
         [&] { fs::create_symlink(victim, runtime / "ZtrDump.txt"); },
         {}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.pszCase);
        fs::remove_all(own);
        fs::remove(runtime / "ZtrDump.txt");
        fs::permissions(runtime, fs::perms::owner_all);
        fs::remove_all(decoy);
        fs::create_directories(decoy);
        std::ofstream(victim) << "untouched";
        place.plant();

        const int status = Crash("abort", place.bRuntime ? runtime.c_str() : nullptr);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(Read(victim), "untouched");
        EXPECT_EQ(std::distance(fs::directory_iterator(decoy), fs::directory_iterator()), 1);
        if (place.report.empty()) {
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(runtime / "ZtrDump.txt")));
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(own / "ZtrDump.txt")));
            continue;
        }
        EXPECT_NE(Read(place.report).find(kSeparator), std::string::npos);
        EXPECT_EQ(fs::symlink_status(place.report).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(fs::symlink_status(place.report.parent_path()).permissions() & kOthers,
                  fs::perms::none);
    }
}

}  // namespace
