#include "zontara/app/shell/keyboard_locks.h"

#include <QtGui/qguiapplication_platform.h>
#include <QtGui/QGuiApplication>

#include "zontara/app/shell/source_version.h"

// Last: the X headers define names such as None and Bool as macros.
#include <X11/XKBlib.h>

ZTR_SOURCE_VERSION()

namespace ztr {

bool IsKeyboardLockOn(EKeyboardLock lock) {
    auto* pApplication = qGuiApp;
    if (pApplication == nullptr) {
        return false;
    }
    auto* pX11 = pApplication->nativeInterface<QNativeInterface::QX11Application>();
    Display* pDisplay = pX11 != nullptr ? pX11->display() : nullptr;
    if (pDisplay == nullptr) {
        return false;
    }
    const Atom indicator =
        XInternAtom(pDisplay, lock == EKeyboardLock::Caps ? "Caps Lock" : "Num Lock", False);
    Bool bOn = False;
    if (indicator == None ||
        !XkbGetNamedIndicator(pDisplay, indicator, nullptr, &bOn, nullptr, nullptr)) {
        return false;
    }
    return bOn != False;
}

}  // namespace ztr
