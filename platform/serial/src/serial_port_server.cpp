#include "serial_port_server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace ztr::serial {

std::uint64_t NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

PortServer::PortServer(int portNumber, HANDLE portHandle, int fd, std::string modeText,
                       std::string devicePath)
    : port(portNumber),
      handle(portHandle),
      mode(std::move(modeText)),
      path(std::move(devicePath)),
      m_fd(fd) {}

PortServer::~PortServer() {
    if (m_thread.joinable()) {
        m_stop.store(true);
        Wake();
        m_thread.join();
    }
    // What is still buffered either way goes, as a purge of the port does.
    tcflush(m_fd, TCIOFLUSH);
    close(m_fd);
    if (m_wakeFd >= 0) {
        close(m_wakeFd);
    }
}

bool PortServer::Start(std::string& why) {
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        why = std::strerror(errno);
        return false;
    }
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error& error) {
        why = error.what();
        return false;
    }
    return true;
}

void PortServer::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_wakeFd, &one, sizeof one);
}

void PortServer::AddClient(CSerialClient* client) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_clients.push_back(client);
    if (m_lost) {
        client->OnPortLost(port, handle, m_lostWhy);
    }
}

void PortServer::RemoveClient(CSerialClient* client) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [client](const WriteRequest& r) { return r.owner == client; }),
                  m_queue.end());
}

void PortServer::Queue(CSerialClient* owner, const BYTE* bytes, std::size_t count,
                       const DWORD* delay) {
    if (count == 0) {
        return;
    }
    bool wasEmpty = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A failed device sends nothing more: its bytes would only pile up.
        if (m_lost) {
            return;
        }
        // The oldest bytes stay; what does not fit behind them is dropped, a run as a whole.
        if (m_maxQueueLength != 0 && m_queue.size() + count > m_maxQueueLength) {
            return;
        }
        wasEmpty = m_queue.empty();
        m_queue.push_back({owner, bytes[0], delay != nullptr ? *delay : m_interbyteDelay});
        for (std::size_t i = 1; i < count; ++i) {
            m_queue.push_back({owner, bytes[i], m_interbyteDelay});
        }
    }
    // A queue that already held bytes has its wake pending, or waits on the delay of its first
    // byte, which a byte behind it does not change: one system call a burst, not one a byte.
    if (wasEmpty) {
        Wake();
    }
}

void PortServer::UpdateInterbyteDelay() {
    std::lock_guard<std::mutex> guard(m_lock);
    int largest = 0;
    for (CSerialClient* client : m_clients) {
        largest = std::max(largest, client->InterbyteDelay());
    }
    m_interbyteDelay = static_cast<DWORD>(largest);
}

void PortServer::UpdateMaxQueueLength() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int largest = 0;
        for (CSerialClient* client : m_clients) {
            largest = std::max(largest, client->MaxQueueLength());
        }
        m_maxQueueLength = static_cast<DWORD>(largest);
    }
}

int PortServer::InterbyteDelay() {
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_interbyteDelay);
}

int PortServer::MaxQueueLength() {
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_maxQueueLength);
}

int PortServer::TakeDue() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_queue.empty()) {
        return -1;
    }
    const WriteRequest& first = m_queue.front();
    // Kept in microseconds: whole milliseconds on both sides made a delay up to 1 ms short.
    const std::uint64_t now = NowUs();
    const std::uint64_t since = m_wrote ? now - m_lastWrite : UINT64_MAX;
    const std::uint64_t delay = static_cast<std::uint64_t>(first.delay) * 1000u;
    if (delay != 0 && since < delay) {
        return static_cast<int>((delay - since + 999u) / 1000u);  // poll waits whole ms
    }
    // The bytes right behind it that need no delay leave with it, in one write.
    m_sending.push_back(first.value);
    m_queue.pop_front();
    while (!m_queue.empty() && m_queue.front().delay == 0) {
        m_sending.push_back(m_queue.front().value);
        m_queue.pop_front();
    }
    return -1;
}

bool PortServer::Send(std::string& why) {
    while (!m_sending.empty()) {
        const ssize_t n = write(m_fd, m_sending.data(), m_sending.size());
        if (n > 0) {
            m_sending.erase(m_sending.begin(), m_sending.begin() + n);
            m_lastWrite = NowUs();
            m_wrote = true;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        why = n < 0 ? std::strerror(errno) : "the device takes no more bytes";
        return false;
    }
    return true;
}

bool PortServer::Receive(std::string& why) {
    BYTE buffer[4096];
    const ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
        std::lock_guard<std::mutex> guard(m_lock);
        for (ssize_t i = 0; i < n; ++i) {
            for (CSerialClient* client : m_clients) {
                client->OnReceive(port, handle, static_cast<char>(buffer[i]));
            }
        }
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return true;
    }
    why = n == 0 ? "the device was closed" : std::strerror(errno);
    return false;
}

void PortServer::Lose(const std::string& why) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_lost = true;
    m_lostWhy = why;
    m_queue.clear();
    for (CSerialClient* client : m_clients) {
        client->OnPortLost(port, handle, why);
    }
}

void PortServer::Run() {
    std::string why;
    while (!m_stop.load()) {
        int timeout = -1;
        if (m_sending.empty()) {
            timeout = TakeDue();
        }
        if (!Send(why)) {
            Lose(why);
            return;
        }
        pollfd fds[2] = {{m_fd, static_cast<short>(POLLIN | (m_sending.empty() ? 0 : POLLOUT)), 0},
                         {m_wakeFd, POLLIN, 0}};
        // Bytes that just left may let the next ones go at once.
        if (m_sending.empty() && timeout < 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_queue.empty()) {
                timeout = 0;
            }
        }
        const int ready = poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            Lose(std::strerror(errno));
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(m_wakeFd, &count, sizeof count);
        }
        if ((fds[0].revents & POLLIN) != 0) {
            if (!Receive(why)) {
                Lose(why);
                return;
            }
        } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            Lose("the device hung up");
            return;
        }
    }
}

}  // namespace ztr::serial
