// Every example patch as shipped, each run hidden by the real program from a copy of the examples
// folder as a user finds it: it opens, locks and starts, runs a moment and ends on SIGTERM, and no
// line of its log says FAILED. The examples made for a device get what they are made for: the
// keyboard and mouse example a virtual X server, the low-latency sound example a JACK server,
// the remote control a session bus, all of the test's own.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "examples_support.h"
#include "jack_server.h"
#include "remote_session.h"
#include "virtual_x_server.h"

namespace examplestest {
namespace {

// How long each patch runs once started: long enough to do its work a few times over.
constexpr auto kRunTime = std::chrono::milliseconds(1500);

std::string FailedLines(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    std::string failed;
    while (std::getline(lines, line)) {
        if (line.find("FAILED") != std::string::npos)
            failed += line + "\n";
    }
    return failed;
}

// The log of the patch run hidden from the folder until SIGTERM; empty start means it never
// got as far as starting.
std::string RunHidden(const std::string& folder, const std::string& patch,
                      const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.start(ZTR_ZONTARA_PATH, {"-Hidden", "-AutoStart", "-AutoQuit",
                                     QString::fromStdString(folder + "/" + patch)});
    EXPECT_TRUE(process.waitForStarted(10000));
    std::string log;
    const auto started = std::chrono::steady_clock::now();
    // Until the patch runs, its start failed, or it quit by itself.
    while (log.find("Patch started.") == std::string::npos &&
           log.find("Patch initialization FAILED!") == std::string::npos &&
           process.state() == QProcess::Running &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
        process.waitForReadyRead(100);
        log += process.readAllStandardError().toStdString();
    }
    const auto running = std::chrono::steady_clock::now();
    while (process.state() == QProcess::Running &&
           std::chrono::steady_clock::now() - running < kRunTime) {
        process.waitForReadyRead(100);
        log += process.readAllStandardError().toStdString();
    }
    process.terminate();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        log += "\n(the program did not end on SIGTERM)\n";
    }
    log += process.readAllStandardError().toStdString();
    return log;
}

class EveryExample : public ExamplesTest {};

TEST_F(EveryExample, RunsAsShippedHiddenWithNoFailedLine) {
    iotest::VirtualXServer x;
    ASSERT_EQ(x.Failure(), "");
    jacktest::JackServer jack(44100, 1024);
    ASSERT_NE(jack.recorder(), nullptr);
    remotetest::PrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Hidden, as a run without a screen: the X server is there for the keyboard and mouse blocks.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("DISPLAY", QString::fromStdString(x.Display()));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus.Address()));

    const std::vector<std::string> patches = PatchFilesIn(ExamplesFolder());
    ASSERT_GT(patches.size(), 30u);
    for (const std::string& patch : patches) {
        SCOPED_TRACE(patch);
        // A fresh copy each: a patch finds the examples folder as shipped, whatever the patch
        // before it wrote.
        TempFolder folder;
        std::filesystem::copy(ExamplesFolder(), folder.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        const std::string log = RunHidden(folder.Path(), patch, environment);
        EXPECT_NE(log.find("Patch started."), std::string::npos) << log;
        EXPECT_EQ(FailedLines(log), "") << log;
    }
}

}  // namespace
}  // namespace examplestest
