#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the program; the wait status.
    int Crash(const char* pszHow) {
        const pid_t child = fork();
        if (child == 0) {
            setenv("TMPDIR", folder.c_str(), 1);
            execl(ZTR_CRASH_PROGRAM, ZTR_CRASH_PROGRAM, ZTR_CRASH_REPORTER, pszHow, nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    std::string Report() const {
        std::ifstream file(folder / "ZtrDump.txt", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path folder;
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
        std::filesystem::remove(folder / "ZtrDump.txt");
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

}  // namespace
