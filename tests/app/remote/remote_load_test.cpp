// Calls that load the server: one far too large, and the run commands of several clients at once.
// Each must be answered, and the server must go on answering.
#include <signal.h>

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <algorithm>
#include <string>
#include <vector>

#include "remote_fixture.h"

namespace remotetest {
namespace {

constexpr const char* kSystemPath = "/Zontara/RemoteSystem";
// Long enough for any answer of a server that listens; a server that went deaf never answers.
constexpr int kAnswerTimeoutMs = 120000;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

QDBusMessage CallOf(const std::string& path, const char* interface, const char* member,
                    const QList<QVariant>& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromStdString(ServerName()), QString::fromStdString(path),
        QLatin1String(interface), QLatin1String(member));
    call.setArguments(args);
    return call;
}

// An ordinary call from another client: the server's time-out, as "(30000,)", when it answers.
std::string NormalCall() {
    return BusCall(kSystemPath, "IRemoteSystem.GetTimeout", "--timeout 60");
}

// A server that stopped answering is ended, so that the clients' releases do not wait for it.
void EndIfDeaf(const std::string& normalReply) {
    if (Contains(normalReply, "(30000,)"))
        return;
    const std::string reply = RunCommand(
        "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus"
        " --method org.freedesktop.DBus.GetConnectionUnixProcessID " +
        ServerName() + " 2>&1");
    const std::size_t at = reply.find("uint32 ");
    if (at != std::string::npos)
        kill(static_cast<pid_t>(std::stol(reply.substr(at + 7))), SIGKILL);
}

using RemoteLoadTest = RemoteHelloTest;

TEST_F(RemoteLoadTest, ACallBeyondTheBoundIsRefusedAndTheNextIsAnswered) {
    // The connection stops reading while it holds so large a message; it reads again only when
    // the message is let go of on the connection's own thread, which sends the reply too.
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(CallOf(kSystemPath, "Zontara.IRemoteSystem", "Message",
                                                  {QString(70'000'000, QLatin1Char('x'))}),
                                           QDBus::Block, kAnswerTimeoutMs);
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName().toStdString(), "Zontara.Error.E80070057")
        << reply.errorMessage().toStdString();
    const std::string next = NormalCall();
    EXPECT_TRUE(Contains(next, "(30000,)")) << next;
    EndIfDeaf(next);
}

TEST_F(RemoteLoadTest, RunCommandsOfSeveralClientsAtOnceAreServedInTurn) {
    // Without a time-out a command that is never served would wait for ever: every answer below
    // is the command's own.
    ASSERT_EQ(Put(pSystem, "Timeout", Value(static_cast<LONG>(INFINITE))), S_OK);
    const std::string patchPath = PathIn(BusCall(
        PathIn(BusCall(kSystemPath, "IRemoteSystem.GetPatches")), "IRemoteCollection.Item", "0"));
    ASSERT_FALSE(patchPath.empty());
    for (const char* command : {"Lock", "Unlock"}) {
        SCOPED_TRACE(command);
        // Four clients, each a process with its own connection, send the command together: one
        // carries it out, the others find the patch already in the state it asks for.
        std::string script;
        for (int i = 0; i < 4; ++i)
            script += "(answer=$(gdbus call --session --timeout " +
                      std::to_string(kAnswerTimeoutMs / 1000) + " --dest " + ServerName() +
                      " --object-path " + patchPath + " --method Zontara.IRemotePatch." + command +
                      " 2>&1); echo \"$answer|\") & ";
        const std::string output = RunCommand(script + "wait");
        std::vector<std::string> answers;
        for (std::size_t at = 0, end = 0; (end = output.find('|', at)) != std::string::npos;
             at = end + 1)
            answers.push_back(output.substr(at, end - at));
        ASSERT_EQ(answers.size(), 4u) << output;
        EXPECT_EQ(std::count_if(answers.begin(), answers.end(),
                                [](const std::string& a) { return Contains(a, "()"); }),
                  1)
            << output;
        EXPECT_EQ(std::count_if(answers.begin(), answers.end(),
                                [](const std::string& a) { return Contains(a, "E80004005"); }),
                  3)
            << output;
    }
    EXPECT_EQ(Method(pPatch, "Lock"), S_OK) << "the patch was left unlocked";
    EXPECT_EQ(Method(pPatch, "Unlock"), S_OK);
}

}  // namespace
}  // namespace remotetest
