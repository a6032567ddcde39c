// The network blocks on the generic fake host, and a raw TCP peer for the receiving side: the
// wake event waited for as the engine waits for it, and what was published read back.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "generic_host.h"
#include "network_clsids.h"
#include "platform/sync.h"

namespace nettest {

using gentest::Bytes;

// A free TCP or UDP port on the loopback interface (bound and released at once).
inline int FreePort(int type = SOCK_STREAM) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A TCP client of 127.0.0.1 that writes what a test gives it.
class RawPeer {
public:
    explicit RawPeer(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        EXPECT_EQ(::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~RawPeer() { Close(); }
    void Send(const Bytes& bytes) {
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Whether the receiver still takes bytes (false once it has dropped this sender).
    bool TrySend(const Bytes& bytes) {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Whether the receiver closes this connection before it sends anything, waiting at most five
    // seconds for the end.
    bool ClosedByReceiver() {
        pollfd fd{m_fd, POLLIN, 0};
        if (::poll(&fd, 1, 5000) != 1) {
            return false;
        }
        char byte = 0;
        return ::recv(m_fd, &byte, 1, MSG_DONTWAIT) <= 0;
    }
    void Close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd;
};

// Steps the block each time its wake event fires until `done` holds; false when it stops firing
// (five seconds without a wake) first.
inline bool StepUntil(gentest::GenericHost& host, const std::function<bool()>& done) {
    while (!done()) {
        HANDLE wake = host.scheduler.WakeEvent();
        if (wake == nullptr || WaitForSingleObject(wake, 5000) != WAIT_OBJECT_0) {
            return done();
        }
        EXPECT_EQ(host.Execute(), S_OK);
    }
    return true;
}

inline std::vector<std::string> Texts(const gentest::GenericManager& manager) {
    std::vector<std::string> texts;
    for (const auto& m : manager.Messages()) {
        texts.push_back(m.text);
    }
    return texts;
}

}  // namespace nettest
