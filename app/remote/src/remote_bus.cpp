#include "remote_bus.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusServiceWatcher>
#include <QtDBus/QDBusVariant>

#include <span>
#include <vector>

#include "platform/com_object.h"
#include "platform/dbus/bus_values.h"
#include "platform/guid.h"
#include "remote_call_limit.h"
#include "remote_call_queue.h"
#include "remote_objects.h"
#include "remote_waiting_calls.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

// One member of a kind's D-Bus interface and the dispatch member it calls.
struct BusMethod {
    const char* bus;
    const char* com;
    WORD flags;
    const char* inputs;    // one type a character
    const char* argNames;  // space-separated, one a type
    const char* output;    // "" for none
    bool waits;            // waits for the main window: run off the GUI thread
};

struct BusKind {
    const char* element;  // the path element of its objects
    const IID* iid;
    const char* interface;
    std::span<const BusMethod> methods;
};

namespace {

constexpr WORD M = DISPATCH_METHOD;
constexpr WORD G = DISPATCH_PROPERTYGET;
constexpr WORD P = DISPATCH_PROPERTYPUT;
constexpr const char* kServerInterface = "Zontara.LocalServer";
constexpr const char* kSystemInterface = "Zontara.IRemoteSystem";

constexpr BusMethod kSystemMethods[] = {
    {"OpenPatch", "OpenPatch", M, "s", "path", "", true},
    {"OpenDocument", "OpenDocument", M, "s", "path", "", true},
    {"GetPatches", "Patches", G, "", "", "o", false},
    {"GetActivePatch", "ActivePatch", G, "", "", "o", false},
    {"GetTimeout", "Timeout", G, "", "", "i", false},
    {"SetTimeout", "Timeout", P, "i", "milliseconds", "", false},
    {"Quit", "Quit", M, "", "", "", false},
    {"Message", "Message", M, "s", "text", "", false},
};
constexpr BusMethod kCollectionMethods[] = {
    {"GetCount", "Count", G, "", "", "i", false},
    {"GetParent", "Parent", G, "", "", "o", false},
    {"GetCurrent", "Current", G, "", "", "o", false},
    {"Item", "Item", M, "i", "index", "o", false},
    {"Add", "Add", M, "s", "path", "o", true},
};
constexpr BusMethod kPatchMethods[] = {
    {"Lock", "Lock", M, "", "", "", true},
    {"Start", "Start", M, "", "", "", true},
    {"Stop", "Stop", M, "", "", "", true},
    {"Unlock", "Unlock", M, "", "", "", true},
    {"Open", "Open", M, "s", "path", "", true},
    {"Close", "Close", M, "", "", "", true},
    {"GetIsLocked", "IsLocked", G, "", "", "i", false},
    {"GetIsRunning", "IsRunning", G, "", "", "i", false},
    {"GetBlocks", "Blocks", G, "", "", "o", false},
    {"GetParent", "Parent", G, "", "", "o", false},
};
constexpr BusMethod kBlockCollectionMethods[] = {
    {"GetCount", "Count", G, "", "", "i", false},
    {"GetSystem", "System", G, "", "", "o", false},
    {"GetPatch", "Patch", G, "", "", "o", false},
    {"Item", "Item", M, "i", "index", "o", false},
};
constexpr BusMethod kBlockMethods[] = {
    {"GetName", "Name", G, "", "", "s", false},
    {"GetInputCount", "InputCount", G, "", "", "i", false},
    {"GetOutputCount", "OutputCount", G, "", "", "i", false},
    {"GetParamCount", "ParamCount", G, "", "", "i", false},
    {"GetSystem", "System", G, "", "", "o", false},
    {"GetPatch", "Patch", G, "", "", "o", false},
    {"Output", "Output", M, "i", "index", "o", false},
    {"Param", "Param", M, "i", "index", "o", false},
};
constexpr BusMethod kParamMethods[] = {
    {"GetSystem", "System", G, "", "", "o", false},   {"GetBlock", "Block", G, "", "", "o", false},
    {"GetType", "Type", G, "", "", "i", false},       {"GetValue", "Value", G, "", "", "v", false},
    {"SetValue", "Value", P, "v", "value", "", true}, {"GetMin", "Min", G, "", "", "v", false},
    {"GetMax", "Max", G, "", "", "v", false},         {"GetName", "Name", G, "", "", "v", false},
};
constexpr BusMethod kOutputMethods[] = {
    {"GetSystem", "System", G, "", "", "o", false},
    {"GetBlock", "Block", G, "", "", "o", false},
    {"GetIndex", "Index", G, "", "", "v", false},
    {"SetWatch", "Watch", P, "i", "watch", "", false},
};

const BusKind kKinds[] = {
    {"System", &IID_IRemoteSystem, kSystemInterface, kSystemMethods},
    {"Patches", &IID_IRemoteCollection, "Zontara.IRemoteCollection", kCollectionMethods},
    {"Patch", &IID_IRemotePatch, "Zontara.IRemotePatch", kPatchMethods},
    {"Blocks", &IID_IRemoteBlockCollection, "Zontara.IRemoteBlockCollection",
     kBlockCollectionMethods},
    {"Block", &IID_IRemoteBlock, "Zontara.IRemoteBlock", kBlockMethods},
    {"Param", &IID_IRemoteParam, "Zontara.IRemoteParam", kParamMethods},
    {"Output", &IID_IRemoteOutput, "Zontara.IRemoteOutput", kOutputMethods},
};

QString InterfaceXml(const BusKind& kind, bool bRoot) {
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(QLatin1String(kind.interface));
    for (const BusMethod& method : kind.methods) {
        xml += QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(method.bus));
        const QStringList names = QString::fromLatin1(method.argNames).split(QLatin1Char(' '));
        const QString inputs = QString::fromLatin1(method.inputs);
        for (int i = 0; i < inputs.size(); ++i)
            xml += QStringLiteral("      <arg name=\"%1\" type=\"%2\" direction=\"in\"/>\n")
                       .arg(names.value(i), inputs.mid(i, 1));
        if (method.output[0] != '\0')
            xml += QStringLiteral("      <arg name=\"result\" type=\"%1\" direction=\"out\"/>\n")
                       .arg(QLatin1String(method.output));
        xml += QStringLiteral("    </method>\n");
    }
    if (bRoot) {
        xml += QStringLiteral(
                   "    <signal name=\"OnOutput\">\n"
                   "      <arg name=\"output\" type=\"o\"/>\n"
                   "      <arg name=\"data\" type=\"v\"/>\n"
                   "      <annotation name=\"Zontara.ConnectionInterface\" value=\"%1\"/>\n"
                   "    </signal>\n")
                   .arg(QString::fromStdString(ztr::GuidToString(IID_IRemoteOutputEvents)));
    }
    xml += QStringLiteral("  </interface>\n");
    if (bRoot) {
        // What a client's proxy uses: its reference on the system object, and its advise.
        xml += QStringLiteral(
                   "  <interface name=\"%1\">\n"
                   "    <method name=\"Connect\"/>\n"
                   "    <method name=\"Disconnect\"/>\n"
                   "    <method name=\"Advise\"><arg name=\"cookie\" type=\"u\" "
                   "direction=\"out\"/></method>\n"
                   "    <method name=\"Unadvise\"><arg name=\"cookie\" type=\"u\" "
                   "direction=\"in\"/></method>\n"
                   "  </interface>\n")
                   .arg(QLatin1String(kServerInterface));
    }
    return xml;
}

// The advised sink of bus clients: events become the system object's signal.
class CBusSink final : public ztr::ComObject<IRemoteOutputEvents> {
public:
    explicit CBusSink(CRemoteBus& bus) : m_bus(bus) {}
    bool Answers(REFIID riid) const override { return riid == IID_IRemoteOutputEvents; }
    STDMETHODIMP OnOutput(IDispatch* pOutput, IDispatch* pData) override {
        m_bus.EmitOutput(pOutput, pData);
        return S_OK;
    }

private:
    CRemoteBus& m_bus;
};

// The value a datatype object shows: its "value" property, else its information text.
VARIANT ValueOf(IDispatch* pData) {
    VARIANT value;
    VariantInit(&value);
    if (pData == nullptr)
        return value;
    for (const char16_t* name : {u"value", u"InfoStr"}) {
        OLECHAR* names[] = {const_cast<OLECHAR*>(name)};
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(pData->GetIDsOfNames(IID_NULL, names, 1, 0, &id)))
            continue;
        DISPPARAMS none{};
        if (SUCCEEDED(pData->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                    nullptr)))
            return value;
        VariantInit(&value);
    }
    return value;
}

}  // namespace

CRemoteBus::CRemoteBus(CRemoteSystem& system, QString service, QString rootPath)
    : m_system(system), m_service(std::move(service)), m_rootPath(std::move(rootPath)) {
    m_byPath.emplace(m_rootPath, Exported{&system, &kKinds[0]});
    m_byObject.emplace(static_cast<IDispatch*>(&system), m_rootPath);
}

CRemoteBus::~CRemoteBus() {
    Unexport();
    delete m_pWatcher;
    delete m_pOwnCalls;
    for (auto& [path, exported] : m_byPath)
        if (exported.pObject != static_cast<IDispatch*>(&m_system))
            exported.pObject->Release();
    if (m_pSink != nullptr)
        m_pSink->Release();
}

void CRemoteBus::Unexport() {
    if (!m_bExported)
        return;
    m_bExported = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(m_service);
    bus.unregisterObject(m_rootPath, QDBusConnection::UnregisterTree);
}

bool CRemoteBus::Export(std::string* pError) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *pError = "no session bus: " + bus.lastError().message().toStdString();
        return false;
    }
    if (!bus.registerVirtualObject(m_rootPath, this, QDBusConnection::SubPath)) {
        *pError = "the object path " + m_rootPath.toStdString() + " is taken";
        return false;
    }
    // The connection's own thread handles the calls (see the header), from before a client can
    // find the objects by the bus name. The bus interface object lives on that thread. The move
    // comes after the registration, which gives this object a child of its own.
    if (QDBusConnectionInterface* pDaemon = bus.interface())
        moveToThread(pDaemon->thread());
    m_pOwnCalls = new CCallQueue(thread());
    if (!bus.registerService(m_service)) {
        bus.unregisterObject(m_rootPath, QDBusConnection::UnregisterTree);
        *pError = "the bus name " + m_service.toStdString() + " is owned by another process";
        return false;
    }
    m_bExported = true;
    m_pWatcher = new QDBusServiceWatcher();
    m_pWatcher->setConnection(bus);
    m_pWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(m_pWatcher, &QDBusServiceWatcher::serviceUnregistered, m_pWatcher,
                     [this](const QString& client) { ForgetClient(client); });
    return true;
}

QString CRemoteBus::introspect(const QString& path) const {
    auto* self = const_cast<CRemoteBus*>(this);
    std::lock_guard lock(self->m_mutex);
    auto it = m_byPath.find(path);
    if (it == m_byPath.end())
        return {};
    return InterfaceXml(*it->second.pKind, path == m_rootPath);
}

// Objects are held while a call uses them; the system object lives for the program, and its count
// is the clients' alone (it ends the program at 0).
void CRemoteBus::Hold(const Exported& target) {
    if (target.pObject != static_cast<IDispatch*>(&m_system))
        target.pObject->AddRef();
}

void CRemoteBus::Drop(const Exported& target) {
    if (target.pObject != static_cast<IDispatch*>(&m_system))
        target.pObject->Release();
}

bool CRemoteBus::Find(const QString& path, Exported* pOut) {
    std::lock_guard lock(m_mutex);
    auto it = m_byPath.find(path);
    if (it == m_byPath.end())
        return false;
    *pOut = it->second;
    Hold(*pOut);
    return true;
}

QString CRemoteBus::PathOf(IDispatch* pObject) {
    std::lock_guard lock(m_mutex);
    IUnknown* pIdentity = nullptr;
    if (FAILED(pObject->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pIdentity))))
        return {};
    pIdentity->Release();
    if (auto it = m_byObject.find(pIdentity); it != m_byObject.end())
        return it->second;
    for (const BusKind& kind : kKinds) {
        IUnknown* pProbe = nullptr;
        if (FAILED(pObject->QueryInterface(*kind.iid, reinterpret_cast<void**>(&pProbe))))
            continue;
        pProbe->Release();
        const QString path = m_rootPath + QLatin1Char('/') + QLatin1String(kind.element) +
                             QString::number(m_kindCounts[kind.element]++);
        pObject->AddRef();
        m_byPath.emplace(path, Exported{pObject, &kind});
        m_byObject.emplace(pIdentity, path);
        return path;
    }
    return {};
}

CRemoteBus::Answer CRemoteBus::Answer::Error(QString name, QString text) {
    Answer answer;
    answer.errorName = std::move(name);
    answer.errorText = std::move(text);
    return answer;
}

CRemoteBus::Answer CRemoteBus::Answer::Failure(HRESULT hr) {
    return Error(ztr::dbus::ErrorNameOf(hr), ztr::dbus::ErrorTextOf(hr));
}

CRemoteBus::Call CRemoteBus::Take(const QDBusMessage& message) {
    const quint64 nId = ++m_nLastCall;
    m_calls.emplace(nId, message);
    return Call{nId, message.member(), message.signature(), message.service(), message.arguments()};
}

void CRemoteBus::Reply(quint64 nId, Answer answer) {
    m_pOwnCalls->Post([this, nId, answer = std::move(answer)] { SendReply(nId, answer); });
}

void CRemoteBus::SendReply(quint64 nId, const Answer& answer) {
    auto it = m_calls.find(nId);
    if (it == m_calls.end())
        return;
    const QDBusMessage& message = it->second;
    QDBusConnection::sessionBus().send(
        answer.errorName.isEmpty() ? message.createReply(answer.out)
                                   : message.createErrorReply(answer.errorName, answer.errorText));
    m_calls.erase(it);
}

bool CRemoteBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const qsizetype nText = CallTextSize(message.arguments());
    if (nText > kMostCallText) {
        connection.send(message.createErrorReply(
            ztr::dbus::ErrorNameOf(E_INVALIDARG),
            QStringLiteral("the call carries %1 characters of text; the server takes at most %2")
                .arg(nText)
                .arg(kMostCallText)));
        return true;
    }
    if (message.interface() == QLatin1String(kServerInterface)) {
        if (message.path() != m_rootPath)
            return false;
        GuiCalls().Post([this, call = Take(message)] { Reply(call.nId, HandleServerCall(call)); });
        return true;
    }
    Exported target{};
    if (!Find(message.path(), &target))
        return false;
    const BusMethod* pMethod = nullptr;
    for (const BusMethod& method : target.pKind->methods)
        if (message.member() == QLatin1String(method.bus))
            pMethod = &method;
    if (pMethod == nullptr || (!message.interface().isEmpty() &&
                               message.interface() != QLatin1String(target.pKind->interface))) {
        Drop(target);
        return false;
    }
    auto work = [this, call = Take(message), target, pMethod] {
        Answer answer = Invoke(call, target, *pMethod);
        Drop(target);
        Reply(call.nId, std::move(answer));
    };
    if (pMethod->waits)
        RunWaitingCall(std::move(work));
    else
        GuiCalls().Post(std::move(work));
    return true;
}

CRemoteBus::Answer CRemoteBus::Invoke(const Call& call, const Exported& target,
                                      const BusMethod& method) {
    const QString inputs = QString::fromLatin1(method.inputs);
    if (call.signature != inputs)
        return Answer::Error(QDBusError::errorString(QDBusError::InvalidArgs),
                             QStringLiteral("expected arguments (%1)").arg(inputs));
    // Dispatch arguments run last to first.
    std::vector<VARIANT> values(static_cast<std::size_t>(call.args.size()));
    HRESULT hr = S_OK;
    for (int i = 0; i < call.args.size() && SUCCEEDED(hr); ++i)
        hr = ztr::dbus::VariantFromBus(call.args[i], &values[values.size() - 1 - i]);
    const std::u16string name(method.com, method.com + std::char_traits<char>::length(method.com));
    OLECHAR* names[] = {const_cast<OLECHAR*>(name.c_str())};
    DISPID id = DISPID_UNKNOWN;
    if (SUCCEEDED(hr))
        hr = target.pObject->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    VARIANT result;
    VariantInit(&result);
    if (SUCCEEDED(hr)) {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{values.data(), method.flags == P ? &named : nullptr,
                          static_cast<UINT>(values.size()), method.flags == P ? 1u : 0u};
        EXCEPINFO exception{};
        hr = target.pObject->Invoke(id, IID_NULL, 0, method.flags, &params, &result, &exception,
                                    nullptr);
        if (hr == DISP_E_EXCEPTION)
            hr = exception.scode;
    }
    for (VARIANT& value : values)
        VariantClear(&value);
    Answer answer;
    if (FAILED(hr)) {
        answer = Answer::Failure(hr);
    } else if (method.output[0] == 'o') {
        const QString path = result.vt == VT_DISPATCH && result.pdispVal != nullptr
                                 ? PathOf(result.pdispVal)
                                 : QString();
        if (path.isEmpty())
            answer = Answer::Failure(E_FAIL);
        else
            answer.out.append(QVariant::fromValue(QDBusObjectPath(path)));
    } else if (method.output[0] != '\0') {
        QVariant value;
        hr = ztr::dbus::BusFromVariant(result, QString::fromLatin1(method.output), &value);
        if (FAILED(hr))
            answer = Answer::Failure(hr);
        else
            answer.out.append(value);
    }
    VariantClear(&result);
    return answer;
}

CRemoteBus::Answer CRemoteBus::HandleServerCall(const Call& call) {
    if (call.member == QLatin1String("Connect")) {
        ++m_clientRefs[call.client];
        m_pWatcher->addWatchedService(call.client);
        m_system.Connect();
        return {};
    }
    if (call.member == QLatin1String("Disconnect")) {
        auto it = m_clientRefs.find(call.client);
        if (it != m_clientRefs.end() && it->second > 0) {
            --it->second;
            // Released once this call is answered: the last release closes the program.
            GuiCalls().Post([this] { m_system.Release(); });
        }
        return {};
    }
    if (call.member == QLatin1String("Advise")) {
        if (m_pSink == nullptr)
            m_pSink = new CBusSink(*this);
        DWORD dwCookie = 0;
        const HRESULT hr = m_system.Advise(m_pSink, &dwCookie);
        if (FAILED(hr))
            return Answer::Failure(hr);
        Answer answer;
        answer.out.append(QVariant::fromValue(static_cast<uint>(dwCookie)));
        return answer;
    }
    if (call.member == QLatin1String("Unadvise")) {
        m_system.Unadvise(call.args.isEmpty() ? 0 : call.args.constFirst().toUInt());
        return {};
    }
    return Answer::Error(QDBusError::errorString(QDBusError::UnknownMethod), call.member);
}

void CRemoteBus::ForgetClient(const QString& client) {
    auto it = m_clientRefs.find(client);
    if (it == m_clientRefs.end())
        return;
    const int nRefs = it->second;
    m_clientRefs.erase(it);
    m_pWatcher->removeWatchedService(client);
    // A client that ended without releasing gives its references back, as COM's pinging of
    // clients does, so that the program does not wait for it for ever.
    for (int i = 0; i < nRefs; ++i)
        m_system.Release();
}

void CRemoteBus::EmitOutput(IDispatch* pOutput, IDispatch* pData) {
    const QString path = PathOf(pOutput);
    if (path.isEmpty())
        return;
    VARIANT value = ValueOf(pData);
    QVariant data;
    if (FAILED(ztr::dbus::BusFromVariant(value, QStringLiteral("v"), &data)))
        data = QVariant::fromValue(QDBusVariant(QString()));
    VariantClear(&value);
    QDBusMessage signal = QDBusMessage::createSignal(m_rootPath, QLatin1String(kSystemInterface),
                                                     QStringLiteral("OnOutput"));
    signal << QVariant::fromValue(QDBusObjectPath(path)) << data;
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace ztr::remote
