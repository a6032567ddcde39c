#include "platform/dbus/bus_values.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/bstr.h"

namespace {

constexpr const char* kErrorPrefix = "Zontara.Error.E";

QString TextOf(BSTR text) {
    return QString::fromStdString(ztr::Utf8FromBstr(text));
}

// The D-Bus type that stands for each VARIANT kind a value may keep across the bus.
QVariant KeptKind(const VARIANT& v) {
    switch (v.vt) {
        case VT_I4:
            return QVariant::fromValue(static_cast<int>(v.lVal));
        case VT_R8:
            return QVariant::fromValue(v.dblVal);
        case VT_BSTR:
            return QVariant::fromValue(TextOf(v.bstrVal));
        case VT_BOOL:
            return QVariant::fromValue(v.boolVal != VARIANT_FALSE);
        case VT_I2:
            return QVariant::fromValue(static_cast<short>(v.iVal));
        case VT_UI2:
            return QVariant::fromValue(static_cast<ushort>(v.uiVal));
        case VT_UI1:
            return QVariant::fromValue(static_cast<uchar>(v.bVal));
        case VT_UI4:
            return QVariant::fromValue(static_cast<uint>(v.ulVal));
        case VT_I8:
            return QVariant::fromValue(static_cast<qlonglong>(v.llVal));
        case VT_UI8:
            return QVariant::fromValue(static_cast<qulonglong>(v.ullVal));
        default:
            return {};
    }
}

}  // namespace

namespace ztr::dbus {

QString ErrorNameOf(HRESULT hr) {
    char code[16];
    std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(hr));
    return QString::fromLatin1(kErrorPrefix) + QString::fromLatin1(code);
}

HRESULT HResultOfError(const QString& name) {
    const QString prefix = QString::fromLatin1(kErrorPrefix);
    if (!name.startsWith(prefix))
        return RPC_E_DISCONNECTED;
    bool ok = false;
    const uint code = name.mid(prefix.size()).toUInt(&ok, 16);
    return ok ? static_cast<HRESULT>(code) : RPC_E_DISCONNECTED;
}

QString ErrorTextOf(HRESULT hr) {
    char text[32];
    std::snprintf(text, sizeof text, "HRESULT 0x%08X", static_cast<unsigned>(hr));
    return QString::fromLatin1(text);
}

HRESULT VariantFromBus(const QVariant& value, VARIANT* out) {
    VariantInit(out);
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return VariantFromBus(value.value<QDBusVariant>().variant(), out);
    switch (value.metaType().id()) {
        case QMetaType::Int:
            out->vt = VT_I4;
            out->lVal = value.toInt();
            return S_OK;
        case QMetaType::Double:
            out->vt = VT_R8;
            out->dblVal = value.toDouble();
            return S_OK;
        case QMetaType::QString:
            out->bstrVal = ztr::BstrFromUtf8(value.toString().toStdString());
            if (out->bstrVal == nullptr)
                return E_OUTOFMEMORY;
            out->vt = VT_BSTR;
            return S_OK;
        case QMetaType::Bool:
            out->vt = VT_BOOL;
            out->boolVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        case QMetaType::Short:
            out->vt = VT_I2;
            out->iVal = value.value<short>();
            return S_OK;
        case QMetaType::UShort:
            out->vt = VT_UI2;
            out->uiVal = value.value<ushort>();
            return S_OK;
        case QMetaType::UChar:
            out->vt = VT_UI1;
            out->bVal = value.value<uchar>();
            return S_OK;
        case QMetaType::UInt:
            out->vt = VT_UI4;
            out->ulVal = value.toUInt();
            return S_OK;
        case QMetaType::LongLong:
            out->vt = VT_I8;
            out->llVal = value.toLongLong();
            return S_OK;
        case QMetaType::ULongLong:
            out->vt = VT_UI8;
            out->ullVal = value.toULongLong();
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

HRESULT BusFromVariant(const VARIANT& value, const QString& signature, QVariant* out) {
    VARIANT plain;
    VariantInit(&plain);
    HRESULT hr = VariantCopyInd(&plain, &value);
    if (FAILED(hr))
        return hr;
    VARTYPE target = VT_EMPTY;
    if (signature == QLatin1String("v")) {
        const QVariant kept = KeptKind(plain);
        VariantClear(&plain);
        if (!kept.isValid())
            return DISP_E_TYPEMISMATCH;
        *out = QVariant::fromValue(QDBusVariant(kept));
        return S_OK;
    }
    if (signature == QLatin1String("i"))
        target = VT_I4;
    else if (signature == QLatin1String("d"))
        target = VT_R8;
    else if (signature == QLatin1String("s"))
        target = VT_BSTR;
    else if (signature == QLatin1String("b"))
        target = VT_BOOL;
    else if (signature == QLatin1String("u"))
        target = VT_UI4;
    if (target == VT_EMPTY) {
        VariantClear(&plain);
        return DISP_E_TYPEMISMATCH;
    }
    VARIANT converted;
    VariantInit(&converted);
    hr = VariantChangeType(&converted, &plain, 0, target);
    VariantClear(&plain);
    if (FAILED(hr))
        return hr;
    *out = KeptKind(converted);
    VariantClear(&converted);
    return S_OK;
}

// ---- The event thread ---------------------------------------------------------------------------

namespace {

class EventThread {
public:
    EventThread() {
        if (QCoreApplication::instance() != nullptr) {
            // The program's own loop is not ours to rely on (its thread may be busy waiting on
            // a call): a thread of its own runs a loop under the program's application object.
            m_pThread = new QThread();
            m_pThread->setObjectName(QStringLiteral("ZtrBusEvents"));
            m_pContext = new QObject();
            m_pContext->moveToThread(m_pThread);
            m_pThread->start();
            return;
        }
        std::unique_lock lock(m_mutex);
        std::thread([this] { RunOwnApplication(); }).detach();
        m_ready.wait(lock, [this] { return m_pContext != nullptr; });
    }

    QObject* Context() const { return m_pContext; }

private:
    void RunOwnApplication() {
        static int argc = 1;
        static char name[] = "ztr-bus-client";
        static char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        QObject context;
        {
            std::lock_guard lock(m_mutex);
            m_pContext = &context;
        }
        m_ready.notify_all();
        // Runs until the process ends; the proxies may be used up to then.
        application.exec();
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    QThread* m_pThread = nullptr;
    QObject* m_pContext = nullptr;
};

}  // namespace

QObject* EventContext() {
    static EventThread* thread = new EventThread();
    return thread->Context();
}

}  // namespace ztr::dbus
