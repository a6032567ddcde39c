#include "remote_call_limit.h"

#include <QtCore/QStringList>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusSignature>
#include <QtDBus/QDBusVariant>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

namespace {

qsizetype TextSize(const QVariant& value) {
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QString>())
        return value.toString().size();
    if (type == QMetaType::fromType<QByteArray>())
        return value.toByteArray().size();
    if (type == QMetaType::fromType<QStringList>()) {
        qsizetype size = 0;
        for (const QString& text : value.toStringList())
            size += text.size();
        return size;
    }
    if (type == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path().size();
    if (type == QMetaType::fromType<QDBusSignature>())
        return value.value<QDBusSignature>().signature().size();
    if (type == QMetaType::fromType<QDBusVariant>())
        return TextSize(value.value<QDBusVariant>().variant());
    return 0;
}

}  // namespace

qsizetype CallTextSize(const QList<QVariant>& args) {
    qsizetype size = 0;
    for (const QVariant& arg : args)
        size += TextSize(arg);
    return size;
}

}  // namespace ztr::remote
