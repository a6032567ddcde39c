// Delivers one signal of one object to a client's sink: subscribed while it lives, on the
// process's bus event thread.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <mutex>

#include "platform/unknown.h"

class QDBusMessage;

namespace ztr::dbus {

class SignalForwarder : public QObject {
    Q_OBJECT

public:
    // pSink: the outgoing interface, whose first method takes the signal's arguments, each as an
    // IDispatch (an object path becomes a proxy, any other value an object with a "value").
    SignalForwarder(QString service, QString path, QString interface, QString signal,
                    IUnknown* pSink);
    ~SignalForwarder() override;

    // Lets go of the sink at once and deletes the forwarder on its own thread, after any call
    // to the sink that is under way: once this returns, the sink is called no more.
    static void Destroy(SignalForwarder* pForwarder);
    struct Deleter {
        void operator()(SignalForwarder* pForwarder) const { Destroy(pForwarder); }
    };

private slots:
    void OnSignal(const QDBusMessage& message);

private:
    QString m_service;
    QString m_path;
    QString m_interface;
    QString m_signal;
    std::mutex m_mutex;
    IUnknown* m_pSink;
};

}  // namespace ztr::dbus
