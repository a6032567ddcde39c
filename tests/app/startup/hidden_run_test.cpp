// The `zontara` program run hidden as a child process, as a script would run it: it opens a patch
// made here, locks and starts it, and on SIGTERM unlocks it and ends; the exit status says whether
// the patch ran.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <signal.h>

#include <fstream>

#include "startup_test_support.h"

namespace startuptest {
namespace {

class HiddenRunTest : public ::testing::Test {
protected:
    HiddenRunTest() {
        ClearProfile();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_process.setProcessEnvironment(environment);
    }
    ~HiddenRunTest() override {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    void Start(const std::vector<std::string>& args) {
        QStringList arguments;
        for (const std::string& arg : args) {
            arguments << QString::fromStdString(arg);
        }
        m_process.start(ZTR_ZONTARA_PATH, arguments);
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }

    // Reads standard error until it holds the text; false when the program ended first or 30 s
    // passed.
    bool WaitForError(const std::string& text) {
        for (int i = 0; i < 300; ++i) {
            m_errors += m_process.readAllStandardError().toStdString();
            if (m_errors.find(text) != std::string::npos) {
                return true;
            }
            if (m_process.state() == QProcess::NotRunning) {
                return false;
            }
            m_process.waitForReadyRead(100);
        }
        return false;
    }

    // The exit status once the program has ended; -1 when it did not end normally.
    int WaitForExit() {
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1;
        }
        m_errors += m_process.readAllStandardError().toStdString();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QProcess m_process;
    std::string m_errors;
};

TEST_F(HiddenRunTest, APatchRunsUntilTerminatedAndEndsCleanly) {
    const std::string path = TempPath("hidden-run.ztr");
    WriteSamplePatch(path, 3, true);
    Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
    ASSERT_TRUE(WaitForError("Patch started.")) << m_errors;
    m_process.terminate();  // SIGTERM
    EXPECT_EQ(WaitForExit(), 0) << m_errors;
    // The message log, in order: loaded, started, stopped and released.
    const std::size_t loaded = m_errors.find("Patch loaded.");
    const std::size_t started = m_errors.find("Patch started.");
    const std::size_t stopped = m_errors.find("Patch stopped");
    const std::size_t released = m_errors.find("Patch released.");
    ASSERT_NE(loaded, std::string::npos) << m_errors;
    ASSERT_NE(stopped, std::string::npos) << m_errors;
    ASSERT_NE(released, std::string::npos) << m_errors;
    EXPECT_LT(loaded, started);
    EXPECT_LT(started, stopped);
    EXPECT_LT(stopped, released);
    // The counters reported their passes when stopped.
    EXPECT_NE(m_errors.find("Counted "), std::string::npos) << m_errors;
}

TEST_F(HiddenRunTest, SigintEndsTheRunAsSigtermDoes) {
    const std::string path = TempPath("hidden-sigint.ztr");
    WriteSamplePatch(path, 1);
    Start({"-Hidden", "-AutoStart", path});
    ASSERT_TRUE(WaitForError("Patch started.")) << m_errors;
    ASSERT_EQ(::kill(static_cast<pid_t>(m_process.processId()), SIGINT), 0);
    EXPECT_EQ(WaitForExit(), 0) << m_errors;
    EXPECT_NE(m_errors.find("Patch released."), std::string::npos) << m_errors;
}

TEST_F(HiddenRunTest, ASignalWhileThePatchIsStillLockingIsNotLost) {
    const std::string path = TempPath("hidden-early-signal.ztr");
    WriteSamplePatch(path, 20);
    // Whenever the signal comes, before or during the lock, the run still ends cleanly.
    for (const char* moment : {"Loading patch", "Initializing patch..."}) {
        m_errors.clear();
        Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
        ASSERT_TRUE(WaitForError(moment)) << m_errors;
        m_process.terminate();
        EXPECT_EQ(WaitForExit(), 0) << moment << "\n" << m_errors;
        EXPECT_NE(m_errors.find("Patch released."), std::string::npos) << m_errors;
    }
}

TEST_F(HiddenRunTest, APatchThatCannotLockEndsWithAFailureStatus) {
    const std::string path = TempPath("hidden-empty.ztr");
    WriteSamplePatch(path, 0);  // an empty patch does not lock
    Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
    const int nStatus = WaitForExit();
    EXPECT_NE(nStatus, 0) << m_errors;
    EXPECT_NE(nStatus, -1) << m_errors;
    EXPECT_NE(m_errors.find("Patch loaded."), std::string::npos) << m_errors;
    EXPECT_NE(m_errors.find("Patch initialization FAILED!"), std::string::npos) << m_errors;
}

TEST_F(HiddenRunTest, APatchThatCannotBeOpenedEndsWithAFailureStatus) {
    const std::string broken = TempPath("hidden-broken.ztr");
    std::ofstream(broken) << "not a patch";
    const std::string cases[] = {broken, TempPath("hidden-missing.ztr")};
    for (const std::string& path : cases) {
        m_errors.clear();
        Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
        const int nStatus = WaitForExit();
        EXPECT_NE(nStatus, 0) << path << "\n" << m_errors;
        EXPECT_NE(nStatus, -1) << path << "\n" << m_errors;  // ended by itself, not by a crash
        EXPECT_NE(m_errors.find("Patch load FAILED!"), std::string::npos) << m_errors;
        EXPECT_EQ(m_errors.find("Patch started."), std::string::npos) << m_errors;
    }
}

}  // namespace
}  // namespace startuptest
