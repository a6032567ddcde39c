// One running instance per user: the first listens on a local socket named after the
// single-instance class name; a later one finds it there, asks it to come forward (unless it runs
// hidden, where nobody would see it) and ends.
#include <unistd.h>

#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include "zontara/app/main_frame.h"
#include "zontara/app/zontara_app.h"

namespace {

// How long a later instance waits for the running one to take its request.
constexpr int kConnectTimeoutMs = 1000;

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
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(GetSingleInstanceName()));
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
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
