// zontara-castd started by a user on a desktop (a virtual X server): with no tray on that desktop
// its status window is shown, since it would otherwise be out of reach; SIGTERM still ends it
// cleanly while its window runs, and a second start on its port refuses.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

bool HasWindowNamed(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        const bool same = title == name;
        XFree(name);
        XWindowAttributes attributes;
        if (same && XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return true;
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = HasWindowNamed(display, children[i], title);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

TEST(CastdDesktop, WindowShownWithoutATraySecondStartRefusedSigtermEnds) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run on a virtual X server (xvfb-run)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char path[] = ZTR_CASTD_PATH;
    char portOption[] = "--port";
    char anyPort[] = "0";
    char* arguments[] = {path, portOption, anyPort, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, path, &actions, nullptr, arguments, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    FILE* log = ::fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
    EXPECT_NE(std::string(line).find("listening on 127.0.0.1:"), std::string::npos) << line;

    bool shown = false;
    for (int i = 0; i < 300 && !shown; ++i) {
        shown = HasWindowNamed(display, DefaultRootWindow(display), "ZtrCastPanel");
        if (!shown) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_TRUE(shown);

    // A second start on its port, on the same desktop, asks for that window and refuses.
    const std::string listening = line;
    std::string port = listening.substr(listening.rfind(':') + 1);
    port.erase(port.find_last_not_of("\n") + 1);
    char* again[] = {path, portOption, port.data(), nullptr};
    pid_t second = 0;
    ASSERT_EQ(posix_spawn(&second, path, nullptr, nullptr, again, environ), 0);
    int secondStatus = 0;
    ASSERT_EQ(::waitpid(second, &secondStatus, 0), second);
    EXPECT_TRUE(WIFEXITED(secondStatus));
    EXPECT_EQ(WEXITSTATUS(secondStatus), 2);
    EXPECT_TRUE(HasWindowNamed(display, DefaultRootWindow(display), "ZtrCastPanel"));

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::fclose(log);
    XCloseDisplay(display);
}

}  // namespace
