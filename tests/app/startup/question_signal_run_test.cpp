// The `zontara` program with its main window, on a virtual X server of the test's own under a
// window manager, as a user runs it: a stop signal that comes while the program asks a question
// (Save over a patch that was loaded with repairs, the Save As file dialog) cancels the question
// and ends the program as the signal otherwise does, with status 0, and the file stays as it was.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "virtual_x_server.h"

namespace {

// The test's display: both outlive every run of the program.
class Desktop : public ::testing::Environment {
public:
    void SetUp() override {
        m_desktop = std::make_unique<iotest::VirtualDesktop>("1280x800x24");
        ASSERT_EQ(m_desktop->Failure(), "");
    }
    void TearDown() override { m_desktop.reset(); }

private:
    std::unique_ptr<iotest::VirtualDesktop> m_desktop;
};

[[maybe_unused]] auto* const g_desktop = ::testing::AddGlobalTestEnvironment(new Desktop);

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs "xdotool <arguments>", for a minute at most; whether it succeeded.
bool XDoTool(const std::string& arguments, int seconds = 60) {
    const std::string command =
        "timeout " + std::to_string(seconds) + " xdotool " + arguments + " >/dev/null";
    return std::system(command.c_str()) == 0;
}

// Waits until a window of the title (a regular expression) is on the screen, then does `then` to
// it (xdotool's chained commands); false when it never came.
bool OnWindow(const std::string& title, const std::string& then = "", int seconds = 60) {
    return XDoTool("search --sync --onlyvisible --name '" + title + "' " + then, seconds);
}

struct QuestionCase {
    const char* what;
    // The keys that ask the question in the main window, and the title of the question's window.
    const char* keys;
    const char* question;
    int signal;
};

class QuestionSignalRunTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(QuestionSignalRunTest, EndsTheProgramCleanlyAndLeavesTheFile) {
    const QuestionCase& c = GetParam();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("ztr-question-signal-" + std::to_string(::getpid()) + "-" + c.what);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // hello.ztr's blocks come from the generic library, which the test's registry does not hold:
    // the load drops them, and Save asks before it writes over the file.
    const std::filesystem::path patch = folder / "hello.ztr";
    std::filesystem::copy_file(ZTR_EXAMPLES_DIR "/hello.ztr", patch);
    const std::string before = Bytes(patch);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    // As a user's shell leaves them: a signal the test runner ignores would stay ignored.
    process.setChildProcessModifier([] {
        for (const int nSignal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
            ::signal(nSignal, SIG_DFL);
        }
    });
    process.start(ZTR_ZONTARA_PATH, {QString::fromStdString(patch.string())});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The frame's title names the open patch, marked as changed by the repairs, once it is
    // loaded. The keys go to the frame once the window manager has given it the focus; while the
    // program is still setting its windows up they may not arrive, and are pressed again.
    const std::string frame = "^Zontara - \\[hello.ztr \\*\\]$";
    ASSERT_TRUE(OnWindow(frame));
    const std::string question = std::string("^").append(c.question).append("$");
    bool bAsked = false;
    for (int nTry = 0; nTry < 10 && !bAsked; ++nTry) {
        OnWindow(frame, "windowactivate --sync key --clearmodifiers " + std::string(c.keys));
        bAsked = OnWindow(question, "", 5);
    }
    ASSERT_TRUE(bAsked);
    ASSERT_EQ(process.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(process.processId()), c.signal);

    const bool ended = process.waitForFinished(30000);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    const std::string errors = process.readAllStandardError().toStdString();
    ASSERT_TRUE(ended) << "the program did not end\n" << errors;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(process.exitCode(), 0) << errors;
    EXPECT_EQ(errors.find("ending at once"), std::string::npos) << errors;
    EXPECT_EQ(Bytes(patch), before);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"hello.ztr"});
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, QuestionSignalRunTest,
    ::testing::Values(QuestionCase{"SaveOverRepairsSigterm", "ctrl+s", "Zontara System", SIGTERM},
                      QuestionCase{"SaveOverRepairsSighup", "ctrl+s", "Zontara System", SIGHUP},
                      QuestionCase{"SaveAsDialogSigterm", "alt+f a", "Save As", SIGTERM},
                      QuestionCase{"SaveAsDialogSigquit", "alt+f a", "Save As", SIGQUIT}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.what; });

}  // namespace
