// Every example patch as shipped, each run hidden by the real program from a copy of the examples
// folder as a user finds it: it opens, locks and starts, runs a moment and ends on SIGTERM, and no
// line of its log says FAILED. The examples made for a device get what they are made for: the
// keyboard and mouse example a virtual X server, the low-latency sound example a JACK server,
// the remote control a session bus, all of the test's own; the network example ports nothing
// else on the machine uses.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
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

// A hidden run of the program: its log, and how it ended.
struct HiddenRun {
    std::string log;
    // The program ended before the test sent SIGTERM (a patch that failed quits the run).
    bool endedByItself = false;
    // Its exit status; -1 when it did not end normally.
    int exitCode = -1;
};

// The patch run hidden from the folder until SIGTERM (or until the program ends by itself); an
// empty start in the log means it never got as far as starting.
HiddenRun RunHidden(const std::string& folder, const std::string& patch,
                    const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.start(ZTR_ZONTARA_PATH, {"-Hidden", "-AutoStart", "-AutoQuit",
                                     QString::fromStdString(folder + "/" + patch)});
    EXPECT_TRUE(process.waitForStarted(10000));
    HiddenRun run;
    const auto started = std::chrono::steady_clock::now();
    // Until the patch runs, its start failed, or it quit by itself.
    while (run.log.find("Patch started.") == std::string::npos &&
           run.log.find("Patch initialization FAILED!") == std::string::npos &&
           process.state() == QProcess::Running &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
        process.waitForReadyRead(100);
        run.log += process.readAllStandardError().toStdString();
    }
    const auto running = std::chrono::steady_clock::now();
    while (process.state() == QProcess::Running &&
           std::chrono::steady_clock::now() - running < kRunTime) {
        process.waitForReadyRead(100);
        run.log += process.readAllStandardError().toStdString();
    }
    // A program that has ended already has nothing to wait for: waitForFinished would say false.
    run.endedByItself = process.state() == QProcess::NotRunning;
    if (!run.endedByItself) {
        process.terminate();
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            run.log += "\n(the program did not end on SIGTERM)\n";
        }
    }
    run.log += process.readAllStandardError().toStdString();
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// A copy of the examples folder as shipped.
void CopyExamples(const TempFolder& folder) {
    std::filesystem::copy(ExamplesFolder(), folder.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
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
        CopyExamples(folder);
        if (patch == "network.ztr") {
            std::string error;
            ASSERT_TRUE(MovePortsOfFile(folder.Path() + "/" + patch, UnusedPorts(), &error))
                << error;
        }
        const HiddenRun run = RunHidden(folder.Path(), patch, environment);
        EXPECT_NE(run.log.find("Patch started."), std::string::npos) << run.log;
        EXPECT_EQ(FailedLines(run.log), "") << run.log;
    }
}

// The network example with its stream's port taken by another program: the patch cannot lock,
// and the hidden run ends by itself (or on SIGTERM, should the machine be slow) with the status
// of a failed patch, not as a program that hangs.
TEST_F(EveryExample, APatchWhosePortIsTakenEndsTheRunAsFailed) {
    const std::map<int, int> ports = UnusedPorts();
    ASSERT_EQ(ports.size(), 2u);
    const int taken = ports.at(kShippedPorts[0]);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(taken));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    ASSERT_EQ(::listen(listener, 8), 0);

    TempFolder folder;
    CopyExamples(folder);
    std::string error;
    ASSERT_TRUE(MovePortsOfFile(folder.Path() + "/network.ztr", ports, &error)) << error;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const HiddenRun run = RunHidden(folder.Path(), "network.ztr", environment);
    ::close(listener);
    EXPECT_NE(run.log.find("Address already in use"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Patch initialization FAILED!"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("did not end"), std::string::npos) << run.log;
    EXPECT_EQ(run.exitCode, 2) << run.log;
}

}  // namespace
}  // namespace examplestest
