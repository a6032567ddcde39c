// The running instance's half of the single-instance socket: later instances ask it to come
// forward and to open their files, one request a line, and each request is answered with a line,
// so that the later instance can tell its user what became of it. A hidden run takes no files
// from other starts (nobody would see them) and says so in its log.
//
// Anything of the user's can connect; a request line longer than any real request is not
// buffered: it is refused and its connection dropped.
#include <QtCore/QMetaObject>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <cstring>
#include <string>

#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kHiddenNoFiles = "it runs hidden and opens no files from other starts";
constexpr const char* kHiddenNoRaise = "it runs hidden";

std::string Refused(const std::string& strReason) {
    return CZontaraApp::kRefusedReply + strReason;
}

}  // namespace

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
        // No more than one request line and its line end is ever held.
        pSocket->setReadBufferSize(kMaxRequestLength + 1);
        QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket,
                         [this, pSocket] { ReadOtherInstanceRequests(*pSocket); });
        ReadOtherInstanceRequests(*pSocket);
    }
}

void CZontaraApp::ReadOtherInstanceRequests(QLocalSocket& socket) {
    while (socket.state() == QLocalSocket::ConnectedState) {
        const QByteArray head = socket.peek(kMaxRequestLength + 1);
        const qsizetype nEnd = head.indexOf('\n');
        if (nEnd < 0) {
            if (head.size() > kMaxRequestLength) {
                const std::string strReason =
                    "the request is longer than " + std::to_string(kMaxRequestLength) + " bytes";
                Report("A request of another start was refused: " + strReason + ".\n",
                       MESSAGE_LEVEL_WARNING);
                socket.write((Refused(strReason) + "\n").c_str());
                socket.flush();
                socket.abort();
            }
            return;
        }
        const QByteArray line = socket.read(nEnd + 1).chopped(1);
        socket.write((AnswerOtherInstance(line) + "\n").c_str());
    }
}

std::string CZontaraApp::AnswerOtherInstance(const QByteArray& line) {
    if (line == kRaiseRequest) {
        RaiseMainFrame();
        return IsHidden() ? Refused(kHiddenNoRaise) : kTakenReply;
    }
    if (!line.startsWith(kOpenRequest)) {
        return Refused("the request is not known");
    }
    const std::string strPath = line.mid(qsizetype(std::strlen(kOpenRequest))).toStdString();
    if (strPath.empty()) {
        return Refused("no file is named");
    }
    if (IsHidden()) {
        Report("Another start asked to open \"" + strPath + "\": " + kHiddenNoFiles + ".\n",
               MESSAGE_LEVEL_WARNING);
        return Refused(kHiddenNoFiles);
    }
    if (m_pMainFrame == nullptr) {
        return Refused("it is ending");
    }
    // Opened once the answer is on its way: the open may take a while, or ask the user.
    QMetaObject::invokeMethod(
        m_pMainFrame.data(), [this, strPath] { OpenForOtherInstance(strPath); },
        Qt::QueuedConnection);
    return kTakenReply;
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
