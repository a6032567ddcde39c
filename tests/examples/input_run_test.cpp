// The keyboard and mouse example run as a user runs it, on a virtual X server of the test's own:
// hidden, started and quitting by itself, it writes the code of a key pressed (xdotool) in
// another client's window to its message log while it draws the cursor's path.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <string>
#include <thread>

#include "examples_support.h"
#include "virtual_x_server.h"

namespace examplestest {
namespace {

class InputRunTest : public ExamplesTest {};

TEST_F(InputRunTest, AKeyPressedElsewhereReachesTheMessageLog) {
    iotest::VirtualXServer server;
    if (!server.Failure().empty()) {
        GTEST_SKIP() << "no X server can start here: " << server.Failure();
    }
    iotest::FocusWindow window;
    ASSERT_TRUE(window.Ready());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("DISPLAY", QString::fromStdString(server.Display()));
    process.setProcessEnvironment(environment);
    process.start(ZTR_ZONTARA_PATH, {"-Hidden", "-AutoStart", "-AutoQuit",
                                     QString::fromStdString(ExamplesFolder() + "/input.ztr")});
    ASSERT_TRUE(process.waitForStarted(10000));
    std::string log;
    auto readUntil = [&](const std::string& text, std::size_t from, int seconds, bool pressA) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (log.find(text, from) == std::string::npos && process.state() == QProcess::Running &&
               std::chrono::steady_clock::now() < end) {
            if (pressA) {
                iotest::XDoTool("mousemove 200 100 key a");
            }
            process.waitForReadyRead(200);
            log += process.readAllStandardError().toStdString();
        }
        return log.find(text, from);
    };
    const std::size_t started = readUntil("Patch started.", 0, 30, false);
    ASSERT_NE(started, std::string::npos) << log;
    EXPECT_NE(readUntil("65\n", started, 15, true), std::string::npos) << log;
    process.terminate();
    const bool ended = process.waitForFinished(20000);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    log += process.readAllStandardError().toStdString();
    ASSERT_TRUE(ended) << log;
    EXPECT_EQ(process.exitCode(), 0) << log;
    EXPECT_NE(log.find("Patch released."), std::string::npos) << log;
    EXPECT_EQ(log.find("(Error)"), std::string::npos) << log;
}

}  // namespace
}  // namespace examplestest
