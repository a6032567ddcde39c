#include "session_leaver.h"

#include <unistd.h>

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusReply>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr::app {

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";

constexpr UINT kShutDown = 1;
constexpr UINT kReboot = 2;
constexpr UINT kForce = 4;

bool Failed(const QDBusError& error, std::string* pError) {
    if (!error.isValid()) {
        return false;
    }
    *pError = error.message().toStdString();
    if (pError->empty()) {
        *pError = error.name().toStdString();
    }
    return true;
}

}  // namespace

bool LeaveSessionThroughLogind(UINT nFlags, std::string* pError) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        *pError = bus.lastError().message().toStdString();
        if (pError->empty()) {
            *pError = "the system bus cannot be reached";
        }
        return false;
    }
    QDBusInterface manager(kService, kManagerPath, kManagerInterface, bus);
    const bool bInteractive = (nFlags & kForce) == 0;
    const UINT nAction = nFlags & ~kForce;
    if (nAction == kShutDown || nAction == kReboot) {
        const QDBusMessage reply =
            manager.call(nAction == kShutDown ? "PowerOff" : "Reboot", bInteractive);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            *pError = reply.errorMessage().toStdString();
            return false;
        }
        return true;
    }
    // Log off: end the session this program runs in.
    const QDBusReply<QDBusObjectPath> session =
        manager.call("GetSessionByPID", static_cast<uint>(::getpid()));
    if (Failed(session.error(), pError)) {
        return false;
    }
    QDBusInterface sessionObject(kService, session.value().path(), kSessionInterface, bus);
    const QDBusMessage reply = sessionObject.call("Terminate");
    if (reply.type() == QDBusMessage::ErrorMessage) {
        *pError = reply.errorMessage().toStdString();
        return false;
    }
    return true;
}

}  // namespace ztr::app
