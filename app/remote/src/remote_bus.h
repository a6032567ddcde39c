// The remote-control objects on the session bus: one object path per object handed out, one
// D-Bus interface per object kind with the members of its dispatch interface (a property get of X
// is the method GetX, a put SetX), HRESULT failures as errors named after their code, and the
// output events as the system object's signal OnOutput.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusVirtualObject>

#include <map>
#include <mutex>
#include <string>

#include "platform/dispatch.h"

class QDBusServiceWatcher;

namespace ztr::remote {

class CRemoteSystem;
struct BusKind;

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
    bool Find(const QString& path, Exported* pOut);
    void Hold(const Exported& target);
    void Drop(const Exported& target);
    void HandleServerCall(const QDBusMessage& message);
    void Invoke(const QDBusMessage& message, const Exported& target);
    void ForgetClient(const QString& client);

    CRemoteSystem& m_system;
    QString m_service;
    QString m_rootPath;
    bool m_bExported = false;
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
