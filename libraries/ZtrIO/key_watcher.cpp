#include "key_watcher.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "vk_codes.h"
#include "x11_session.h"

namespace ztr::io {

namespace {

// A refused grab (a key another client holds) is no reason to end the program.
int IgnoreErrors(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

class KeyWatcher {
public:
    static KeyWatcher& Instance() {
        static KeyWatcher watcher;
        return watcher;
    }

    bool Add(KeyListener* listener, std::string* why) {
        std::unique_lock lock(m_lock);
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
            m_listeners.push_back(listener);
        }
        if (!m_thread.joinable()) {
            m_ready = false;
            m_failure.clear();
            m_thread = std::thread([this] { Run(); });
            m_changed.wait(lock, [this] { return m_ready; });
            if (!m_failure.empty()) {
                lock.unlock();
                m_thread.join();
                lock.lock();
                m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                                  m_listeners.end());
                if (why != nullptr) {
                    *why = m_failure;
                }
                return false;
            }
        }
        ++m_requested;
        Wake();
        return true;
    }

    void Remove(KeyListener* listener) {
        std::thread ending;
        {
            std::lock_guard lock(m_lock);
            m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                              m_listeners.end());
            if (m_listeners.empty() && m_thread.joinable()) {
                m_stop = true;
                ending = std::move(m_thread);
            }
        }
        Wake();
        if (ending.joinable()) {
            ending.join();
        }
        std::lock_guard lock(m_lock);
        m_stop = false;
    }

    void Changed() {
        {
            std::lock_guard lock(m_lock);
            ++m_requested;
        }
        Wake();
    }

    bool WaitSettled(int milliseconds) {
        std::unique_lock lock(m_lock);
        const std::uint64_t target = m_requested;
        return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return !m_thread.joinable() || m_applied >= target; });
    }

    void Wake() {
        const std::uint64_t one = 1;
        if (write(m_wake, &one, sizeof one) < 0) {
            // The counter only saturates; a pending wake is enough.
        }
    }

private:
    KeyWatcher() : m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    void Fail(const std::string& why) {
        std::lock_guard lock(m_lock);
        m_failure = why;
        m_ready = true;
        m_changed.notify_all();
    }

    void Run() {
        const std::string noX11 = WhyNoX11();
        if (!noX11.empty()) {
            Fail(noX11);
            return;
        }
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            Fail("the X11 display cannot be opened");
            return;
        }
        int opcode = 0;
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 2;
        if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
            XIQueryVersion(display, &major, &minor) != Success) {
            XCloseDisplay(display);
            Fail("the X11 server has no XInput2 extension");
            return;
        }
        const Window root = DefaultRootWindow(display);
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(display, root, &mask, 1);
        XSetErrorHandler(&IgnoreErrors);
        XSync(display, False);
        {
            std::lock_guard lock(m_lock);
            m_ready = true;
            m_changed.notify_all();
        }
        std::set<int> grabbed;
        bool altDown = false;
        for (;;) {
            {
                std::lock_guard lock(m_lock);
                if (m_stop) {
                    break;
                }
            }
            std::uint64_t requested = 0;
            {
                std::lock_guard lock(m_lock);
                requested = m_requested;
            }
            Regrab(display, root, &grabbed);
            {
                std::lock_guard lock(m_lock);
                m_applied = std::max(m_applied, requested);
                m_changed.notify_all();
            }
            while (XPending(display) > 0) {
                XEvent xevent;
                XNextEvent(display, &xevent);
                XGenericEventCookie* cookie = &xevent.xcookie;
                if (cookie->type != GenericEvent || cookie->extension != opcode ||
                    !XGetEventData(display, cookie)) {
                    continue;
                }
                if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
                    const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
                    const bool press = cookie->evtype == XI_RawKeyPress;
                    const int vk = VirtualKeyOf(display, raw->detail);
                    if (press && IsAltKey(vk)) {
                        altDown = true;
                    }
                    const int message = altDown ? (press ? kWmSysKeyDown : kWmSysKeyUp)
                                                : (press ? kWmKeyDown : kWmKeyUp);
                    if (!press && IsAltKey(vk)) {
                        altDown = false;
                    }
                    if (vk != 0) {
                        Deliver(vk, message);
                    }
                }
                XFreeEventData(display, cookie);
            }
            pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {m_wake, POLLIN, 0}};
            poll(fds, 2, -1);
            if ((fds[1].revents & POLLIN) != 0) {
                std::uint64_t count = 0;
                if (read(m_wake, &count, sizeof count) < 0) {
                    // Nothing pending: another pass reads it.
                }
            }
        }
        XUngrabKey(display, AnyKey, AnyModifier, root);
        XCloseDisplay(display);
    }

    static int VirtualKeyOf(Display* display, int keycode) {
        for (int level = 0; level < 2; ++level) {
            const KeySym symbol =
                XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, level);
            if (const int vk = VirtualKeyOfKeysym(static_cast<std::uint32_t>(symbol)); vk != 0) {
                return vk;
            }
        }
        return 0;
    }

    void Deliver(int vk, int message) {
        std::lock_guard lock(m_lock);
        for (KeyListener* listener : m_listeners) {
            const KeyVerdict verdict = Judge(listener->Settings(), vk, message);
            if (verdict.report) {
                listener->OnKey(vk, verdict.message);
            }
        }
    }

    // The keys every listener's settings swallow, grabbed; the others given back.
    void Regrab(Display* display, Window root, std::set<int>* grabbed) {
        std::vector<KeySettings> settings;
        {
            std::lock_guard lock(m_lock);
            for (KeyListener* listener : m_listeners) {
                settings.push_back(listener->Settings());
            }
        }
        int first = 0;
        int last = 0;
        XDisplayKeycodes(display, &first, &last);
        std::set<int> wanted;
        for (int keycode = first; keycode <= last; ++keycode) {
            const int vk = VirtualKeyOf(display, keycode);
            if (vk != 0 && std::any_of(settings.begin(), settings.end(),
                                       [vk](const KeySettings& s) { return Swallows(s, vk); })) {
                wanted.insert(keycode);
            }
        }
        if (wanted == *grabbed) {
            return;
        }
        for (int keycode : *grabbed) {
            if (wanted.count(keycode) == 0) {
                XUngrabKey(display, keycode, AnyModifier, root);
            }
        }
        for (int keycode : wanted) {
            if (grabbed->count(keycode) == 0) {
                XGrabKey(display, keycode, AnyModifier, root, False, GrabModeAsync, GrabModeAsync);
            }
        }
        XSync(display, False);
        *grabbed = std::move(wanted);
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<KeyListener*> m_listeners;
    std::thread m_thread;
    bool m_ready = false;
    bool m_stop = false;
    std::string m_failure;
    std::uint64_t m_requested = 0;
    std::uint64_t m_applied = 0;
    int m_wake;
};

}  // namespace

bool AddKeyListener(KeyListener* listener, std::string* why) {
    return KeyWatcher::Instance().Add(listener, why);
}

void RemoveKeyListener(KeyListener* listener) {
    KeyWatcher::Instance().Remove(listener);
}

void KeySettingsChanged() {
    KeyWatcher::Instance().Changed();
}

bool WaitForKeySettings(int milliseconds) {
    return KeyWatcher::Instance().WaitSettled(milliseconds);
}

}  // namespace ztr::io
