// The shell session of examples/remote run as a user would run it, alone and with the lines of
// its README, and the session bus of another user (another bus) that does not see the server at
// all.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "remote_fixture.h"

namespace remotetest {
namespace {

using RemoteShellTest = RemoteTest;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(RemoteShellTest, TheGdbusSessionRunsHelloAndQuits) {
    int status = -1;
    const std::string output = RunCommand(
        "ZONTARA='" + ProgramPath() + "' bash '" + ExamplePath("remote/session.sh") + "' 2>&1",
        &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(Contains(output, "opened ")) << output;
    EXPECT_TRUE(Contains(output, ": 7 blocks")) << output;
    EXPECT_TRUE(Contains(output, "locked and started")) << output;
    EXPECT_TRUE(Contains(output, "MaxDataRate of the counter: 250")) << output;
    EXPECT_TRUE(Contains(output, "event: Hello from Zontara, tick ")) << output;
    EXPECT_TRUE(Contains(output, "stopped and unlocked\nquit\n")) << output;
    EXPECT_TRUE(WaitUntilServerGone(SessionBus().Address())) << "Quit ends the program";
}

// The lines of the README's first block, without their leading blanks.
std::vector<std::string> ReadmeCommands() {
    std::ifstream readme(ExamplePath("remote/README.md"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("    ", 0) == 0)
            lines.push_back(line.substr(4));
        else if (!lines.empty())
            break;
    }
    return lines;
}

// The README's lines as a user types them at the top of the sources, after the build: the first
// line builds the tree and registers the plug-ins into the build's registry, which the test's
// build has done. A checkout of the test's own stands in for the sources: its build tree holds
// the program and the registry with the blocks of hello.ztr, registered as the build registers
// them; the other lines run there as written.
TEST_F(RemoteShellTest, TheReadmeLinesRunAsWritten) {
    const std::vector<std::string> commands = ReadmeCommands();
    ASSERT_GE(commands.size(), 2u);
    ASSERT_EQ(commands.front().rfind("bash scripts/run.sh", 0), 0u) << commands.front();
    char pattern[] = "/tmp/ztr-remote-readme-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path checkout = pattern;
    const std::filesystem::path build = checkout / "build";
    std::filesystem::create_directories(build / "bin");
    std::filesystem::create_directories(build / "lib" / "zontara" / "registry");
    std::filesystem::create_symlink(ProgramPath(), build / "bin" / "zontara");
    std::filesystem::create_directory_symlink(ZTR_EXAMPLES_DIR, checkout / "examples");
    std::string error;
    ASSERT_TRUE(RegisterLibraries((build / "lib" / "zontara" / "registry").string(), &error))
        << error;

    std::string script;
    for (size_t n = 1; n < commands.size(); ++n)
        script += commands[n] + "\n";
    int status = -1;
    const std::string output =
        RunCommand("cd " + Quoted(checkout.string()) + " && env -u ZONTARA bash -c " +
                       Quoted(script) + " 2>&1",
                   &status);
    EXPECT_EQ(status, 0) << script << output;
    // What the README says it prints.
    for (const char* line : {": 7 blocks\nlocked and started\nMaxDataRate of the counter: 250\n",
                             "event: Hello from Zontara, tick ", "stopped and unlocked\nquit\n"})
        EXPECT_TRUE(Contains(output, line)) << script << output;
    EXPECT_TRUE(WaitUntilServerGone(SessionBus().Address())) << "Quit ends the program";
    EXPECT_TRUE(WaitUntilNoProcessUses(checkout.string())) << "the program closes its registry";
    std::error_code removeError;
    std::filesystem::remove_all(checkout, removeError);
}

TEST_F(RemoteShellTest, AnotherBusDoesNotSeeTheServer) {
    IDispatch* pSystem = CreateSystem();
    ASSERT_NE(pSystem, nullptr);
    const std::vector<std::string> names = ServerNames(SessionBus().Address());
    ASSERT_EQ(names.size(), 1u);

    PrivateBus otherUser(false);
    ASSERT_TRUE(otherUser.IsRunning());
    EXPECT_TRUE(ServerNames(otherUser.Address()).empty());
    int status = 0;
    const std::string reply = RunCommand("DBUS_SESSION_BUS_ADDRESS='" + otherUser.Address() +
                                             "' gdbus call --session --dest " + names[0] +
                                             " --object-path /Zontara/RemoteSystem"
                                             " --method Zontara.IRemoteSystem.GetTimeout 2>&1",
                                         &status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(Contains(reply, "ServiceUnknown")) << reply;

    pSystem->Release();
    EXPECT_TRUE(WaitUntilServerGone(SessionBus().Address()));
}

}  // namespace
}  // namespace remotetest
