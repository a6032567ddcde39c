// The remote-control objects on the session bus: one object path per object handed out, one
// D-Bus interface per object kind with the members of its dispatch interface (a property get of X
// is the method GetX, a put SetX), HRESULT failures as errors named after their code, and the
// output events as the system object's signal OnOutput.
//
// The bus object lives on the connection's own thread, which takes every call off the bus, and
// every reply goes out there too. The work of a call runs on the GUI thread or on a waiting
// thread, but the received message stays behind: its last reference must be given up on the
// connection's thread. The connection stops reading while the messages it has handed out are
// large together, and only the connection's thread can let it read again when they are freed; a
// message freed on any other thread would leave the program deaf to every later call.
#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVirtualObject>

#include <map>
#include <mutex>
#include <string>

#include "platform/dispatch.h"

class QDBusServiceWatcher;

namespace ztr::remote {

class CCallQueue;
class CRemoteSystem;
struct BusKind;
struct BusMethod;

class CRemoteBus : public QDBusVirtualObject {
public:
    CRemoteBus(CRemoteSystem& system, QString service, QString rootPath);
    ~CRemoteBus() override;

    // Takes the bus name and exports the objects; false (with the reason) when the bus cannot
    // be reached or another process owns the name.
    bool Export(std::string* pError);
    // Gives up the name and the objects: no call reaches them any more.
    void Unexport();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The object path of an object, made when it is first handed out.
    QString PathOf(IDispatch* pObject);
    const QString& RootPath() const { return m_rootPath; }
    // Sends the output event of a watched output (any thread).
    void EmitOutput(IDispatch* pOutput, IDispatch* pData);

private:
    struct Exported {
        IDispatch* pObject;
        const BusKind* pKind;
    };
    // What the work of a call needs from its message.
    struct Call {
        quint64 nId;
        QString member;
        QString signature;
        QString client;
        QList<QVariant> args;
    };
    // The outcome of a call: the reply's arguments, or an error.
    struct Answer {
        QString errorName;  // empty for a reply
        QString errorText;
        QList<QVariant> out;
        static Answer Error(QString name, QString text);
        static Answer Failure(HRESULT hr);
    };

    bool Find(const QString& path, Exported* pOut);
    void Hold(const Exported& target);
    void Drop(const Exported& target);
    // Keeps a message until its answer is sent (connection thread); the call's id.
    Call Take(const QDBusMessage& message);
    // Sends the answer to a call taken before (any thread: it is sent on the connection's).
    void Reply(quint64 nId, Answer answer);
    void SendReply(quint64 nId, const Answer& answer);
    Answer HandleServerCall(const Call& call);
    Answer Invoke(const Call& call, const Exported& target, const BusMethod& method);
    void ForgetClient(const QString& client);

    CRemoteSystem& m_system;
    QString m_service;
    QString m_rootPath;
    bool m_bExported = false;
    // The messages of the calls being worked on, by id; the connection's thread alone uses them.
    std::map<quint64, QDBusMessage> m_calls;
    quint64 m_nLastCall = 0;
    // Runs the replies on the connection's thread.
    CCallQueue* m_pOwnCalls = nullptr;
    std::mutex m_mutex;
    std::map<QString, Exported> m_byPath;
    std::map<IUnknown*, QString> m_byObject;
    std::map<QString, int> m_kindCounts;
    // References each client holds on the system object; given back when it leaves the bus.
    std::map<QString, int> m_clientRefs;
    QDBusServiceWatcher* m_pWatcher = nullptr;
    IUnknown* m_pSink = nullptr;
};

}  // namespace ztr::remote
