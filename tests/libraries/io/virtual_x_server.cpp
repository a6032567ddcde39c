#include "virtual_x_server.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace iotest {

VirtualXServer::VirtualXServer(const char* screen) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_failure = "no pipe for Xvfb";
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-noreset",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    if (m_pid < 0) {
        close(pipeFds[0]);
        m_failure = "cannot fork for Xvfb";
        return;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd fd{pipeFds[0], POLLIN, 0};
    while (poll(&fd, 1, 20000) > 0) {
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        m_failure = "Xvfb did not start (is it installed?)";
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return;
    }
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
}

VirtualXServer::~VirtualXServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

WindowManager::WindowManager() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        m_failure = "no display for the window manager";
        return;
    }
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XSelectInput(display, root, PropertyChangeMask);
    XSync(display, False);
    m_pid = fork();
    if (m_pid == 0) {
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_pid < 0) {
        m_failure = "cannot fork for openbox";
        XCloseDisplay(display);
        return;
    }
    // The window manager sets the check property on the root window once it manages windows.
    const auto announced = [&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool set = XGetWindowProperty(display, root, check, 0, 1, False, AnyPropertyType,
                                            &type, &format, &count, &after, &data) == Success &&
                         count > 0;
        if (data != nullptr)
            XFree(data);
        return set;
    };
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (!announced()) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if (announced() || poll(&fd, 1, 20000) <= 0 || waitpid(m_pid, nullptr, WNOHANG) != 0)
            break;
    }
    if (!announced())
        m_failure = "openbox did not start (is it installed?)";
    XCloseDisplay(display);
}

WindowManager::~WindowManager() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

VirtualDesktop::VirtualDesktop(const char* screen) : m_server(screen) {}

const std::string& VirtualDesktop::Failure() const {
    return m_server.Failure().empty() ? m_manager.Failure() : m_server.Failure();
}

bool FramedGeometry(unsigned long window, ScreenRect& rect) {
    // One connection for the test's life: the frames are looked at many times while they settle.
    static Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr || window == 0)
        return false;
    Window outermost = window;
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, outermost, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        outermost = parent;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, outermost, &attributes) == 0)
        return false;
    rect = {attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
            attributes.height + 2 * attributes.border_width};
    return true;
}

FocusWindow::FocusWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    m_display = display;
    m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 480, 0, 0, 0);
    XSelectInput(display, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(display, m_window);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != MapNotify);
    XSetInputFocus(display, m_window, RevertToParent, CurrentTime);
    XSync(display, False);
}

FocusWindow::~FocusWindow() {
    if (m_display != nullptr) {
        auto* display = static_cast<Display*>(m_display);
        XDestroyWindow(display, m_window);
        XCloseDisplay(display);
    }
}

int FocusWindow::KeyEvents(int milliseconds, int enough) {
    auto* display = static_cast<Display*>(m_display);
    int count = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (count < enough && std::chrono::steady_clock::now() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            count += event.type == KeyPress || event.type == KeyRelease ? 1 : 0;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    return count;
}

bool XDoTool(const std::string& arguments) {
    const std::string command = "xdotool " + arguments;
    return std::system(command.c_str()) == 0;
}

}  // namespace iotest
