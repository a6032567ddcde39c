// What both ends of a local server on the session bus agree on: how an HRESULT travels as a D-Bus
// error, how VARIANT kinds map to D-Bus types, and the thread on which a process receives its
// bus signals.
#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include "platform/variant.h"

class QDBusError;
class QObject;

namespace ztr::dbus {

// "Zontara.Error.E80004005": the code in the name, so that any client can tell the failures
// apart without parsing text.
QString ErrorNameOf(HRESULT hr);
// The HRESULT of an error reply; errors that no server of ours made (no such name, no reply, a
// broken connection) give RPC_E_DISCONNECTED.
HRESULT HResultOfError(const QString& name);
// A readable text for the error reply's message.
QString ErrorTextOf(HRESULT hr);

inline constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108);

// A D-Bus argument (as QtDBus delivers it) as a VARIANT of the kind its D-Bus type stands for:
// i VT_I4, d VT_R8, s VT_BSTR, b VT_BOOL, n VT_I2, q VT_UI2, y VT_UI1, u VT_UI4, x VT_I8,
// t VT_UI8; a 'v' argument is unwrapped. DISP_E_TYPEMISMATCH for a type without a kind.
HRESULT VariantFromBus(const QVariant& value, VARIANT* out);
// A VARIANT as the D-Bus value of `signature` (one complete type): 'v' keeps the kind by the
// table above, any other type converts the value to it. DISP_E_TYPEMISMATCH for a kind that has
// no D-Bus type (VT_EMPTY, VT_R4, objects, arrays) or cannot be converted.
HRESULT BusFromVariant(const VARIANT& value, const QString& signature, QVariant* out);

// An object living on a thread that runs an event loop for the whole process, on which QtDBus
// delivers the signals this process subscribes to. When the process has no application object,
// one is made on that thread.
QObject* EventContext();

}  // namespace ztr::dbus
