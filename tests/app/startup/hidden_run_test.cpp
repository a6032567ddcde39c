// The `zontara` program run hidden as a child process, as a script would run it: it opens a patch
// made here, locks and starts it, and on SIGTERM unlocks it and ends; the exit status says whether
// the patch ran.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/profile.h"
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

TEST_F(HiddenRunTest, ASignalAtAnyMomentOfTheRunEndsItCleanly) {
    const std::string path = TempPath("hidden-early-signal.ztr");
    WriteSamplePatch(path, 20);
    // Whenever the signal comes, the run still ends cleanly: while the engine starts, while the
    // remote control starts, before or during the lock, while the patch runs.
    for (const char* moment : {"System initialization", "Starting DCOM Server", "Loading patch",
                               "Initializing patch...", "Patch started."}) {
        m_errors.clear();
        Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
        ASSERT_TRUE(WaitForError(moment)) << m_errors;
        m_process.terminate();
        EXPECT_EQ(WaitForExit(), 0) << moment << "\n" << m_errors;
        EXPECT_EQ(m_errors.find("ending at once"), std::string::npos) << moment << "\n" << m_errors;
        if (m_errors.find("Initializing patch...") != std::string::npos) {
            EXPECT_NE(m_errors.find("Patch released."), std::string::npos) << m_errors;
        }
    }
}

TEST_F(HiddenRunTest, ASignalWhileABlocksInitNeverEndsEndsTheProgramAtOnce) {
    const std::string path = TempPath("hidden-blocked-init.ztr");
    WriteSamplePatch(path, 1, false, 99);
    Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
    ASSERT_TRUE(WaitForError("Initializing patch...")) << m_errors;
    m_process.terminate();
    EXPECT_EQ(WaitForExit(), 128 + SIGTERM) << m_errors;
    EXPECT_NE(m_errors.find("zontara: ending at once on a signal"), std::string::npos) << m_errors;
}

// Whether a signal sent to the process still waits to be taken (the process-wide pending set).
bool SignalPending(pid_t pid, int nSignal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("ShdPnd:", 0) == 0)
            return ((std::stoull(line.substr(7), nullptr, 16) >> (nSignal - 1)) & 1) != 0;
    }
    return false;
}

// A signal sent to the program and again to its process group (as GNU timeout does) comes twice
// at once: the copies are one request, and the run ends cleanly. Each copy is sent once the one
// before has been taken, so that none merges with another while pending.
TEST_F(HiddenRunTest, RepeatsOfASignalAtOnceAreOneRequest) {
    const std::string path = TempPath("hidden-repeated-signal.ztr");
    WriteSamplePatch(path, 1);
    Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
    ASSERT_TRUE(WaitForError("Patch started.")) << m_errors;
    const auto pid = static_cast<pid_t>(m_process.processId());
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(::kill(pid, SIGTERM), 0);
        for (int n = 0; n < 100000 && SignalPending(pid, SIGTERM); ++n) {
            std::this_thread::yield();
        }
    }
    EXPECT_EQ(WaitForExit(), 0) << m_errors;
    EXPECT_EQ(m_errors.find("ending at once"), std::string::npos) << m_errors;
    EXPECT_NE(m_errors.find("Patch released."), std::string::npos) << m_errors;
}

// The same signal well after the first is the user asking again: it ends the program at once,
// here while a block's Stop never returns.
TEST_F(HiddenRunTest, ASignalRepeatedLaterEndsTheProgramAtOnce) {
    const std::string path = TempPath("hidden-later-signal.ztr");
    WriteSamplePatch(path, 1, false, 98);
    Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
    ASSERT_TRUE(WaitForError("Patch started.")) << m_errors;
    m_process.terminate();
    ASSERT_TRUE(WaitForError("Stopping patch...")) << m_errors;
    // Past the time within which a repeat is taken for the first signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    m_process.terminate();
    EXPECT_EQ(WaitForExit(), 128 + SIGTERM) << m_errors;
    EXPECT_NE(m_errors.find("zontara: ending at once on a signal"), std::string::npos) << m_errors;
    EXPECT_EQ(m_errors.find("Patch stopped"), std::string::npos) << m_errors;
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

TEST_F(HiddenRunTest, ABlockWhoseExecuteFailsEndsTheRunWithAFailureStatus) {
    const std::string path = TempPath("hidden-failing-block.ztr");
    WriteSamplePatch(path, 1, false, 100);
    Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
    ASSERT_TRUE(WaitForError("Execute() FAILED!")) << m_errors;
    m_process.terminate();
    EXPECT_EQ(WaitForExit(), 2) << m_errors;
    EXPECT_NE(m_errors.find("Patch released."), std::string::npos) << m_errors;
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

// A returning user: the settings hold the folder of the last session, which the program makes
// current as it starts. A patch named relative to the folder the program was started in is still
// that one, not a file of the same name in the last session's folder.
TEST_F(HiddenRunTest, ARelativePatchNameMeansTheFolderTheProgramWasStartedIn) {
    const std::filesystem::path started = TempPath("started-here");
    const std::filesystem::path last = TempPath("last-session");
    for (const std::filesystem::path& folder : {started, last}) {
        std::filesystem::create_directories(folder / "patches");
    }
    WriteSamplePatch((started / "patches" / "relative.ztr").string(), 1);
    std::ofstream(last / "patches" / "relative.ztr") << "not a patch";
    ztr::WriteProfileString("Settings", "CurrentDirectory", last.string().c_str());

    m_process.setWorkingDirectory(QString::fromStdString(started.string()));
    Start({"-Hidden", "-AutoStart", "-AutoQuit", "patches/relative.ztr"});
    ASSERT_TRUE(WaitForError("Patch started.")) << m_errors;
    m_process.terminate();
    EXPECT_EQ(WaitForExit(), 0) << m_errors;
    const std::string opened = (started / "patches" / "relative.ztr").string();
    EXPECT_NE(m_errors.find("Loading patch \"" + opened + "\""), std::string::npos) << m_errors;
    // The last session's folder stays the one to come back to.
    EXPECT_EQ(ztr::GetProfileString("Settings", "CurrentDirectory", ""), last.string());
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(HiddenRunTest, AFolderPipeOrDeviceNamedAsAPatchIsRefusedAtOnce) {
    const std::string pipe = TempPath("hidden-pipe.ztr");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = TempPath("hidden-folder.ztr");
    std::filesystem::create_directory(folder);
    for (const std::string& path : {pipe, folder, std::string("/dev/zero")}) {
        m_errors.clear();
        Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
        const int nStatus = WaitForExit();
        EXPECT_NE(nStatus, 0) << path << "\n" << m_errors;
        EXPECT_NE(nStatus, -1) << path << "\n" << m_errors;
        EXPECT_NE(m_errors.find("not a patch file"), std::string::npos) << m_errors;
    }
    std::filesystem::remove(folder);
}

// hello.ztr's blocks come from the generic library, which this test's registry does not hold: the
// load drops them, and the hidden run must leave the file as it was.
TEST_F(HiddenRunTest, AHiddenRunNeverWritesAPatchItsLoadRepaired) {
    const std::string path = TempPath("hidden-hello.ztr");
    std::filesystem::copy_file(ZTR_EXAMPLES_DIR "/hello.ztr", path,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string before = ReadBytes(path);
    Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
    EXPECT_NE(WaitForExit(), -1) << m_errors;
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_NE(m_errors.find("7 blocks dropped"), std::string::npos) << m_errors;
    EXPECT_NE(m_errors.find("missing libraries: ZtrGeneric.so"), std::string::npos) << m_errors;
    EXPECT_NE(m_errors.find("AutoSave skipped"), std::string::npos) << m_errors;
}

// A patch of many labels, written here byte by byte: its load keeps the GUI thread for seconds.
void WriteLongLoadingPatch(const std::string& path, unsigned labels) {
    std::string bytes;
    const auto u16 = [&](unsigned v) { bytes.append({char(v & 0xFF), char(v >> 8 & 0xFF)}); };
    const auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto text = [&](const std::string& t) {
        bytes += char(t.size());
        bytes += t;
    };
    const auto font = [&] {
        for (unsigned v : {unsigned(-13), 0u, 0u, 0u, 400u})
            u32(v);
        bytes.append(8, '\0');
        text("Sans");
    };
    const auto label = [&](unsigned i) {
        u32(1);  // version
        u16(2);  // owner: the patch view
        for (unsigned v : {0u, i % 1000, 100u, i % 1000 + 20})
            u32(v);
        text("label");
        font();
        u32(0);
    };
    u32(1);
    u16(0xFFFF), u16(2), u16(10), bytes += "CPatchView";
    u32(2);
    font();
    u32(0);
    u16(0xFFFF), u32(labels);
    u16(0xFFFF), u16(2), u16(10), bytes += "CLabelView";
    label(0);
    for (unsigned i = 1; i < labels; ++i) {
        u16(0x8003);  // the label class, written once above
        label(i);
    }
    u32(0), u32(0), u32(0), text("");
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(HiddenRunTest, SignalsDuringALongLoadEndTheProgram) {
    const std::string path = TempPath("hidden-long.ztr");
    WriteLongLoadingPatch(path, 300000);
    // One signal ends it once the opening has kept it a moment; a second one at once.
    for (const int nSignals : {1, 2}) {
        SCOPED_TRACE(nSignals);
        m_errors.clear();
        Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
        ASSERT_TRUE(WaitForError("Loading patch")) << m_errors;
        m_process.terminate();
        if (nSignals == 2) {
            ASSERT_EQ(::kill(static_cast<pid_t>(m_process.processId()), SIGINT), 0);
        }
        // Ended by the signal itself (two pending signals arrive lowest number first).
        const int nStatus = WaitForExit();
        EXPECT_TRUE(nStatus == 128 + SIGTERM || (nSignals == 2 && nStatus == 128 + SIGINT))
            << nStatus << "\n"
            << m_errors;
        EXPECT_NE(m_errors.find("ending at once"), std::string::npos) << m_errors;
        EXPECT_EQ(m_errors.find("Initializing patch"), std::string::npos) << m_errors;
    }
}

TEST_F(HiddenRunTest, ADamagedRegistryIsReportedNotTakenForAnEmptyOne) {
    const std::string folder = TempPath("damaged-registry");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/machine.db", std::ios::binary) << std::string(4096, 'x');
    QProcessEnvironment environment = m_process.processEnvironment();
    environment.insert("ZONTARA_REGISTRY", QString::fromStdString(folder));
    m_process.setProcessEnvironment(environment);
    const std::string path = TempPath("hidden-damaged-registry.ztr");
    WriteSamplePatch(path, 1);
    Start({"-Hidden", "-AutoStart", "-AutoQuit", path});
    EXPECT_NE(WaitForExit(), -1) << m_errors;
    EXPECT_NE(m_errors.find("(Severe)  \t\tThe registry cannot be read"), std::string::npos)
        << m_errors;
    EXPECT_NE(m_errors.find(folder + "/machine.db"), std::string::npos) << m_errors;
    std::filesystem::remove_all(folder);
}

TEST_F(HiddenRunTest, InstancesStartedTogetherElectOne) {
    const std::string path = TempPath("hidden-together.ztr");
    WriteSamplePatch(path, 1);
    QProcess other;
    other.setProcessEnvironment(m_process.processEnvironment());
    other.start(ZTR_ZONTARA_PATH, {"-Hidden", "-AutoStart", QString::fromStdString(path)});
    Start({"-Hidden", "-AutoStart", path});
    ASSERT_TRUE(other.waitForStarted(10000));
    // One of them gives way and ends by itself; the other runs until it is told to end.
    QProcess* pEnded = nullptr;
    for (int i = 0; i < 300 && pEnded == nullptr; ++i) {
        for (QProcess* pProcess : {&m_process, &other}) {
            if (pProcess->state() == QProcess::NotRunning) {
                pEnded = pProcess;
            }
        }
        other.waitForFinished(50);
        m_process.waitForFinished(50);
    }
    ASSERT_NE(pEnded, nullptr);
    // The one that gave way says so, and that its patch was not run.
    const std::string strEnded = pEnded->readAllStandardError().toStdString();
    EXPECT_NE(strEnded.find("zontara: Zontara is already running"), std::string::npos) << strEnded;
    EXPECT_EQ(pEnded->exitCode(), 1);
    QProcess* pRunning = pEnded == &other ? &m_process : &other;
    EXPECT_EQ(pRunning->state(), QProcess::Running);
    pRunning->terminate();
    EXPECT_TRUE(pRunning->waitForFinished(30000));
    EXPECT_EQ(pRunning->exitCode(), 0);
}

}  // namespace
}  // namespace startuptest
