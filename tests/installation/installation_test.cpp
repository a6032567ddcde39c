// Zontara with no set-up: the built program, and a copy installed into a fresh prefix, run the
// example patch hidden in a home of their own with no ZONTARA_REGISTRY, and find its blocks in the
// registry of their installation.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kGreeting = "Hello from Zontara, tick 3";

struct CommandRun {
    int status = -1;
    std::string output;
};

// The command's standard output and error, with its exit status.
CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class InstallationTest : public ::testing::Test {
protected:
    InstallationTest() {
        std::string pattern = ::testing::TempDir() + "ztr-install-XXXXXX";
        folder = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~InstallationTest() override {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // The program run hidden on the patch, as a new user would: a home of its own and no registry
    // folder named.
    CommandRun RunHello(const std::string& program, const std::string& patch) {
        const std::string home = folder + "/home";
        fs::create_directories(home);
        return RunCommand("env -u ZONTARA_REGISTRY -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME='" +
                          home + "' QT_QPA_PLATFORM=offscreen '" + program +
                          "' -Hidden -AutoStart -AutoQuit '" + patch + "'");
    }

    // Installs the build tree into the prefix, as its owner would.
    void Install(const std::string& prefix);

    std::string folder;
};

TEST_F(InstallationTest, TheBuiltProgramFindsItsBlocksInAFreshHome) {
    ASSERT_FALSE(folder.empty());
    const CommandRun run = RunHello(ZTR_ZONTARA_PATH, ZTR_EXAMPLES_DIR "/hello.ztr");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(kGreeting), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not installed"), std::string::npos) << run.output;
    // The user's settings went to the new home, not to the installation.
    EXPECT_TRUE(fs::exists(folder + "/home/.config/zontara/registry/user.db"));
}

TEST_F(InstallationTest, AnInstallIntoAFreshPrefixRunsTheExampleFromThere) {
    ASSERT_FALSE(folder.empty());
    const std::string prefix = folder + "/prefix";
    Install(prefix);
    const CommandRun run =
        RunHello(prefix + "/bin/zontara", prefix + "/share/zontara/examples/hello.ztr");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(kGreeting), std::string::npos) << run.output;
    // Its blocks come from the installed plug-ins.
    EXPECT_EQ(run.output.find("not installed"), std::string::npos) << run.output;
}

// Installed by root into a shared prefix, the registry is read-only for everybody else.
TEST_F(InstallationTest, AnotherUserFindsTheBlocksOfAnInstallationTheyMayNotWrite) {
    if (::geteuid() != 0 || RunCommand("su nobody -s /bin/sh -c true").status != 0)
        GTEST_SKIP() << "needs root and a user nobody to run as";
    ASSERT_FALSE(folder.empty());
    fs::permissions(folder, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
    const std::string prefix = folder + "/prefix";
    Install(prefix);
    const std::string home = folder + "/nobody";
    fs::create_directories(home);
    ASSERT_EQ(RunCommand("chown nobody '" + home + "'").status, 0);
    const CommandRun run = RunCommand(
        "su nobody -s /bin/sh -c \"env -u ZONTARA_REGISTRY -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR "
        "HOME='" +
        home + "' QT_QPA_PLATFORM=offscreen '" + prefix + "/bin/zontara' -Hidden -AutoStart " +
        "-AutoQuit '" + prefix + "/share/zontara/examples/hello.ztr'\"");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(kGreeting), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("registry cannot be read"), std::string::npos) << run.output;
}

void InstallationTest::Install(const std::string& prefix) {
    const CommandRun install = RunCommand("env -u ZONTARA_REGISTRY '" ZTR_CMAKE_COMMAND
                                          "' --install '" ZTR_BINARY_DIR "' --prefix '" +
                                          prefix + "'");
    ASSERT_EQ(install.status, 0) << install.output;
    for (const char* file :
         {"/bin/zontara", "/bin/ztr-regsvr", "/lib/zontara/ZtrPlatform.so",
          "/lib/zontara/plugins/ZtrGeneric.so", "/lib/zontara/registry/machine.db",
          "/share/zontara/examples/hello.ztr", "/share/applications/zontara.desktop",
          "/share/mime/packages/zontara.xml", "/share/icons/hicolor/scalable/apps/zontara.svg",
          // The inputs the examples read beside them, and the manual Help opens.
          "/share/zontara/examples/sweep.wav", "/share/zontara/examples/tune.flac",
          "/share/zontara/examples/tune.mid", "/share/zontara/examples/recording.zadt",
          "/share/doc/zontara/index.html", "/share/doc/zontara/ZtrGeneric.html"}) {
        EXPECT_TRUE(fs::exists(prefix + file)) << file;
    }
}

}  // namespace
