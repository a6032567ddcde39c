// The shell session of examples/remote run as a user would run it, and the session bus of
// another user (another bus) that does not see the server at all.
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
