// How a second zontara-castd started on the port of a running one brings the first one's window
// forward before it ends: the first, when it has a window, listens on a local socket named after
// its user and port, and a connection to it asks for the window.
#pragma once

#include <QtCore/QObject>

class QLocalServer;

namespace ztr::cast {

class COpenRequestListener : public QObject {
    Q_OBJECT

public:
    explicit COpenRequestListener(int port, QObject* parent = nullptr);
    bool Listening() const;

signals:
    void OpenRequested();

private:
    QLocalServer* m_server;
};

// True when a daemon with a window on `port` took the request.
bool AskRunningDaemonToOpen(int port);

QString OpenRequestName(int port);

}  // namespace ztr::cast
