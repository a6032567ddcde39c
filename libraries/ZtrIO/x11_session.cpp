#include "x11_session.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace ztr::io {

std::string WhyNoX11() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return std::getenv("WAYLAND_DISPLAY") != nullptr
                   ? "the session is Wayland without X11 (no DISPLAY for XWayland)"
                   : "there is no X11 display (DISPLAY is not set)";
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::string("the X11 display ") + name + " cannot be opened";
    }
    XCloseDisplay(display);
    return {};
}

}  // namespace ztr::io
