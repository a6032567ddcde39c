#include "bus_proxy.h"

#include <QtCore/QXmlStreamReader>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>

#include <atomic>

#include "bus_events.h"
#include "platform/com.h"
#include "platform/com_object.h"
#include "platform/dbus/bus_values.h"
#include "platform/dispatch_table.h"
#include "platform/guid.h"

namespace ztr::dbus {

namespace {

constexpr const char* kServerInterface = "Zontara.LocalServer";

// The process's names of members, shared by every proxy so that one id always means one name.
class MemberIds {
public:
    DISPID IdOf(const QString& name) {
        std::lock_guard lock(m_mutex);
        const QString key = name.toLower();
        auto it = m_ids.find(key);
        if (it != m_ids.end())
            return it->second;
        const DISPID id = static_cast<DISPID>(1000 + m_names.size());
        m_ids.emplace(key, id);
        m_names.push_back(name);
        return id;
    }
    QString NameOf(DISPID id) {
        std::lock_guard lock(m_mutex);
        const std::size_t index = static_cast<std::size_t>(id - 1000);
        return id >= 1000 && index < m_names.size() ? m_names[index] : QString();
    }

private:
    std::mutex m_mutex;
    std::map<QString, DISPID> m_ids;
    std::vector<QString> m_names;
};

MemberIds& Ids() {
    static MemberIds* ids = new MemberIds();
    return *ids;
}

QDBusMessage CallServer(const QString& service, const QString& path, const QString& interface,
                        const QString& member, const QList<QVariant>& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, member);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
}

HRESULT ResultOf(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage ? HResultOfError(reply.errorName()) : S_OK;
}

HRESULT Failed(HRESULT hr, EXCEPINFO* excepInfo) {
    if (excepInfo == nullptr)
        return hr;
    *excepInfo = EXCEPINFO{};
    excepInfo->scode = hr;
    return DISP_E_EXCEPTION;
}

class CValueObject final : public ztr::ComObject<ztr::DispatchImpl<CValueObject, IDispatch>> {
public:
    explicit CValueObject(const VARIANT& value) {
        VariantInit(&m_value);
        VariantCopy(&m_value, &value);
    }
    static std::span<const ztr::DispMember<CValueObject>> DispMembers() {
        using D = ztr::DispTable<CValueObject>;
        static constexpr D::Member kMembers[] = {
            D::Get<&CValueObject::get_value>("value", DISPID_VALUE)};
        return kMembers;
    }
    HRESULT get_value(VARIANT* pValue) { return VariantCopy(pValue, &m_value); }

private:
    ~CValueObject() override { VariantClear(&m_value); }
    bool Answers(REFIID riid) const override { return riid == IID_IDispatch; }
    VARIANT m_value;
};

class CDispatchProxy;

// The connection point of one outgoing interface of a proxied object.
class CConnectionPointProxy final : public ztr::ComObject<IConnectionPoint> {
public:
    CConnectionPointProxy(CDispatchProxy* owner, const IID& iid, const QString& signal);
    STDMETHODIMP GetConnectionInterface(IID* pIID) override {
        if (pIID == nullptr)
            return E_POINTER;
        *pIID = m_iid;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    STDMETHODIMP Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    STDMETHODIMP Unadvise(DWORD dwCookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** ppEnum) override {
        if (ppEnum != nullptr)
            *ppEnum = nullptr;
        return E_NOTIMPL;
    }

private:
    ~CConnectionPointProxy() override;
    bool Answers(REFIID riid) const override { return riid == IID_IConnectionPoint; }
    CDispatchProxy* m_pOwner;
    IID m_iid;
    QString m_signal;
    std::unique_ptr<SignalForwarder, SignalForwarder::Deleter> m_pForwarder;
};

class CDispatchProxy final : public ztr::ComObject<IDispatch>, public IConnectionPointContainer {
public:
    CDispatchProxy(QString service, QString path, bool holdsServer)
        : m_service(std::move(service)), m_path(std::move(path)), m_bHoldsServer(holdsServer) {}

    const QString& Service() const { return m_service; }
    const QString& Path() const { return m_path; }

    // The container is a second interface of the same object.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr || riid != IID_IConnectionPointContainer)
            return ComObject::QueryInterface(riid, ppv);
        const BusInterface* pInterface = Interface();
        if (pInterface == nullptr || FindEvents(*pInterface) == nullptr) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IConnectionPointContainer*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ComObject::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return ComObject::Release(); }

    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
        if (pctinfo == nullptr)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo != nullptr)
            *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                               DISPID* ids) override {
        if (!IsEqualIID(riid, IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        if (count == 0)
            return S_OK;
        if (names == nullptr || ids == nullptr)
            return E_INVALIDARG;
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        const BusInterface* pInterface = Interface();
        if (pInterface == nullptr)
            return RPC_E_DISCONNECTED;
        const QString name = QString::fromStdString(ztr::Utf8FromBstr(names[0]));
        for (const QString& candidate :
             {name, QStringLiteral("Get") + name, QStringLiteral("Set") + name}) {
            for (const BusMember& member : pInterface->members) {
                if (member.signal || member.name.compare(candidate, Qt::CaseInsensitive) != 0)
                    continue;
                const QString canonical =
                    candidate == name ? member.name : member.name.mid(3);  // without Get/Set
                ids[0] = Ids().IdOf(canonical);
                return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }

    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override {
        if (!IsEqualIID(riid, IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        const BusInterface* pInterface = Interface();
        if (pInterface == nullptr)
            return RPC_E_DISCONNECTED;
        const QString name = Ids().NameOf(id);
        const BusMember* pMember = nullptr;
        if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
            pMember = pInterface->Find(QStringLiteral("Set") + name);
        } else {
            if ((flags & DISPATCH_METHOD) != 0)
                pMember = pInterface->Find(name);
            if (pMember == nullptr && (flags & DISPATCH_PROPERTYGET) != 0)
                pMember = pInterface->Find(QStringLiteral("Get") + name);
        }
        if (name.isEmpty() || pMember == nullptr)
            return DISP_E_MEMBERNOTFOUND;
        const UINT count = params != nullptr ? params->cArgs : 0;
        if (count != static_cast<UINT>(pMember->inputs.size()))
            return DISP_E_BADPARAMCOUNT;
        QList<QVariant> args;
        for (UINT i = 0; i < count; ++i) {
            const UINT position = count - 1 - i;  // the first argument comes last
            QVariant value;
            const HRESULT hr = BusFromVariant(params->rgvarg[position],
                                              pMember->inputs.mid(static_cast<int>(i), 1), &value);
            if (FAILED(hr)) {
                if (argErr != nullptr)
                    *argErr = position;
                return hr;
            }
            args.append(value);
        }
        const QDBusMessage reply =
            CallServer(m_service, m_path, pInterface->name, pMember->name, args);
        if (reply.type() == QDBusMessage::ErrorMessage)
            return Failed(HResultOfError(reply.errorName()), excepInfo);
        if (result == nullptr)
            return S_OK;
        VariantInit(result);
        if (pMember->output.isEmpty() || reply.arguments().isEmpty())
            return S_OK;
        const QVariant value = reply.arguments().constFirst();
        if (pMember->output == QLatin1String("o")) {
            result->vt = VT_DISPATCH;
            result->pdispVal =
                CreateDispatchProxy(m_service, value.value<QDBusObjectPath>().path(), false);
            return S_OK;
        }
        return VariantFromBus(value, result);
    }

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override {
        if (ppEnum != nullptr)
            *ppEnum = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override {
        if (ppCP == nullptr)
            return E_POINTER;
        *ppCP = nullptr;
        const BusInterface* pInterface = Interface();
        const BusMember* pEvents = pInterface != nullptr ? FindEvents(*pInterface) : nullptr;
        if (pEvents == nullptr || !IsEqualIID(riid, m_eventsIid))
            return E_NOINTERFACE;
        *ppCP = new CConnectionPointProxy(this, riid, pEvents->name);
        return S_OK;
    }

    const BusInterface* Interface() {
        std::lock_guard lock(m_mutex);
        if (!m_bRead) {
            const QDBusMessage reply =
                CallServer(m_service, m_path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                           QStringLiteral("Introspect"));
            m_bRead = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                      ParseIntrospection(reply.arguments().constFirst().toString(), &m_interface);
            if (!m_bRead)
                return nullptr;
        }
        return &m_interface;
    }

private:
    ~CDispatchProxy() override {
        if (m_bHoldsServer)
            CallServer(m_service, m_path, kServerInterface, QStringLiteral("Disconnect"));
    }
    bool Answers(REFIID riid) const override { return riid == IID_IDispatch; }

    // The event signal and, from its annotation, the identifier of the outgoing interface.
    const BusMember* FindEvents(const BusInterface& interface) {
        for (const BusMember& member : interface.members) {
            if (member.signal && !member.output.isEmpty() &&
                SUCCEEDED(IIDFromString(member.output.toLatin1().constData(), &m_eventsIid)))
                return &member;
        }
        return nullptr;
    }

    QString m_service;
    QString m_path;
    bool m_bHoldsServer;
    std::mutex m_mutex;
    bool m_bRead = false;
    BusInterface m_interface;
    IID m_eventsIid{};
};

CConnectionPointProxy::CConnectionPointProxy(CDispatchProxy* owner, const IID& iid,
                                             const QString& signal)
    : m_pOwner(owner), m_iid(iid), m_signal(signal) {
    m_pOwner->AddRef();
}

CConnectionPointProxy::~CConnectionPointProxy() {
    m_pForwarder.reset();
    m_pOwner->Release();
}

STDMETHODIMP CConnectionPointProxy::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
    if (ppCPC == nullptr)
        return E_POINTER;
    return m_pOwner->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(ppCPC));
}

STDMETHODIMP CConnectionPointProxy::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
    if (pUnkSink == nullptr || pdwCookie == nullptr)
        return E_POINTER;
    IUnknown* pSink = nullptr;
    HRESULT hr = pUnkSink->QueryInterface(m_iid, reinterpret_cast<void**>(&pSink));
    if (FAILED(hr))
        return hr;
    // Subscribed before the server starts sending, so that no event falls in between.
    std::unique_ptr<SignalForwarder, SignalForwarder::Deleter> pForwarder(new SignalForwarder(
        m_pOwner->Service(), m_pOwner->Path(), m_pOwner->Interface()->name, m_signal, pSink));
    pSink->Release();
    const QDBusMessage reply = CallServer(m_pOwner->Service(), m_pOwner->Path(), kServerInterface,
                                          QStringLiteral("Advise"));
    hr = ResultOf(reply);
    if (FAILED(hr))
        return hr;
    m_pForwarder = std::move(pForwarder);
    *pdwCookie = reply.arguments().isEmpty() ? 1 : reply.arguments().constFirst().toUInt();
    return S_OK;
}

STDMETHODIMP CConnectionPointProxy::Unadvise(DWORD dwCookie) {
    m_pForwarder.reset();
    return ResultOf(CallServer(m_pOwner->Service(), m_pOwner->Path(), kServerInterface,
                               QStringLiteral("Unadvise"),
                               {QVariant::fromValue(static_cast<uint>(dwCookie))}));
}

class CClassObjectProxy final : public ztr::ComObject<IClassFactory> {
public:
    CClassObjectProxy(QString service, QString rootPath)
        : m_service(std::move(service)), m_rootPath(std::move(rootPath)) {}
    bool Answers(REFIID riid) const override { return riid == IID_IClassFactory; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        const HRESULT hr = ResultOf(
            CallServer(m_service, m_rootPath, kServerInterface, QStringLiteral("Connect")));
        if (FAILED(hr))
            return hr;
        IDispatch* pProxy = CreateDispatchProxy(m_service, m_rootPath, true);
        const HRESULT result = pProxy->QueryInterface(riid, ppv);
        pProxy->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    QString m_service;
    QString m_rootPath;
};

}  // namespace

const BusMember* BusInterface::Find(const QString& member, bool signal) const {
    for (const BusMember& m : members)
        if (m.signal == signal && m.name == member)
            return &m;
    return nullptr;
}

bool ParseIntrospection(const QString& xml, BusInterface* out) {
    QXmlStreamReader reader(xml);
    bool inOurs = false;
    bool found = false;
    BusMember* pMember = nullptr;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("interface")) {
            if (inOurs)
                return true;
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        if (reader.name() == QLatin1String("interface")) {
            const QString name = attributes.value(QLatin1String("name")).toString();
            inOurs = !name.startsWith(QLatin1String("org.freedesktop.DBus")) &&
                     name != QLatin1String(kServerInterface);
            if (inOurs) {
                out->name = name;
                out->members.clear();
                found = true;
            }
        } else if (inOurs && (reader.name() == QLatin1String("method") ||
                              reader.name() == QLatin1String("signal"))) {
            out->members.push_back(BusMember{attributes.value(QLatin1String("name")).toString(),
                                             {},
                                             {},
                                             reader.name() == QLatin1String("signal")});
            pMember = &out->members.back();
        } else if (inOurs && pMember != nullptr && reader.name() == QLatin1String("arg")) {
            const QString type = attributes.value(QLatin1String("type")).toString();
            if (pMember->signal ||
                attributes.value(QLatin1String("direction")) != QLatin1String("out"))
                pMember->inputs += type;
            else
                pMember->output = type;
        } else if (inOurs && pMember != nullptr && pMember->signal &&
                   reader.name() == QLatin1String("annotation") &&
                   attributes.value(QLatin1String("name")) ==
                       QLatin1String("Zontara.ConnectionInterface")) {
            // A signal keeps the identifier of its outgoing interface where a method keeps its
            // result.
            pMember->output = attributes.value(QLatin1String("value")).toString();
        }
    }
    return found;
}

IDispatch* CreateDispatchProxy(const QString& service, const QString& path, bool holdsServer) {
    return new CDispatchProxy(service, path, holdsServer);
}

IClassFactory* CreateClassObjectProxy(const QString& service, const QString& rootPath) {
    return new CClassObjectProxy(service, rootPath);
}

IDispatch* CreateValueObject(const VARIANT& value) {
    return new CValueObject(value);
}

}  // namespace ztr::dbus
