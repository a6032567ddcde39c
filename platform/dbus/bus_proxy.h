// The client's side of objects served over the session bus: an IDispatch proxy per object path,
// a class-object proxy that hands out the server's root object, and the connection point that
// turns the server's signals into calls on the client's sink.
#pragma once

#include <QtCore/QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/connection_point.h"
#include "platform/dispatch.h"

namespace ztr::dbus {

// One member of an object's interface as its introspection gives it.
struct BusMember {
    QString name;    // the D-Bus member
    QString inputs;  // the signature of its arguments, one complete type each
    QString output;  // empty: no result
    bool signal = false;
};

// What an object path offers: its interface and members, read once per path.
struct BusInterface {
    QString name;
    std::vector<BusMember> members;
    const BusMember* Find(const QString& member, bool signal = false) const;
};

// Parses the introspection XML of an object into its first interface of our own (not one of the
// standard org.freedesktop.DBus ones). false when there is none.
bool ParseIntrospection(const QString& xml, BusInterface* out);

// IDispatch over the bus. Names map to D-Bus members by the caller's intent: a property get of X
// calls GetX, a put calls SetX, a method call X (or GetX when there is no method X).
// `holdsServer`: this proxy holds a reference on the server's root object, given back by the
// last Release.
IDispatch* CreateDispatchProxy(const QString& service, const QString& path, bool holdsServer);

// The class object of a local server whose root object lives at `rootPath`.
IClassFactory* CreateClassObjectProxy(const QString& service, const QString& rootPath);

// A value received with an event, as an object with one property, "value" (DISPID_VALUE).
IDispatch* CreateValueObject(const VARIANT& value);

// The session bus call timeout: longer than any server-side wait a client can ask for.
inline constexpr int kCallTimeoutMs = 10 * 60 * 1000;

}  // namespace ztr::dbus
