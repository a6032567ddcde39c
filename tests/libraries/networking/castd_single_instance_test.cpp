// One zontara-castd a port: a second one on the port of a running daemon refuses with a message
// that says so and a non-zero status, and the first goes on serving; a port held by some other
// program is reported as the system's error instead.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "single_instance.h"

namespace {

struct DaemonRun {
    pid_t pid = 0;
    FILE* out = nullptr;  // the daemon's standard error
};

DaemonRun Start(int port) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char path[] = ZTR_CASTD_PATH;
    char portOption[] = "--port";
    std::string number = std::to_string(port);
    char* arguments[] = {path, portOption, number.data(), nullptr};
    DaemonRun run;
    EXPECT_EQ(posix_spawn(&run.pid, path, &actions, nullptr, arguments, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    run.out = ::fdopen(out[0], "r");
    return run;
}

std::string FirstLine(FILE* out) {
    char line[256] = {};
    return std::fgets(line, sizeof line, out) != nullptr ? line : "";
}

int ExitStatus(const DaemonRun& run) {
    int status = 0;
    ::waitpid(run.pid, &status, 0);
    std::fclose(run.out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int PortOf(const std::string& line) {
    const auto colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

TEST(CastdSingleInstance, SecondDaemonOnTheSamePortRefuses) {
    const DaemonRun first = Start(0);
    const int port = PortOf(FirstLine(first.out));
    ASSERT_GT(port, 0);

    const DaemonRun second = Start(port);
    const std::string refusal = FirstLine(second.out);
    EXPECT_NE(ExitStatus(second), 0);
    EXPECT_EQ(refusal, "zontara-castd: another zontara-castd is already running on 127.0.0.1:" +
                           std::to_string(port) + "\n");

    // The first is untouched by it.
    EXPECT_TRUE(ztr::cast::AnotherDaemonServes("127.0.0.1", port));
    ::kill(first.pid, SIGTERM);
    EXPECT_EQ(ExitStatus(first), 0);
    EXPECT_FALSE(ztr::cast::AnotherDaemonServes("127.0.0.1", port));
}

TEST(CastdSingleInstance, PortHeldByAnotherProgramIsTheSystemsError) {
    // A listener that never answers the daemon's protocol.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(holder, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);

    EXPECT_FALSE(ztr::cast::AnotherDaemonServes("127.0.0.1", port));
    const DaemonRun daemon = Start(port);
    const std::string message = FirstLine(daemon.out);
    EXPECT_EQ(ExitStatus(daemon), 1);
    EXPECT_NE(message.find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos)
        << message;
    EXPECT_NE(message.find(std::strerror(EADDRINUSE)), std::string::npos) << message;
    ::close(holder);
}

}  // namespace
