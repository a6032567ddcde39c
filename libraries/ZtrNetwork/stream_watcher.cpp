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

bool CStreamWatcher::Start(int port, SocketError* error, std::function<void()> onRefused) {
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
        m_onRefused = std::move(onRefused);
        m_refusedOnce = false;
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
    CloseAll();
}

void CStreamWatcher::CloseAll() {
    std::lock_guard guard(m_lock);
    if (m_peer.fd >= 0) {
        ::close(m_peer.fd);
        m_peer.fd = -1;
    }
    for (const Waiting& w : m_waiting) {
        ::close(w.fd);
    }
    m_waiting.clear();
    for (const int fd : m_dropped) {
        ::close(fd);
    }
    m_dropped.clear();
    m_event = nullptr;
    m_listener.Close();
}

StreamPeer CStreamWatcher::WaitForPeer(int timeoutMs) {
    std::unique_lock guard(m_lock);
    m_peerChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                           [&] { return m_peer.fd >= 0 || m_stopping || !m_thread.joinable(); });
    return m_stopping ? StreamPeer{} : m_peer;
}

StreamPeer CStreamWatcher::Peer() {
    std::lock_guard guard(m_lock);
    return m_peer;
}

void CStreamWatcher::DropPeer() {
    {
        std::lock_guard guard(m_lock);
        if (m_peer.fd < 0) {
            return;
        }
        if (m_thread.joinable()) {
            // The thread may be polling the socket: it closes it once it has let go.
            ::shutdown(m_peer.fd, SHUT_RDWR);
            m_dropped.push_back(m_peer.fd);
        } else {
            ::close(m_peer.fd);
        }
        m_peer = {};
        if (!m_waiting.empty()) {
            m_peer = {m_waiting.front().fd, m_waiting.front().acceptedAt, ++m_serial};
            m_waiting.pop_front();
        }
        m_signalled = false;
    }
    m_peerChanged.notify_all();
    Signal(m_rearmFd);
}

bool CStreamWatcher::WaitReadable(int fd, int timeoutMs) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Asked at least once, so that bytes already there count however late the wait begins.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        const int n = ::poll(fds, 2, static_cast<int>(std::max<long long>(left, 0)));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n > 0 && fds[1].revents == 0;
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
        pollfd fds[4] = {{m_stopFd, POLLIN, 0},
                         {m_rearmFd, POLLIN, 0},
                         {m_listener.Get(), POLLIN, 0},
                         {-1, POLLIN, 0}};
        int timeoutMs = -1;
        {
            std::lock_guard guard(m_lock);
            for (const int fd : m_dropped) {
                ::close(fd);
            }
            m_dropped.clear();
            if (m_peer.fd >= 0 && m_event != nullptr && !m_signalled) {
                fds[3].fd = m_peer.fd;
            }
            if (m_hasDeadline && m_peer.fd >= 0 && m_event != nullptr) {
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
        const int n = ::poll(fds, 4, timeoutMs);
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
        if (fds[2].revents != 0) {
            Accept();
        }
        if (fds[3].fd >= 0 && fds[3].revents != 0) {
            std::lock_guard guard(m_lock);
            if (m_event != nullptr && m_peer.fd == fds[3].fd) {
                m_signalled = true;
                SetEvent(m_event);
            }
        }
    }
}

void CStreamWatcher::Accept() {
    const int peer = ::accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) {
        // A refused or aborted connection ends nothing: the next one is awaited. Out of
        // descriptors, the listener stays readable: give the system a moment.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            ::usleep(100 * 1000);
        }
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard guard(m_lock);
        if (m_peer.fd < 0) {
            m_peer = {peer, now, ++m_serial};
            if (m_event != nullptr) {
                m_signalled = true;
                SetEvent(m_event);
            }
            m_peerChanged.notify_all();
            return;
        }
        if (m_waiting.size() < kMostWaitingSenders) {
            m_waiting.push_back({peer, now});
            return;
        }
    }
    // Told before the close, so that a peer that sees its connection end finds the message given.
    if (!m_refusedOnce && m_onRefused) {
        m_onRefused();
    }
    m_refusedOnce = true;
    ::close(peer);
}
