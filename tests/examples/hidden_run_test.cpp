// The example patches with windows as a user runs them hidden: the real program opens each, locks
// and starts it, lets it run (the video ones on the generated test pattern, the first device of a
// machine with no camera), and a SIGTERM unlocks it cleanly, with no error in the log.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "examples_support.h"

namespace examplestest {
namespace {

struct HiddenRun {
    const char* patch;
    // Long enough for the patch to have done its work a few times over.
    int runMilliseconds;
};

class HiddenRunTest : public ExamplesTest, public ::testing::WithParamInterface<HiddenRun> {};

TEST_P(HiddenRunTest, StartsRunsAndEndsCleanly) {
    // A copy of the examples folder: patches that write files (the movie example's AVI writer)
    // write them beside the patch, and the source tree stays as it is.
    TempFolder folder;
    std::filesystem::copy(ExamplesFolder(), folder.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(ZTR_ZONTARA_PATH,
                  {"-Hidden", "-AutoStart", "-AutoQuit",
                   QString::fromStdString(folder.Path() + "/" + GetParam().patch)});
    ASSERT_TRUE(process.waitForStarted(10000));
    std::string log;
    const auto started = std::chrono::steady_clock::now();
    while (log.find("Patch started.") == std::string::npos &&
           process.state() == QProcess::Running &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        process.waitForReadyRead(100);
        log += process.readAllStandardError().toStdString();
    }
    ASSERT_NE(log.find("Patch started."), std::string::npos) << log;
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().runMilliseconds));
    process.terminate();
    const bool ended = process.waitForFinished(20000);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    log += process.readAllStandardError().toStdString();
    ASSERT_TRUE(ended) << log;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << log;
    EXPECT_NE(log.find("Patch released."), std::string::npos) << log;
    EXPECT_EQ(log.find("(Error)"), std::string::npos) << log;
    EXPECT_EQ(log.find("(Severe)"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, HiddenRunTest,
    ::testing::Values(HiddenRun{"graphs.ztr", 2500},  // the vectors fill twice (50 x 20 ms)
                      HiddenRun{"imaging_extras.ztr", 1500}, HiddenRun{"video.ztr", 1500},
                      HiddenRun{"camera.ztr", 1500}, HiddenRun{"image_analysis.ztr", 1500},
                      HiddenRun{"imaging_basics.ztr", 1500}, HiddenRun{"imaging_filters.ztr", 1500},
                      HiddenRun{"click_display.ztr", 1500}, HiddenRun{"freeframe.ztr", 1500},
                      HiddenRun{"pictures.ztr", 1500}, HiddenRun{"movie.ztr", 1500},
                      HiddenRun{"addons.ztr", 1500}, HiddenRun{"tracking.ztr", 1500},
                      HiddenRun{"integrators.ztr", 1500},
                      HiddenRun{"addons_signal.ztr", 2000}),  // both windows full (64 x 10 ms)
    [](const ::testing::TestParamInfo<HiddenRun>& info) {
        const std::string patch = info.param.patch;
        return patch.substr(0, patch.find('.'));
    });

}  // namespace
}  // namespace examplestest
