// "Execute" launching real processes (a small script that writes its arguments down) and "Quit"
// asking the fake manager; nothing here quits the test or touches the desktop session.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "generic_clsids.h"
#include "generic_host.h"
#include "platform/process.h"
#include "zontara/datatypes/generic.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// Children of this process that have ended but were not reaped.
int Zombies() {
    int count = 0;
    DIR* proc = opendir("/proc");
    while (const dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        count += (state == 'Z' && ppid == getpid()) ? 1 : 0;
    }
    closedir(proc);
    return count;
}

class Execute : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "ztr-exec-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        script = folder + "args.sh";
        // Writes its arguments after the first, one per line, into the file the first names.
        std::ofstream(script) << "#!/bin/sh\nout=\"$1\"; shift\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                                 "mv \"$out.tmp\" \"$out\"\n";
        chmod(script.c_str(), 0755);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The file's text once the launched program has written it (waits as long as it must, up to
    // a generous limit).
    std::string WaitFor(const std::string& name) {
        for (int i = 0; i < 1000 && !std::filesystem::exists(name); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
    std::string script;
};

TEST_F(Execute, StartsTheCommandLineWithItsArgumentsEachTimeDataArrives) {
    GenericHost host(CLSID_GenericExecute);
    EXPECT_EQ(host.GetText(0), "program.exe");
    host.SetInt(1, 3);  // "Minimized"
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTBang);
    ASSERT_EQ(host.Init(), S_OK);
    struct Case {
        std::string arguments;
        std::string written;
    };
    const Case cases[] = {
        {"plain  \"two words\"", "plain\ntwo words\n"},
        {"a\\\"b \"x\"\"y\"", "a\"b\nx\"y\n"},
        {"c:\\dir\\ \"q\\\\\"", "c:\\dir\\\nq\\\n"},
        {"", ""},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string out = folder + "out" + std::to_string(run++);
        host.SetText(0, script + " " + out + " " + c.arguments);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(WaitFor(out), c.written);
    }
    // The program is the system's to reap: no ended child is left to this process.
    EXPECT_EQ(Zombies(), 0);
}

// The program ignores SIGXFSZ and SIGPIPE (so that a write past the file-size limit or into a
// closed pipe fails instead of killing it); a program a patch starts gets their actions as the
// program found them, here the default.
TEST_F(Execute, AStartedProgramGetsTheWriteSignalsAsTheProgramFoundThem) {
    for (const int nSignal : {SIGXFSZ, SIGPIPE})
        ASSERT_NE(std::signal(nSignal, SIG_DFL), SIG_ERR);
    ztr::IgnoreWriteSignals();  // as the program starts
    const std::string ignored = folder + "ignored.sh";
    std::ofstream(ignored) << "#!/bin/sh\ngrep '^SigIgn:' /proc/$$/status | cut -f2 > \"$1.tmp\"\n"
                              "mv \"$1.tmp\" \"$1\"\n";
    chmod(ignored.c_str(), 0755);
    GenericHost host(CLSID_GenericExecute);
    const std::string out = folder + "sigign";
    host.SetText(0, ignored + " " + out);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTBang);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const unsigned long long mask = std::stoull(WaitFor(out), nullptr, 16);
    for (const int nSignal : {SIGXFSZ, SIGPIPE}) {
        SCOPED_TRACE(strsignal(nSignal));
        EXPECT_EQ(mask >> (nSignal - 1) & 1, 0u) << std::hex << mask;
        EXPECT_EQ(std::signal(nSignal, SIG_DFL), SIG_IGN);  // ignored here all the while
    }
}

TEST_F(Execute, AProgramThatDoesNotExistChangesNothing) {
    GenericHost host(CLSID_GenericExecute);
    host.SetText(0, folder + "missing.exe arg");
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTBang);
    EXPECT_EQ(host.Execute(), S_OK);
    host.SetText(0, "   ");
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(Zombies(), 0);
    EXPECT_TRUE(host.manager.Messages().empty());
}

enum { kSaveMode = 0, kQuitMode = 1, kForceQuit = 2, kQuitCmd = 3, kStopCmd = 4 };

TEST(Quit, QuitCommandPassesTheRequestFlags) {
    struct Case {
        int save, mode, force;
        DWORD flags;
    };
    const Case cases[] = {
        {2, 2, 1, 42}, {1, 0, 1, 1}, {0, 1, 0, 4}, {0, 3, 1, 48}, {1, 1, 1, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        GenericHost host(CLSID_GenericQuit);
        host.ConnectManager();
        host.SetInt(kSaveMode, c.save);
        host.SetInt(kQuitMode, c.mode);
        host.SetInt(kForceQuit, c.force);
        host.manager.ClearCalls();
        ASSERT_EQ(host.Command(kQuitCmd), S_OK);
        EXPECT_EQ(host.manager.Calls(),
                  std::vector<std::string>{"QuitZontara " + std::to_string(c.flags)});
    }
}

TEST(Quit, TheModeSelectsTheIconAndEnablesForceForTheSessionModes) {
    GenericHost host(CLSID_GenericQuit);
    host.ConnectManager();
    EXPECT_TRUE(host.Info()->pParam[kForceQuit].dwFlags & ZTRP_DISABLED_FLAG);
    host.SetInt(kQuitMode, 3);
    host.SetInt(kQuitMode, 0);
    EXPECT_EQ(host.manager.Calls(), (std::vector<std::string>{"SetIcon 3", "EnableParam 2 1",
                                                              "SetIcon 0", "EnableParam 2 0"}));
    EXPECT_EQ(host.GetInt(kQuitMode), 0);
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(kQuitCmd, &value), E_FAIL);
}

TEST(Quit, StopCommandUnlocksThePatch) {
    GenericHost host(CLSID_GenericQuit);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_NE(host.scheduler.WakeEvent(), nullptr);
    ASSERT_EQ(host.Command(kStopCmd), S_OK);
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"UnlockPatch"});
    EXPECT_EQ(host.Done(), S_OK);
}

}  // namespace
