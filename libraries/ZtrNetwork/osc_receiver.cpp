#include "osc_receiver.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

COSCReceiver::COSCReceiver() : m_changeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

COSCReceiver::~COSCReceiver() {
    // The sockets close once the thread has let them go.
    std::vector<std::unique_ptr<Port>> closing;
    {
        std::unique_lock guard(m_lock);
        closing.swap(m_ports);
        AwaitSnapshot(guard);
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    ::close(m_changeFd);
}

COSCReceiver& TheOSCReceiver() {
    static COSCReceiver receiver;
    return receiver;
}

void COSCReceiver::Changed() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_changeFd, &one, sizeof one);
}

COSCReceiver::Port* COSCReceiver::Find(int port) {
    for (auto& record : m_ports) {
        if (record->number == port) {
            return record.get();
        }
    }
    return nullptr;
}

int COSCReceiver::BoundPort(int port) {
    std::lock_guard guard(m_lock);
    Port* record = Find(port);
    if (record == nullptr) {
        return 0;
    }
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(record->socket.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

void COSCReceiver::Register(int port, const std::string& address, COSCListener* listener) {
    std::unique_lock guard(m_lock);
    if (Port* record = Find(port); record != nullptr) {
        if (record->listeners.contains(address)) {
            throw CTagNameAlreadyUsedException{};
        }
        record->listeners[address] = listener;
    } else {
        auto created = std::make_unique<Port>();
        created->number = port;
        SocketError error;
        if (!BindUdp(port, &created->socket, &error)) {
            throw CWSocketException{error};
        }
        created->listeners[address] = listener;
        m_ports.push_back(std::move(created));
    }
    ++m_generation;
    if (!m_threadRunning) {
        // A thread that found no port has ended or is ending: it is joined before the next starts
        // (taken out under the lock, so that two callers never join one thread).
        if (m_thread.joinable()) {
            std::thread ended = std::move(m_thread);
            guard.unlock();
            ended.join();
            guard.lock();
        }
        if (!m_threadRunning && !m_thread.joinable()) {
            m_threadRunning = true;
            m_thread = std::thread(&COSCReceiver::ListenThread, this);
        }
    }
    guard.unlock();
    Changed();
}

void COSCReceiver::AwaitSnapshot(std::unique_lock<std::mutex>& guard) {
    const unsigned long wanted = ++m_generation;
    Changed();
    m_snapshotTaken.wait(guard, [&] { return !m_threadRunning || m_seenGeneration >= wanted; });
}

void COSCReceiver::Unregister(int port, const std::string& address, COSCListener* listener) {
    std::unique_lock guard(m_lock);
    Port* record = Find(port);
    if (record == nullptr) {
        return;
    }
    const auto found = record->listeners.find(address);
    if (found == record->listeners.end() || found->second != listener) {
        return;
    }
    record->listeners.erase(found);
    AwaitSnapshot(guard);
    // The lock was given up while waiting: another call may have changed the port's record.
    record = Find(port);
    if (record == nullptr || !record->listeners.empty()) {
        return;
    }
    // The port leaves the list first and its socket closes only once the thread has taken a
    // snapshot without it: closed under a thread still polling it, the descriptor could be
    // reused by another open and read in its place.
    const auto taken =
        std::find_if(m_ports.begin(), m_ports.end(),
                     [&](const std::unique_ptr<Port>& p) { return p.get() == record; });
    const std::unique_ptr<Port> closing = std::move(*taken);
    m_ports.erase(taken);
    AwaitSnapshot(guard);
    if (m_ports.empty() && m_thread.joinable() && !m_threadRunning) {
        std::thread ended = std::move(m_thread);
        guard.unlock();
        ended.join();
    }
}

void COSCReceiver::ListenThread() {
    // `port` stays valid while the snapshot is used: a port's record is freed only once the
    // thread has taken a snapshot without it.
    struct Watched {
        Port* port;
        std::map<std::string, COSCListener*, std::less<>> listeners;
    };
    // A drop whose cause the sender cannot see is told once in the port's life, by one of its
    // listeners (every message of a block names the block).
    const auto tell = [](const Watched& w, bool* told, const std::string& why) {
        if (!*told && !w.listeners.empty()) {
            *told = true;
            w.listeners.begin()->second->OnOSCDropped(why);
        }
    };
    // One spare byte keeps a string at the end of a full datagram terminated.
    std::vector<BYTE> buffer(kOscMostPacketSize + 1);
    for (;;) {
        std::vector<Watched> watched;
        {
            std::lock_guard guard(m_lock);
            m_seenGeneration = m_generation;
            if (m_ports.empty()) {
                m_threadRunning = false;
                m_snapshotTaken.notify_all();
                return;
            }
            for (const auto& port : m_ports) {
                watched.push_back({port.get(), port->listeners});
            }
            m_snapshotTaken.notify_all();
        }
        std::vector<pollfd> fds{{m_changeFd, POLLIN, 0}};
        for (const Watched& w : watched) {
            fds.push_back({w.port->socket.Get(), POLLIN, 0});
        }
        bool changed = false;
        while (!changed) {
            const int n = ::poll(fds.data(), fds.size(), -1);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                // A wait that cannot go on takes a fresh snapshot rather than guess.
                break;
            }
            if (fds[0].revents != 0) {
                uint64_t drained = 0;
                [[maybe_unused]] const ssize_t r = ::read(m_changeFd, &drained, sizeof drained);
                changed = true;
                break;
            }
            for (std::size_t k = 1; k < fds.size(); ++k) {
                if (fds[k].revents == 0) {
                    continue;
                }
                const ssize_t length = ::recv(fds[k].fd, buffer.data(), kOscMostPacketSize + 1,
                                              MSG_DONTWAIT | MSG_TRUNC);
                if (length < 0) {
                    continue;
                }
                const Watched& from = watched[k - 1];
                if (static_cast<std::size_t>(length) > kOscMostPacketSize) {
                    tell(from, &from.port->toldTooLarge,
                         "Received OSC packet of " + std::to_string(length) +
                             " bytes, more than the " + std::to_string(kOscMostPacketSize) +
                             " taken: dropped\n");
                    continue;
                }
                buffer[static_cast<std::size_t>(length)] = 0;
                const auto& listeners = from.listeners;
                const bool whole = ParseOscPacket(
                    buffer.data(), static_cast<std::size_t>(length),
                    {[&](std::string_view address) { return listeners.contains(address); },
                     [&](std::string_view address, const OSCValueArray& values) {
                         if (const auto it = listeners.find(address); it != listeners.end()) {
                             it->second->OnOSCMessage(values);
                         }
                     }});
                if (!whole) {
                    tell(from, &from.port->toldTooDeep,
                         "Received OSC bundle nested deeper than " +
                             std::to_string(kOscMostBundleDepth) +
                             " levels: what lies deeper dropped\n");
                }
            }
        }
    }
}
