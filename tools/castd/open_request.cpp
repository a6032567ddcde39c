#include "open_request.h"

#include <unistd.h>

#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

namespace ztr::cast {

QString OpenRequestName(int port) {
    return QStringLiteral("zontara-castd-%1-%2").arg(::getuid()).arg(port);
}

COpenRequestListener::COpenRequestListener(int port, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A name left behind by a daemon that was killed is taken over: this daemon holds the port.
    QLocalServer::removeServer(OpenRequestName(port));
    m_server->listen(OpenRequestName(port));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            peer->disconnectFromServer();
            peer->deleteLater();
            emit OpenRequested();
        }
    });
}

bool COpenRequestListener::Listening() const {
    return m_server->isListening();
}

bool AskRunningDaemonToOpen(int port) {
    QLocalSocket socket;
    socket.connectToServer(OpenRequestName(port));
    const bool reached = socket.waitForConnected(2000);
    socket.abort();
    return reached;
}

}  // namespace ztr::cast
