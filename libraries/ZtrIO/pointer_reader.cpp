#include "pointer_reader.h"

#include <X11/Xlib.h>

#include <mutex>

#include "x11_session.h"

namespace ztr::io {

namespace {

std::mutex g_lock;
Display* g_display = nullptr;
int g_users = 0;

}  // namespace

bool AcquirePointerReader(std::string* why) {
    std::lock_guard guard(g_lock);
    if (g_display == nullptr) {
        const std::string reason = WhyNoX11();
        g_display = reason.empty() ? XOpenDisplay(nullptr) : nullptr;
        if (g_display == nullptr) {
            if (why != nullptr) {
                *why = reason.empty() ? "the X11 display cannot be opened" : reason;
            }
            return false;
        }
    }
    ++g_users;
    return true;
}

void ReleasePointerReader() {
    std::lock_guard guard(g_lock);
    if (g_users > 0 && --g_users == 0 && g_display != nullptr) {
        XCloseDisplay(g_display);
        g_display = nullptr;
    }
}

bool ReadPointer(PointerSample* sample) {
    std::lock_guard guard(g_lock);
    if (g_display == nullptr) {
        return false;
    }
    const int screen = DefaultScreen(g_display);
    const Window root = RootWindow(g_display, screen);
    Window rootReturn = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(g_display, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask)) {
        return false;
    }
    sample->x = rootX;
    sample->y = rootY;
    sample->screenWidth = DisplayWidth(g_display, screen);
    sample->screenHeight = DisplayHeight(g_display, screen);
    sample->virtualLeft = 0;
    sample->virtualTop = 0;
    sample->virtualWidth = sample->screenWidth;
    sample->virtualHeight = sample->screenHeight;
    sample->monitors = ScreenCount(g_display);
    return true;
}

}  // namespace ztr::io
