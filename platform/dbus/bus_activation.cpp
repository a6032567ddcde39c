// Activation of a local server: the class object of a server that owns its bus name, after
// starting the registered executable when nobody owns it yet.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <chrono>
#include <thread>

#include "bus_proxy.h"
#include "platform/dbus/bus_values.h"
#include "platform/local_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A server loads its plug-ins and its catalog before it takes its name.
constexpr auto kStartTimeout = std::chrono::seconds(60);
// A started process that ends may have found another instance that owns the name, or be about
// to: the name is awaited a little longer before the start counts as failed.
constexpr auto kAfterExitGrace = std::chrono::seconds(3);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

bool NameOwned(const QString& name) {
    QDBusConnectionInterface* pBus = QDBusConnection::sessionBus().interface();
    return pBus != nullptr && pBus->isServiceRegistered(name).value();
}

// The server runs in a session of its own, so that a terminal's signals to the client do not
// reach it; its exit status is collected whenever it ends.
pid_t StartServer(const char* executable) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char* const argv[] = {const_cast<char*>(executable),
                          const_cast<char*>(ztr::com::kEmbeddingSwitch), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, executable, nullptr, &attributes, argv, environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    return pid;
}

bool AwaitServer(const QString& name, pid_t pid) {
    const Clock::time_point deadline = Clock::now() + kStartTimeout;
    Clock::time_point exitDeadline = Clock::time_point::max();
    bool running = true;
    while (Clock::now() < deadline && Clock::now() < exitDeadline) {
        if (NameOwned(name)) {
            if (running)
                std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
            return true;
        }
        if (running && waitpid(pid, nullptr, WNOHANG) == pid) {
            running = false;
            exitDeadline = Clock::now() + kAfterExitGrace;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    if (running)
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return false;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT ZtrGetLocalServerObject(
    REFCLSID rclsid, const char* executable, const char* busName, REFIID riid, void** ppv) {
    *ppv = nullptr;
    // Signals reach a client on the event thread, which must exist before the bus connection.
    ztr::dbus::EventContext();
    if (!QDBusConnection::sessionBus().isConnected())
        return CO_E_SERVER_EXEC_FAILURE;
    const QString name = QString::fromUtf8(busName);
    if (!NameOwned(name)) {
        const pid_t pid = StartServer(executable);
        if (pid <= 0 || !AwaitServer(name, pid))
            return CO_E_SERVER_EXEC_FAILURE;
    }
    IClassFactory* pFactory = ztr::dbus::CreateClassObjectProxy(
        name, QString::fromStdString(ztr::com::LocalServerRootPath(rclsid)));
    const HRESULT hr = pFactory->QueryInterface(riid, ppv);
    pFactory->Release();
    return hr;
}
