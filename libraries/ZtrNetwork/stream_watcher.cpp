#include "stream_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/sync.h"

CStreamWatcher::CStreamWatcher()
    : m_stopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_rearmFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CStreamWatcher::~CStreamWatcher() {
    Stop();
    ::close(m_stopFd);
    ::close(m_rearmFd);
}

void CStreamWatcher::Signal(int eventFd) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(eventFd, &one, sizeof one);
}

bool CStreamWatcher::Start(int port, SocketError* error) {
    Stop();
    if (!ListenTcp(port, &m_listener, error)) {
        return false;
    }
    uint64_t drained = 0;
    [[maybe_unused]] ssize_t n = ::read(m_stopFd, &drained, sizeof drained);
    n = ::read(m_rearmFd, &drained, sizeof drained);
    {
        std::lock_guard guard(m_lock);
        m_stopping = false;
    }
    m_thread = std::thread(&CStreamWatcher::Run, this);
    return true;
}

void CStreamWatcher::Stop() {
    if (m_thread.joinable()) {
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_peerChanged.notify_all();
        Signal(m_stopFd);
        m_thread.join();
    }
    std::lock_guard guard(m_lock);
    if (m_peer >= 0) {
        ::close(m_peer);
        m_peer = -1;
    }
    if (m_dropped >= 0) {
        ::close(m_dropped);
        m_dropped = -1;
    }
    m_event = nullptr;
    m_listener.Close();
}

int CStreamWatcher::WaitForPeer(int timeoutMs) {
    std::unique_lock guard(m_lock);
    m_peerChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                           [&] { return m_peer >= 0 || m_stopping || !m_thread.joinable(); });
    return m_stopping ? -1 : m_peer;
}

int CStreamWatcher::Peer() {
    std::lock_guard guard(m_lock);
    return m_peer;
}

void CStreamWatcher::DropPeer() {
    {
        std::lock_guard guard(m_lock);
        if (m_peer < 0) {
            return;
        }
        if (m_thread.joinable()) {
            // The thread may be polling the socket: it closes it once it has let go.
            ::shutdown(m_peer, SHUT_RDWR);
            m_dropped = m_peer;
        } else {
            ::close(m_peer);
        }
        m_peer = -1;
        m_signalled = false;
    }
    Signal(m_rearmFd);
}

bool CStreamWatcher::WaitReadable(int fd, int timeoutMs) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left < 0) {
            return false;
        }
        const int n = ::poll(fds, 2, static_cast<int>(left));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0 || fds[1].revents != 0) {
            return false;
        }
        return true;
    }
}

void CStreamWatcher::Watch(HANDLE event) {
    {
        std::lock_guard guard(m_lock);
        m_event = event;
        m_signalled = false;
    }
    Signal(m_rearmFd);
}

void CStreamWatcher::Unwatch() {
    {
        std::lock_guard guard(m_lock);
        m_event = nullptr;
    }
    Signal(m_rearmFd);
}

void CStreamWatcher::Rearm() {
    {
        std::lock_guard guard(m_lock);
        m_signalled = false;
    }
    Signal(m_rearmFd);
}

void CStreamWatcher::WakeAt(std::chrono::steady_clock::time_point deadline) {
    {
        std::lock_guard guard(m_lock);
        m_hasDeadline = true;
        m_deadline = deadline;
    }
    Signal(m_rearmFd);
}

void CStreamWatcher::NoWake() {
    std::lock_guard guard(m_lock);
    m_hasDeadline = false;
}

void CStreamWatcher::Run() {
    for (;;) {
        pollfd fds[3] = {{m_stopFd, POLLIN, 0}, {m_rearmFd, POLLIN, 0}, {-1, POLLIN, 0}};
        bool listening = false;
        int timeoutMs = -1;
        {
            std::lock_guard guard(m_lock);
            if (m_dropped >= 0) {
                ::close(m_dropped);
                m_dropped = -1;
            }
            if (m_peer < 0) {
                fds[2].fd = m_listener.Get();
                listening = true;
            } else if (m_event != nullptr && !m_signalled) {
                fds[2].fd = m_peer;
            }
            if (m_hasDeadline && m_peer >= 0 && m_event != nullptr) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                    m_deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) {
                    m_hasDeadline = false;
                    m_signalled = true;
                    SetEvent(m_event);
                    continue;
                }
                timeoutMs = static_cast<int>(std::min<long long>(left.count(), 60 * 1000));
            }
        }
        const int n = ::poll(fds, 3, timeoutMs);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents != 0) {
            uint64_t drained = 0;
            [[maybe_unused]] const ssize_t r = ::read(m_rearmFd, &drained, sizeof drained);
        }
        if (fds[2].fd < 0 || fds[2].revents == 0) {
            continue;
        }
        if (listening) {
            const int peer = ::accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0) {
                // A refused or aborted connection ends nothing: the next one is awaited. Out of
                // descriptors, the listener stays readable: give the system a moment.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    ::usleep(100 * 1000);
                }
                continue;
            }
            std::lock_guard guard(m_lock);
            m_peer = peer;
            if (m_event != nullptr) {
                m_signalled = true;
                SetEvent(m_event);
            }
            m_peerChanged.notify_all();
        } else {
            std::lock_guard guard(m_lock);
            if (m_event != nullptr && m_peer == fds[2].fd) {
                m_signalled = true;
                SetEvent(m_event);
            }
        }
    }
}
