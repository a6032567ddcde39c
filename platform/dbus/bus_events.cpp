#include "bus_events.h"

#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>

#include <vector>

#include "bus_proxy.h"
#include "platform/dbus/bus_values.h"
#include "platform/dispatch.h"

namespace ztr::dbus {

// The outgoing interfaces a proxy can call: a first method taking up to three objects. Not in an
// anonymous namespace: the compiler would then know that nothing implements them here and turn
// the calls into calls of the pure function.
struct IEvents0 : IUnknown {
    STDMETHOD(Fire)() PURE;
};
struct IEvents1 : IUnknown {
    STDMETHOD(Fire)(IDispatch*) PURE;
};
struct IEvents2 : IUnknown {
    STDMETHOD(Fire)(IDispatch*, IDispatch*) PURE;
};
struct IEvents3 : IUnknown {
    STDMETHOD(Fire)(IDispatch*, IDispatch*, IDispatch*) PURE;
};

}  // namespace ztr::dbus

namespace {

using ztr::dbus::IEvents0;
using ztr::dbus::IEvents1;
using ztr::dbus::IEvents2;
using ztr::dbus::IEvents3;

// A proxy knows the outgoing interface only by its identifier and its signal's arguments, so it
// calls the sink's first method through the interface's shape, as a COM proxy does; the sanitizer
// cannot see that shape in the sink's dynamic type.
__attribute__((no_sanitize("vptr"))) void Fire(IUnknown* pSink,
                                               const std::vector<IDispatch*>& args) {
    switch (args.size()) {
        case 0:
            reinterpret_cast<IEvents0*>(pSink)->Fire();
            break;
        case 1:
            reinterpret_cast<IEvents1*>(pSink)->Fire(args[0]);
            break;
        case 2:
            reinterpret_cast<IEvents2*>(pSink)->Fire(args[0], args[1]);
            break;
        default:
            reinterpret_cast<IEvents3*>(pSink)->Fire(args[0], args[1], args[2]);
            break;
    }
}

}  // namespace

namespace ztr::dbus {

SignalForwarder::SignalForwarder(QString service, QString path, QString interface, QString signal,
                                 IUnknown* pSink)
    : m_service(std::move(service)),
      m_path(std::move(path)),
      m_interface(std::move(interface)),
      m_signal(std::move(signal)),
      m_pSink(pSink) {
    m_pSink->AddRef();
    moveToThread(EventContext()->thread());
    QDBusConnection::sessionBus().connect(m_service, m_path, m_interface, m_signal, this,
                                          SLOT(OnSignal(QDBusMessage)));
}

SignalForwarder::~SignalForwarder() {
    QDBusConnection::sessionBus().disconnect(m_service, m_path, m_interface, m_signal, this,
                                             SLOT(OnSignal(QDBusMessage)));
    IUnknown* pSink = nullptr;
    {
        std::lock_guard lock(m_mutex);
        pSink = m_pSink;
        m_pSink = nullptr;
    }
    if (pSink != nullptr)
        pSink->Release();
}

void SignalForwarder::Destroy(SignalForwarder* pForwarder) {
    if (pForwarder == nullptr)
        return;
    IUnknown* pSink = nullptr;
    {
        std::lock_guard lock(pForwarder->m_mutex);
        pSink = pForwarder->m_pSink;
        pForwarder->m_pSink = nullptr;
    }
    if (QThread::currentThread() == pForwarder->thread())
        delete pForwarder;
    else
        QMetaObject::invokeMethod(
            pForwarder, [pForwarder] { delete pForwarder; }, Qt::BlockingQueuedConnection);
    if (pSink != nullptr)
        pSink->Release();
}

void SignalForwarder::OnSignal(const QDBusMessage& message) {
    IUnknown* pSink = nullptr;
    {
        std::lock_guard lock(m_mutex);
        pSink = m_pSink;
        if (pSink == nullptr)
            return;
        pSink->AddRef();
    }
    std::vector<IDispatch*> args;
    const QString signature = message.signature();
    const QList<QVariant> values = message.arguments();
    for (int i = 0; i < values.size() && args.size() < 3; ++i) {
        if (signature.mid(i, 1) == QLatin1String("o")) {
            args.push_back(
                CreateDispatchProxy(m_service, values[i].value<QDBusObjectPath>().path(), false));
            continue;
        }
        VARIANT value;
        if (FAILED(VariantFromBus(values[i], &value)))
            VariantInit(&value);
        args.push_back(CreateValueObject(value));
        VariantClear(&value);
    }
    Fire(pSink, args);
    for (IDispatch* pArg : args)
        pArg->Release();
    pSink->Release();
}

}  // namespace ztr::dbus
