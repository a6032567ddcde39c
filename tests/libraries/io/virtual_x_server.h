// A virtual X server (Xvfb) of the test's own, 640 x 480, with DISPLAY pointing at it, and key
// and pointer events sent to it with xdotool.
#pragma once

#include <sys/types.h>

#include <string>

namespace iotest {

class VirtualXServer {
public:
    // screen: Xvfb's "WIDTHxHEIGHTxDEPTH".
    explicit VirtualXServer(const char* screen = "640x480x24");
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    // Empty when the server runs, else why it could not start.
    const std::string& Failure() const { return m_failure; }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_failure;
};

// A window manager (openbox) on the display of DISPLAY, running once the constructor returns: it
// has announced itself on the root window.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Empty when it runs, else why it could not start.
    const std::string& Failure() const { return m_failure; }

private:
    pid_t m_pid = -1;
    std::string m_failure;
};

// A virtual X server with a window manager on it, as a user's desktop has: DISPLAY points at it
// once the constructor returns.
class VirtualDesktop {
public:
    explicit VirtualDesktop(const char* screen);
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // Empty when both run, else why one could not start.
    const std::string& Failure() const;

private:
    VirtualXServer m_server;
    WindowManager m_manager;
};

// A window of another client over the whole screen that has the keyboard focus and counts the
// key events it gets. (Xvfb moves the pointer only while some window is mapped.)
class FocusWindow {
public:
    FocusWindow();
    ~FocusWindow();
    FocusWindow(const FocusWindow&) = delete;
    FocusWindow& operator=(const FocusWindow&) = delete;

    bool Ready() const { return m_display != nullptr; }
    // The key events that arrive within `milliseconds` of the call, or sooner once `enough` came.
    int KeyEvents(int milliseconds, int enough = 1 << 30);

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
};

// Where the X server of DISPLAY has the window with its window manager's frame: the outermost
// window below the root that holds it. False when the window is not on that server.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
bool FramedGeometry(unsigned long window, ScreenRect& rect);

// Runs "xdotool <arguments>" on the display; whether it succeeded.
bool XDoTool(const std::string& arguments);

}  // namespace iotest
