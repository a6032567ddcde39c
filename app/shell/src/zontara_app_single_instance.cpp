// One running instance per user: the first listens on a local socket named after the
// single-instance class name; a later one finds it there, asks it to come forward (unless it runs
// hidden, where nobody would see it) and ends. Instances started at the same moment would all find
// no socket yet, so a lock file elects one first: the instance that holds it runs, the others wait
// for it to listen.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>

#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/registry.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

namespace {

// How long a later instance waits for the running one to take its request.
constexpr int kConnectTimeoutMs = 1000;
// How long a later instance waits for the elected one, still starting, to listen.
constexpr int kElectedStartMs = 10000;

// Where the election's lock file lies: the folder of the user's settings, which belongs to the user
// alone (a shared temporary folder would let another user hold the lock).
std::string LockFolder() {
    const std::string strFolder = ztr::RegistryFolder();
    std::error_code error;
    std::filesystem::create_directories(strFolder, error);
    return strFolder;
}

}  // namespace

std::string CZontaraApp::GetSingleInstanceName() const {
    std::string strName = m_strClassName + "-" + std::to_string(::getuid());
    if (const char* pszRegistry = std::getenv("ZONTARA_REGISTRY");
        pszRegistry != nullptr && pszRegistry[0] != '\0') {
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016zx", std::hash<std::string>{}(pszRegistry));
        strName += "-";
        strName += digest;
    }
    return strName;
}

bool CZontaraApp::FindRunningInstance() {
    const std::string strLock = LockFolder() + "/" + GetSingleInstanceName() + ".lock";
    m_instanceLock.Reset(::open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // Without a lock file the socket alone decides, as it did before elections.
    const QDeadlineTimer deadline(m_instanceLock.Valid() ? kElectedStartMs : 0);
    QLocalSocket socket;
    for (;;) {
        if (m_instanceLock.Valid() && ::flock(m_instanceLock.Get(), LOCK_EX | LOCK_NB) == 0) {
            return false;  // elected: no other instance runs
        }
        socket.connectToServer(QString::fromStdString(GetSingleInstanceName()));
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            break;
        }
        if (deadline.hasExpired()) {
            if (!m_instanceLock.Valid()) {
                return false;
            }
            // The elected instance holds the lock but never listened (it only registers, say):
            // this one still gives way.
            m_instanceLock.Reset();
            m_bSecondInstance = true;
            return true;
        }
        QThread::msleep(50);
    }
    m_instanceLock.Reset();
    m_bSecondInstance = true;
    if (!CAppSettings::ReadRunningHidden()) {
        socket.write(kRaiseRequest);
        socket.write("\n");
        // The file this start was asked to open is opened by the running program instead.
        const CShellCommandInfo shell = ParseShellCommand(m_args);
        if (shell.nShellCommand == CShellCommandInfo::FileOpen) {
            std::error_code error;
            const std::filesystem::path path = std::filesystem::absolute(shell.strFileName, error);
            socket.write(kOpenRequest);
            socket.write((error ? shell.strFileName : path.string()).c_str());
            socket.write("\n");
        }
        socket.waitForBytesWritten(kConnectTimeoutMs);
    }
    socket.disconnectFromServer();
    return true;
}

bool CZontaraApp::ListenForOtherInstances() {
    if (m_pInstanceServer != nullptr) {
        return true;
    }
    const QString name = QString::fromStdString(GetSingleInstanceName());
    auto* pServer = new QLocalServer();
    pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!pServer->listen(name)) {
        // No instance answered on it, so what is left is the socket of one that ended abruptly.
        QLocalServer::removeServer(name);
        if (!pServer->listen(name)) {
            delete pServer;
            return false;
        }
    }
    QObject::connect(pServer, &QLocalServer::newConnection, pServer,
                     [this] { OnOtherInstanceConnected(); });
    m_pInstanceServer = pServer;
    return true;
}

void CZontaraApp::OnOtherInstanceConnected() {
    while (QLocalSocket* pSocket = m_pInstanceServer->nextPendingConnection()) {
        QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket, [this, pSocket] {
            while (pSocket->canReadLine()) {
                const QByteArray line = pSocket->readLine().chopped(1);
                if (line == kRaiseRequest) {
                    RaiseMainFrame();
                } else if (line.startsWith(kOpenRequest)) {
                    OpenForOtherInstance(
                        line.mid(qsizetype(std::strlen(kOpenRequest))).toStdString());
                }
            }
        });
        if (pSocket->canReadLine()) {
            emit pSocket->readyRead();
        }
    }
}

void CZontaraApp::RaiseMainFrame() {
    ++m_nRaiseCount;
    CMainFrame* pFrame = m_pMainFrame;
    if (pFrame == nullptr || IsHidden()) {
        return;
    }
    // Minimising and restoring brings the window forward even where raising alone is refused.
    const bool bMaximized = pFrame->isMaximized();
    if (!pFrame->isMinimized()) {
        pFrame->showMinimized();
    }
    if (bMaximized) {
        pFrame->showMaximized();
    } else {
        pFrame->showNormal();
    }
    pFrame->raise();
    pFrame->activateWindow();
}
